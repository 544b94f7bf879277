#!/usr/bin/python3
"""Writes and reads the Standalone's settings file, ~/.config/Zestbox.settings.

  standalone_settings.py write HOME --device-type JACK [--device system] [--rate R] [--buffer N]
                               [--param ID=VALUE ...]
  standalone_settings.py write HOME --no-audio-setup [--param ID=VALUE ...]
  standalone_settings.py set-state HOME [--param ID=VALUE ...]
  standalone_settings.py state-file FILE [--param ID=VALUE ...]
  standalone_settings.py audio-setup HOME

`write` makes a new file: the audio device set-up (a device type without --device names no device;
--no-audio-setup leaves the set-up out, as before a first start), the input not muted (the wrapper mutes it at
first start to avoid feedback) and the plug-in state. `set-state` replaces only the state in a
file the program wrote. `state-file` writes the same state as the bytes of a saved state file
(what "Save current state..." writes and zestbox-render --state reads). `audio-setup` prints the
saved device set-up as KEY=VALUE lines.

A state names only the parameters given; the others keep their defaults when it loads."""
import argparse
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

# The framework's text form of binary data: "<size>.<characters>", six bits per character taken
# from the lowest bits first, with its own alphabet.
BASE64_ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
# The framework's binary wrapping of an XML state: magic, length, UTF-8 text with its terminator.
STATE_MAGIC = 0x21324356


def settings_path(home):
    return Path(home) / ".config" / "Zestbox.settings"


def state_blob(params):
    root = ET.Element("ZestboxParams")
    for item in params:
        identifier, _, value = item.partition("=")
        ET.SubElement(root, "PARAM", id=identifier, value=value)
    text = ET.tostring(root, encoding="utf-8") + b"\0"
    return struct.pack("<II", STATE_MAGIC, len(text)) + text


def framework_base64(data):
    bits = int.from_bytes(data, "little")
    count = (len(data) * 8 + 5) // 6
    return f"{len(data)}." + "".join(BASE64_ALPHABET[(bits >> (6 * i)) & 63] for i in range(count))


def set_value(root, name, value=None, child=None):
    for element in root.findall("VALUE"):
        if element.get("name") == name:
            root.remove(element)
    element = ET.SubElement(root, "VALUE", name=name)
    if child is not None:
        element.append(child)
    else:
        element.set("val", value)


def save(root, home):
    path = settings_path(home)
    path.parent.mkdir(parents=True, exist_ok=True)
    ET.ElementTree(root).write(path, encoding="UTF-8", xml_declaration=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["write", "set-state", "state-file", "audio-setup"])
    parser.add_argument("target", help="the private HOME, or the state file to write")
    parser.add_argument("--device-type")
    parser.add_argument("--device")
    parser.add_argument("--no-audio-setup", action="store_true")
    parser.add_argument("--rate", default="44100")
    parser.add_argument("--buffer", default="512")
    parser.add_argument("--param", action="append", default=[])
    args = parser.parse_args()

    if args.command == "state-file":
        Path(args.target).write_bytes(state_blob(args.param))
    elif args.command == "write":
        root = ET.Element("PROPERTIES")
        if not args.no_audio_setup:
            setup = ET.Element("DEVICESETUP", deviceType=args.device_type,
                               audioDeviceRate=args.rate, audioDeviceBufferSize=args.buffer)
            if args.device is not None:
                setup.set("audioOutputDeviceName", args.device)
                setup.set("audioInputDeviceName", args.device)
            set_value(root, "audioSetup", child=setup)
        set_value(root, "shouldMuteInput", "0")
        set_value(root, "filterState", framework_base64(state_blob(args.param)))
        save(root, args.target)
    elif args.command == "set-state":
        root = ET.parse(settings_path(args.target)).getroot()
        set_value(root, "filterState", framework_base64(state_blob(args.param)))
        save(root, args.target)
    else:
        root = ET.parse(settings_path(args.target)).getroot()
        for element in root.findall("VALUE"):
            setup = element.find("DEVICESETUP")
            if element.get("name") == "audioSetup" and setup is not None:
                for key, value in sorted(setup.attrib.items()):
                    print(f"{key}={value}")
                return 0
        print("no audioSetup in the settings file", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#pragma once

// The framework opens nothing for a saved audio set-up that names a device type but no device:
// no ports, no sound and no message. This opens what such a set-up most likely meant.

#include <juce_audio_devices/juce_audio_devices.h>

/** Where savedSetup names a device type and no device, and nothing is open: opens that type's
    default (or else first) input and output and keeps them as the chosen devices, so a later start opens them by
    name (and says nothing). An input whose channels are all monitors (PipeWire gives every
    output one, under JACK as elsewhere) is passed over while another is there: Zestbox would
    hear itself. Where the type offers no device, the first type that does opens its default
    devices, and the saved choice stays for the next start. Returns the one line that says what
    was opened, or nothing when there was nothing to do. */
juce::String openDevicesForUnnamedSetup (juce::AudioDeviceManager& manager, const juce::XmlElement* savedSetup);

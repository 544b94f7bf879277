#!/usr/bin/env python3
"""Writes the small real audio files the input fuzz driver starts from: WAV (16-bit with a LIST
chunk, 32-bit float, RF64) and AIFF, a few dozen frames each so that mutations stay fast. The
FLAC seed and the state seeds are saved by the project's own programs (see README.md here)."""
import io
import math
import struct
import wave
from pathlib import Path

out = Path(__file__).resolve().parent / "input"
FRAMES = 48


def frames16():
    return [(int(9000 * math.sin(i * 0.3)), int(-7000 * math.sin(i * 0.2))) for i in range(FRAMES)]


def riff(form_id, chunks, size_field=None):
    body = b"".join(cid + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"") for cid, data in chunks)
    return form_id + struct.pack("<I", size_field if size_field is not None else 4 + len(body)) + b"WAVE" + body


def fmt(tag, channels, rate, bits):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)


pcm = b"".join(struct.pack("<hh", *f) for f in frames16())
floats = b"".join(struct.pack("<ff", l / 32768, r / 32768) for l, r in frames16())
info = b"INFOISFT" + struct.pack("<I", 6) + b"seed!\0"

(out / "pcm16-list.wav").write_bytes(riff(b"RIFF", [(b"fmt ", fmt(1, 2, 44100, 16)), (b"LIST", info), (b"data", pcm)]))
(out / "float32.wav").write_bytes(riff(b"RIFF", [(b"fmt ", fmt(3, 2, 48000, 32)), (b"data", floats)]))
ds64 = struct.pack("<QQQI", 4 + 8 + 28 + 8 + 16 + 8 + len(pcm), len(pcm), FRAMES, 0)
rf64 = riff(b"RF64", [(b"ds64", ds64), (b"fmt ", fmt(1, 2, 44100, 16)), (b"data", pcm)], size_field=0xFFFFFFFF)
rf64 = rf64.replace(b"data" + struct.pack("<I", len(pcm)), b"data" + struct.pack("<I", 0xFFFFFFFF))
(out / "rf64.wav").write_bytes(rf64)

# AIFF by hand: FORM, COMM (80-bit rate), SSND with offset and block size.
rate80 = bytes.fromhex("400EAC44000000000000")  # 44100
comm = struct.pack(">hIh", 2, FRAMES, 16) + rate80
ssnd = struct.pack(">II", 0, 0) + b"".join(struct.pack(">hh", *f) for f in frames16())
body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
(out / "pcm16.aiff").write_bytes(b"FORM" + struct.pack(">I", len(body)) + body)

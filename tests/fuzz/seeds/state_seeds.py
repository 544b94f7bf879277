#!/usr/bin/env python3
"""Writes the state seeds: the blob that Zestbox 1.1 saved in tests/fixtures (decoded from the
framework's "<size>.<digits>" base-64 form) and the smallest
blob that once over-read the XML parser."""
import re
import shutil
from pathlib import Path

here = Path(__file__).resolve().parent
fixtures = here.parent.parent / "fixtures"
DIGITS = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def framework_base64(text):
    size, digits = text.split(".", 1)
    out = bytearray(int(size))
    for i, ch in enumerate(digits):
        value = DIGITS.index(ch)
        for bit in range(6):
            position = i * 6 + bit
            if value >> bit & 1 and position // 8 < len(out):
                out[position // 8] |= 1 << (position % 8)
    return bytes(out)


ttl = (fixtures / "lv2-state-zestbox-1.1.ttl").read_text()
saved = framework_base64(re.search(r':StateString> "([^"]+)"', ttl).group(1))
assert saved[:4] == b"\x56\x43\x32\x21", saved[:16]
(here / "state" / "zestbox-1.1.bin").write_bytes(saved)
shutil.copy(fixtures / "hostile" / "state-cut-utf8.bin", here / "state" / "cut-utf8.bin")

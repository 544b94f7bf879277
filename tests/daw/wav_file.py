"""Reads the WAV files Ardour writes (32-bit float or 16/24/32-bit integer PCM) and writes float ones."""
import struct
from array import array
from pathlib import Path

FORMAT_PCM, FORMAT_FLOAT, FORMAT_EXTENSIBLE = 1, 3, 0xFFFE


def read_wav(path: Path):
    """The file's channels, each an array of floats in -1..1."""
    data = path.read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    position, fmt, samples = 12, None, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack_from("<I", data, position + 4)[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
            if fmt[0] == FORMAT_EXTENSIBLE:
                fmt = (struct.unpack_from("<H", body, 24)[0],) + fmt[1:]
        elif chunk == b"data":
            samples = body
        position += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError(f"{path}: no format or data chunk")
    encoding, channels, _rate, _byte_rate, _align, bits = fmt
    if encoding == FORMAT_FLOAT and bits == 32:
        values = array("f", samples[:len(samples) // 4 * 4])
    elif encoding == FORMAT_PCM and bits in (16, 24, 32):
        width = bits // 8
        scale = float(1 << (bits - 1))
        count = len(samples) // width
        values = array("f", (int.from_bytes(samples[i * width:(i + 1) * width], "little", signed=True) / scale
                             for i in range(count)))
    else:
        raise ValueError(f"{path}: unsupported encoding {encoding} with {bits} bits")
    return [values[c::channels] for c in range(channels)]


def write_wav(path: Path, channels, rate: int) -> None:
    """Writes equally long channels of floats as a 32-bit float WAV file."""
    frames = len(channels[0])
    interleaved = array("f", (channel[i] for i in range(frames) for channel in channels))
    data = interleaved.tobytes()
    fmt = struct.pack("<HHIIHH", FORMAT_FLOAT, len(channels), rate, rate * 4 * len(channels), 4 * len(channels), 32)
    path.write_bytes(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE"
                     + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)

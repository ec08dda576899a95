"""A small PNG writer: 8-bit RGB or RGBA, one IDAT, no filters beyond 'none'.

The artwork tools build pixels as bytearrays and hand them here; zlib comes with Python, so the
pictures are reproducible on any machine with no image library installed.
"""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, pixels, alpha=False):
    """pixels: bytes of height rows of width pixels, 3 (RGB) or 4 (RGBA) bytes each."""
    bpp = 4 if alpha else 3
    stride = width * bpp
    if len(pixels) != stride * height:
        raise ValueError("pixel buffer does not match %dx%d" % (width, height))
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += pixels[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))

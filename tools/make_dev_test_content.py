#!/usr/bin/env python3
"""Writes the content of the developer test scenes that is not hand-written JSON: the 500 x 500
canvas texture that the TestScript scene's paint job fills (Resources/Others/TestScriptCanvas.png,
a plain mid grey until painted). Standard library only; the output is the same on every run.

Usage: tools/make_dev_test_content.py [resources folder]   (default: Resources)
"""
import os
import struct
import sys
import zlib

SIDE = 500
GREY = (128, 128, 128, 255)


def png(width, height, pixel):
    row = b"\0" + bytes(pixel) * width
    raw = row * height

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "Resources"
    path = os.path.join(root, "Others", "TestScriptCanvas.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png(SIDE, SIDE, GREY))
    print("wrote", path)


if __name__ == "__main__":
    main()

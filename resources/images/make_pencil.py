#!/usr/bin/env python3
"""Draws resources/images/Pencil.tif: the 16 by 16 mark that the preset menu
shows on the current preset while the document has unsaved changes. Writes an
uncompressed RGBA TIFF with the standard library alone. Run: make_pencil.py [OUTPUT]"""
import struct
import sys

SIZE = 16


def pixel(x, y):
    # The pencil lies on the diagonal x + y = 15, its point at the bottom left.
    along = x - y               # -11 at the point, 11 at the eraser
    across = abs(x + y - 15)    # distance from the axis, in half-diagonal steps
    if along < -11 or along > 11:
        return (0, 0, 0, 0)
    if along <= -8:             # sharpened wood narrowing to the lead
        if across > (along + 12) * 0.5:
            return (0, 0, 0, 0)
        return (40, 40, 40, 255) if along <= -10 else (222, 184, 135, 255)
    if across > 1:
        return (0, 0, 0, 0)
    if along >= 9:              # eraser
        return (235, 120, 140, 255)
    if along >= 7:              # metal band
        return (150, 150, 160, 255)
    return (250, 190, 30, 255) if across == 0 else (205, 130, 20, 255)


def tiff(width, height, rgba):
    entries = [  # tag, type (3 short, 4 long), count, value
        (256, 3, 1, width), (257, 3, 1, height), (258, 3, 4, None), (259, 3, 1, 1), (262, 3, 1, 2),
        (273, 4, 1, None), (277, 3, 1, 4), (278, 3, 1, height), (279, 4, 1, len(rgba)),
        (284, 3, 1, 1), (338, 3, 1, 2)]
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    bits_offset = ifd_offset + ifd_size
    pixels_offset = bits_offset + 8
    out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_offset
        elif tag == 273:
            value = pixels_offset
        if kind == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)
    out += struct.pack("<4H", 8, 8, 8, 8)
    out += rgba
    return bytes(out)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "Pencil.tif"
    rgba = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            rgba += bytes(pixel(x, y))
    with open(output, "wb") as file:
        file.write(tiff(SIZE, SIZE, bytes(rgba)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws resources/samples/artwork.png: icon artwork for the sizes 512, 256,
128, 48, 32 and 16 side by side on one transparent layer, top-aligned, 16
pixels apart. Needs Pillow. Run: make_artwork.py [OUTPUT]"""
import sys

from PIL import Image, ImageDraw

SIZES = (512, 256, 128, 48, 32, 16)
GAP = 16
SUPERSAMPLE = 4


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def icon(size):
    big = size * SUPERSAMPLE
    art = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    # Vertical gradient clipped to a rounded square.
    gradient = Image.new("RGBA", (big, big))
    top, bottom = (64, 140, 230, 255), (24, 50, 140, 255)
    draw = ImageDraw.Draw(gradient)
    for y in range(big):
        draw.line([(0, y), (big, y)], fill=lerp(top, bottom, y / max(big - 1, 1)))
    shape = Image.new("L", (big, big), 0)
    inset = big // 16
    ImageDraw.Draw(shape).rounded_rectangle(
        [inset, inset, big - inset - 1, big - inset - 1], radius=big // 5, fill=255)
    art.paste(gradient, (0, 0), shape)
    draw = ImageDraw.Draw(art)
    # A sheet of paper with a folded corner and a half-transparent glyph ring.
    margin = big * 5 // 16
    draw.polygon([(margin, margin), (big - margin - big // 8, margin), (big - margin, margin + big // 8),
                  (big - margin, big - margin), (margin, big - margin)], fill=(250, 250, 245, 255))
    draw.polygon([(big - margin - big // 8, margin), (big - margin, margin + big // 8),
                  (big - margin - big // 8, margin + big // 8)], fill=(200, 200, 190, 255))
    ring = big // 6
    centre = big // 2
    draw.ellipse([centre - ring, centre - ring, centre + ring, centre + ring],
                 outline=(230, 90, 40, 200), width=max(big // 24, SUPERSAMPLE))
    return art.resize((size, size), Image.LANCZOS)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "artwork.png"
    width = sum(SIZES) + GAP * (len(SIZES) + 1)
    height = max(SIZES) + 2 * GAP
    layer = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    x = GAP
    for size in SIZES:
        layer.alpha_composite(icon(size), (x, GAP))
        x += size + GAP
    layer.save(output, optimize=True)


if __name__ == "__main__":
    main()

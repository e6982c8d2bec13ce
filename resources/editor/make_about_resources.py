#!/usr/bin/env python3
"""Makes the about sheet's resources in resources/editor: the masthead
"MastheadAbout.tif" (480 x 240), the little monster "Kaijuracon.tif"
(128 x 128) and its roar "groar.aiff" (16-bit mono PCM, 22050 Hz, under one
second). Needs Pillow. Run: make_about_resources.py [FOLDER]"""
import math
import random
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 4


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            pass
    return ImageFont.load_default()


def masthead(path):
    w, h = 480 * SUPERSAMPLE, 240 * SUPERSAMPLE
    image = Image.new("RGBA", (w, h))
    draw = ImageDraw.Draw(image)
    top, bottom = (40, 96, 190), (16, 36, 96)
    for y in range(h):
        t = y / (h - 1)
        draw.line([(0, y), (w, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    # The product's mark: three nested rounded squares, as the icon sizes nest.
    cx, cy = w // 2, int(h * 0.36)
    for i, size in enumerate((132, 92, 52)):
        s = size * SUPERSAMPLE // 2
        shade = 255 - i * 40
        draw.rounded_rectangle([cx - s, cy - s, cx + s, cy + s], radius=s // 3,
                               outline=(shade, shade, 255, 255), width=5 * SUPERSAMPLE)
    title = "Glyphwright"
    f = font(44 * SUPERSAMPLE)
    box = draw.textbbox((0, 0), title, font=f)
    draw.text(((w - (box[2] - box[0])) // 2, int(h * 0.68)), title, font=f, fill=(255, 255, 255, 255))
    image.resize((480, 240), Image.LANCZOS).convert("RGB").save(path, compression="tiff_lzw")


def kaijura(path):
    s = 128 * SUPERSAMPLE
    image = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    u = SUPERSAMPLE
    green, dark = (70, 160, 80, 255), (30, 90, 40, 255)
    draw.polygon([(20 * u, 120 * u), (4 * u, 96 * u), (34 * u, 100 * u)], fill=green)  # tail
    draw.ellipse([24 * u, 40 * u, 100 * u, 122 * u], fill=green, outline=dark, width=3 * u)  # body
    draw.ellipse([56 * u, 8 * u, 120 * u, 64 * u], fill=green, outline=dark, width=3 * u)  # head
    for x in (30, 44, 58, 72):  # spikes along the back
        draw.polygon([(x * u, (52 - x // 6) * u), ((x + 6) * u, (30 - x // 6) * u), ((x + 12) * u, (52 - x // 6) * u)],
                     fill=dark)
    draw.ellipse([92 * u, 22 * u, 104 * u, 34 * u], fill=(255, 255, 255, 255))  # eye
    draw.ellipse([97 * u, 26 * u, 103 * u, 32 * u], fill=(0, 0, 0, 255))
    draw.polygon([(92 * u, 48 * u), (120 * u, 44 * u), (116 * u, 56 * u)], fill=(200, 40, 40, 255))  # roaring mouth
    for x in (40, 76):  # feet
        draw.rounded_rectangle([x * u, 112 * u, (x + 18) * u, 126 * u], radius=4 * u, fill=dark)
    image.resize((128, 128), Image.LANCZOS).save(path, compression="tiff_lzw")


def extended80(value):
    """An IEEE 754 80-bit extended number, as AIFF stores its sample rate."""
    exponent = math.frexp(value)[1]
    mantissa = int(value * (1 << (64 - exponent)))
    return struct.pack(">HQ", 16383 + exponent - 1, mantissa)


def roar(path):
    rate, seconds = 22050, 0.9
    random.seed(7)
    frames = int(rate * seconds)
    samples, noise = [], 0.0
    for n in range(frames):
        t = n / rate
        envelope = min(1.0, t / 0.08) * max(0.0, 1.0 - t / seconds) ** 0.6
        pitch = 95 - 40 * t  # falling growl
        noise = 0.85 * noise + 0.15 * random.uniform(-1, 1)
        tone = math.sin(2 * math.pi * pitch * t) + 0.5 * math.sin(2 * math.pi * 2.03 * pitch * t)
        samples.append(int(max(-1.0, min(1.0, (0.55 * tone + 0.9 * noise) * envelope)) * 20000))
    data = struct.pack(">%dh" % frames, *samples)
    comm = struct.pack(">hIh", 1, frames, 16) + extended80(rate)
    ssnd = struct.pack(">II", 0, 0) + data
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    Path(path).write_bytes(b"FORM" + struct.pack(">I", len(body)) + body)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    masthead(folder / "MastheadAbout.tif")
    kaijura(folder / "Kaijuracon.tif")
    roar(folder / "groar.aiff")


if __name__ == "__main__":
    main()

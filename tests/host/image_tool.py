"""Independent encoder and decoder for the host's image tests (Pillow).

image_tool.py write FORMAT PATH WIDTH HEIGHT   writes the test pattern
image_tool.py dump PATH                        prints "W H" and the RGBA bytes in hex
The pattern (also in image_fixtures.cpp): red = 40x, green = 40y,
blue = 20(x + y), alpha = 60x + 7y + 15 (all mod 256) where the format keeps
alpha, else 255; GIF makes pixel (0, 0) transparent."""
import sys

from PIL import Image


def pattern(x, y, with_alpha):
    alpha = (60 * x + 7 * y + 15) % 256 if with_alpha else 255
    return ((40 * x) % 256, (40 * y) % 256, (20 * (x + y)) % 256, alpha)


def write(fmt, path, width, height):
    with_alpha = fmt in ("png", "tiff")
    image = Image.new("RGBA", (width, height))
    image.putdata([pattern(x, y, with_alpha) for y in range(height) for x in range(width)])
    if fmt == "png":
        image.save(path, "PNG")
    elif fmt == "tiff":
        image.save(path, "TIFF")
    elif fmt == "bmp":
        image.convert("RGB").save(path, "BMP")
    elif fmt == "gif":
        colours = [pattern(x, y, False)[:3] for y in range(height) for x in range(width)]
        palette = []
        for c in colours:
            if c not in palette:
                palette.append(c)
        indexed = Image.new("P", (width, height))
        indexed.putpalette([v for c in palette for v in c] + [0] * (768 - 3 * len(palette)))
        indexed.putdata([palette.index(c) for c in colours])
        indexed.save(path, "GIF", transparency=palette.index(colours[0]))
    else:
        raise SystemExit("unknown format " + fmt)


def dump(path):
    image = Image.open(path).convert("RGBA")
    print(image.size[0], image.size[1])
    print(image.tobytes().hex())


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    else:
        dump(sys.argv[2])

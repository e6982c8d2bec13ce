"""Writes an ICO file with PIL, as current tools write them: every image
stored as PNG, whatever its size.

write_ico_with_pil.py OUTPUT SIZE...

Each image of SIZE x SIZE pixels holds the test pattern
red = (37 x + size) mod 256, green = 53 y mod 256, blue = (x y + 11) mod 256,
alpha 255, but for the clear pixel (1, 0) of 0, 0, 0, 0; the tests compute
it on their own.
"""
import sys

from PIL import Image


def pattern(size):
    image = Image.new("RGBA", (size, size))
    image.putdata([(0, 0, 0, 0) if (x, y) == (1, 0) else
                   ((37 * x + size) % 256, (53 * y) % 256, (x * y + 11) % 256, 255)
                   for y in range(size) for x in range(size)])
    return image


def main():
    output, sizes = sys.argv[1], [int(size) for size in sys.argv[2:]]
    images = [pattern(size) for size in sorted(sizes, reverse=True)]
    images[0].save(output, format="ICO", sizes=[(size, size) for size in sizes], append_images=images[1:])
    return 0


if __name__ == "__main__":
    sys.exit(main())

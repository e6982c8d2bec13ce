"""Decodes one frame of an image file with PIL for the interoperability tests.

decode_image.py IMAGE FRAME RAW_OUTPUT

Prints key=value lines about the file (format, mode of the stored frame,
size, frame count, resolution, GIF loop, TIFF compression) and writes the
frame as RGBA rows, top row first, to RAW_OUTPUT. Exit status 1 when PIL
cannot open or decode the file.
"""
import sys

from PIL import Image


def main():
    path, frame, output = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    try:
        image = Image.open(path)
        frames = getattr(image, "n_frames", 1)
        image.seek(frame)
        image.load()
    except Exception as error:  # any decoder failure is the finding
        print("error=%s" % error)
        return 1
    print("format=%s" % image.format)
    print("mode=%s" % image.mode)
    print("width=%d" % image.size[0])
    print("height=%d" % image.size[1])
    print("frames=%d" % frames)
    dpi = image.info.get("dpi")
    if dpi:
        print("dpi=%.3f,%.3f" % (float(dpi[0]), float(dpi[1])))
    if "loop" in image.info:
        print("loop=%d" % image.info["loop"])
    if "transparency" in image.info and isinstance(image.info["transparency"], int):
        print("transparency=%d" % image.info["transparency"])
    if "compression" in image.info:
        print("compression=%s" % image.info["compression"])
    if image.mode == "P":
        print("palette_colors=%d" % (len(image.getpalette() or []) // 3))
    with open(output, "wb") as raw:
        raw.write(image.convert("RGBA").tobytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end test of pictures and sounds from files (tests/apps/
picture_files.c): the driver writes PNG, JPEG, GIF, XPM and bitmap files
(an interlaced PNG and a GIF whose frame is smaller than its screen among
them, and damaged and cut ones, and sound files) beside the application, runs it on a
virtual display, and checks what it printed and the bitmaps it saved
again: a 3 x 1 picture byte by byte, the others pixel by pixel against the
pixels the driver put into them; a WAVE file plays through the test sound
device (QN_SOUND_TEST_DEVICE), which keeps its samples.

    test_picture_files.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import resource
import shutil
import struct
import subprocess
import sys
import wave
import zlib

from e2e import Runner, VirtualDisplay, driver_main, expect_end, need, write_file

RED, GREEN, BLUE, WHITE, BLACK = 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000
YELLOW, CYAN = 0xFFFF00, 0x00FFFF


# The passes of an interlaced PNG: first column and row, steps.
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2))


def png(width, height, pixel, interlaced=False):
    """An 8-bit RGB PNG of pixel(x, y) -> 0xRRGGBB, its rows in Adam7's
    passes when interlaced."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    passes = ADAM7 if interlaced else ((0, 0, 1, 1),)
    rows = b"".join(b"\0" + b"".join(struct.pack(">I", pixel(x, y))[1:]
                                     for x in range(x0, width, dx))
                    for x0, y0, dx, dy in passes if x0 < width for y in range(y0, height, dy))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1 if interlaced else 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def gif_with_frame(width, height, x, y, colour):
    """A GIF of a width x height screen whose one frame is a pixel of the
    colour at (x, y): the rest of the screen is clear."""
    return b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + \
        struct.pack(">I", colour)[1:] + bytes(3) + \
        b"," + struct.pack("<HHHHB", x, y, 1, 1, 0) + b"\x02\x02\x44\x01\x00;"


def ppm(width, height, pixel):
    return b"P6 %d %d 255\n" % (width, height) + b"".join(
        struct.pack(">I", pixel(x, y))[1:] for y in range(height) for x in range(width))


def xpm(width, height, pixel):
    colours = sorted({pixel(x, y) for y in range(height) for x in range(width)})
    key = {c: chr(ord("a") + i) for i, c in enumerate(colours)}
    lines = ['"%d %d %d 1"' % (width, height, len(colours))]
    lines += ['"%s c #%06X"' % (key[c], c) for c in colours]
    lines += ['"%s"' % "".join(key[pixel(x, y)] for x in range(width)) for y in range(height)]
    return ("/* XPM */\nstatic char * checks[] = {\n" + ",\n".join(lines) + "};\n").encode()


def gif_declaring(width, height):
    """A GIF of a few bytes declaring a picture of width x height (its one
    code clears and ends): decoded whole it would take 4 bytes a pixel."""
    return b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + bytes(3) + b"\xff" * 3 + \
        b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02\x02\x44\x01\x00;"


def png_declaring(width, height):
    """A PNG whose header declares width x height, with a little data."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(bytes(width * 3 + 1) * 4)) + chunk(b"IEND", b"")


def bmp24(width, height, pixel):
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = b"".join(struct.pack("<I", pixel(x, y))[:3] for x in range(width))
        rows.append(row + bytes(row_bytes - len(row)))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) + info + data


def read_bmp(data):
    """(width, height, header fields, pixels[y][x]) of an uncompressed
    bottom-up 24-bit bitmap."""
    fields = struct.unpack("<2sIIIIiiHHIIiiII", data[:54])
    width, height = fields[5], fields[6]
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = []
    for y in range(height):
        start = fields[3] + (height - 1 - y) * row_bytes
        row = data[start:start + width * 3]
        pixels.append([row[x * 3 + 2] << 16 | row[x * 3 + 1] << 8 | row[x * 3]
                       for x in range(width)])
    return width, height, fields, pixels


def checks(x, y):
    return [RED, GREEN, BLUE, WHITE, BLACK][(x + 2 * y) % 5]


def blocks(x, y):
    return RED if x < 8 else BLUE


def rgb(x, y):
    return [RED, GREEN, BLUE][x]


def noisy(x, y):
    return (x * 2654435761 ^ y * 40503) & 0xFFFFFF


def convert(folder, source_name, data, target_name, *options):
    source = os.path.join(folder, source_name)
    write_file(source, data, 0o644)
    subprocess.run(["convert", source] + list(options) + [os.path.join(folder, target_name)],
                   check=True, stdin=subprocess.DEVNULL)
    os.remove(source)


EXPECTED = """png: Picture 3x1
bitmap without extension: Picture 3x1
upper-case PNG: Picture 5x4
jpeg: Picture 16x8
jpg: Picture 16x8
gif: Picture 5x4
xpm: Picture 5x4
odd width bitmap: Picture 5x3
gif frame smaller than the picture: Picture 3x2
interlaced png: Picture 11x9
xpm wider than the display: nil
gif of 9000 x 9000: nil
gif of 60000 x 60000: nil
png of 20000 x 20000: nil
png of 32767 x 2: Picture 32767x2
truncated png: nil
truncated interlaced png: nil
truncated gif: nil
truncated jpeg: nil
truncated bitmap: nil
bitmap header only: nil
garbage gif: nil
text file: nil
missing file: nil
vector picture: UnsupportedFormatException [OpenAsPicture doesn't support format 1 in Linux]
save format 1: UnsupportedFormatException [SaveAsPicture doesn't support format 1 in Linux.]
save format tiff: UnsupportedFormatException [SaveAsPicture doesn't support format tiff in Linux.]
wave: Sound
wave played 1, ended 1
aiff: Sound
mp3: nil
missing sound: nil
"""


def make_files(folder):
    files = {
        "red3x1.png": png(3, 1, rgb),
        "CHECKS.PNG": png(5, 4, checks),
        "checks.xpm": xpm(5, 4, checks),
        "odd.bmp": bmp24(5, 3, checks),
        # Sides beyond the display's 32767 pixels, or more pixels than any
        # picture holds (2^26): refused before they are decoded or drawn.
        "wide.xpm": xpm(40000, 1, lambda x, y: RED),
        "square.gif": gif_declaring(9000, 9000),
        "huge.gif": gif_declaring(60000, 60000),
        "huge.png": png_declaring(20000, 20000),
        "long.png": png(32767, 2, lambda x, y: BLUE),
        "truncated.png": png(64, 64, noisy)[:2000],
        # Finished by their readers, which report only some rows as made.
        "frame.gif": gif_with_frame(3, 2, 1, 1, CYAN),
        "interlaced.png": png(11, 9, noisy, interlaced=True),
        # Cut short where the readers make every row anyway (the first pass
        # of an interlaced PNG), or at the trailer.
        "truncated-interlaced.png": png(64, 64, noisy, interlaced=True)[:9000],
        "truncated.gif": gif_with_frame(3, 2, 1, 1, CYAN)[:-1],
        "truncated": bmp24(5, 3, checks)[:70],
        "header-only": bmp24(5, 3, checks)[:54],
        "garbage.gif": b"GIF89a" + bytes(range(256)) * 4,
        "notes": b"BLT is not a bitmap\n",
        "tone.aiff": b"FORM" + struct.pack(">I", 4) + b"AIFF",
        "song.mp3": b"ID3\x03\x00\x00\x00\x00\x00\x00" + bytes(64),
    }
    for name, data in files.items():
        write_file(os.path.join(folder, name), data, 0o644)
    samples = struct.pack("<800h", *[(i * 37) % 2000 - 1000 for i in range(800)])
    with wave.open(os.path.join(folder, "tone.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(samples)
    convert(folder, "blocks.ppm", ppm(16, 8, blocks), "blocks.jpeg", "-quality", "100")
    shutil.copy(os.path.join(folder, "blocks.jpeg"), os.path.join(folder, "blocks.jpg"))
    # Cut in its scan data: the reader would make the missing rows grey.
    convert(folder, "noisy.ppm", ppm(64, 64, noisy), "noisy.jpeg", "-quality", "90")
    with open(os.path.join(folder, "noisy.jpeg"), "rb") as f:
        write_file(os.path.join(folder, "truncated.jpeg"), f.read()[:-600], 0o644)
    convert(folder, "checks.ppm", ppm(5, 4, checks), "checks.gif")
    return samples


def expect_pixels(folder, name, width, height, pixel, tolerance=0):
    w, h, _, pixels = read_bmp(open(os.path.join(folder, name), "rb").read())
    if (w, h) != (width, height):
        raise AssertionError("%s is %dx%d, expected %dx%d" % (name, w, h, width, height))
    for y in range(height):
        for x in range(width):
            want, got = pixel(x, y), pixels[y][x]
            if any(abs((want >> s & 0xFF) - (got >> s & 0xFF)) > tolerance for s in (0, 8, 16)):
                raise AssertionError("%s (%d, %d) is %06X, expected %06X" % (name, x, y, got, want))


def expect_three_by_one(folder):
    data = open(os.path.join(folder, "red3x1"), "rb").read()
    if len(data) != 66:
        raise AssertionError("the 3 x 1 bitmap holds %d bytes, expected 66" % len(data))
    _, _, fields, _ = read_bmp(data)
    # "BM", file size, reserved, pixel offset, header size, width, height,
    # planes, bits, compression, image size, 72 dpi in pixels per metre
    # (truncated), colours used and important.
    expected = (b"BM", 66, 0, 54, 40, 3, 1, 1, 24, 0, 0, 2834, 2834, 0, 0)
    if fields != expected:
        raise AssertionError("header %r, expected %r" % (fields, expected))
    # One row of blue, green, red pixels and three bytes of padding: the
    # row stride is 12.
    if data[54:] != bytes([0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0]):
        raise AssertionError("pixel row %s" % data[54:].hex())


def pictures(args, folder):
    need("convert")
    folder = os.path.realpath(folder)
    app = os.path.join(folder, "picture_files")
    shutil.copy(os.path.join(args.apps, "picture_files"), app)
    os.chmod(app, 0o755)
    samples = make_files(folder)
    device = os.path.join(folder, "device")
    os.mkdir(device)
    with VirtualDisplay() as display:
        result = Runner(args.emulator).run(app, cwd=folder, display=display,
                                           env={"QN_SOUND_TEST_DEVICE": device})
        # The largest process waited for so far is the application (the
        # display is still running): the pictures it refused cost it
        # nothing near their declared size (324 MB for the 9000 x 9000 GIF).
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failure Condition"],
               exact_stdout=EXPECTED)
    if peak > 200:
        raise AssertionError("the application grew to %d MB" % peak)
    expect_three_by_one(folder)
    if open(os.path.join(folder, "red3x1.again"), "rb").read() != \
            open(os.path.join(folder, "red3x1"), "rb").read():
        raise AssertionError("the reopened 3 x 1 bitmap saved differently")
    expect_pixels(folder, "checks.saved", 5, 4, checks)
    expect_pixels(folder, "gif.saved", 5, 4, checks)
    expect_pixels(folder, "xpm.saved", 5, 4, checks)
    expect_pixels(folder, "odd.saved", 5, 3, checks)
    expect_pixels(folder, "frame.saved", 3, 2, lambda x, y: CYAN if (x, y) == (1, 1) else WHITE)
    expect_pixels(folder, "interlaced.saved", 11, 9, noisy)
    # JPEG is lossy: the middle of each block, within a few steps.
    _, _, _, pixels = read_bmp(open(os.path.join(folder, "blocks.saved"), "rb").read())
    for x, want in ((3, RED), (12, BLUE)):
        got = pixels[4][x]
        if any(abs((want >> s & 0xFF) - (got >> s & 0xFF)) > 8 for s in (0, 8, 16)):
            raise AssertionError("jpeg block at %d is %06X, expected %06X" % (x, got, want))
    # The sound loaded its samples from the file the FolderItem named.
    if open(os.path.join(device, "dsp1.raw"), "rb").read() != samples:
        raise AssertionError("the WAVE file's samples did not reach the sound device")
    if os.path.exists(os.path.join(folder, "never.bmp")):
        raise AssertionError("an unsupported format wrote a file")


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [("pictures", lambda folder: pictures(args, folder))]))

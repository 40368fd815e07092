#!/usr/bin/env python3
"""End-to-end tests of pictures written to files by applications:
picture_export (tests/apps/picture_export/picture_export.c) exports a composed picture
through the save dialog, which the driver answers with the keyboard (a
typed path and Return, or Escape); the file must be a BMP with a 54-byte
header holding exactly the picture's pixels. shapes (tests/apps/shapes/shapes.c)
saves the picture it drew its shapes into; the driver keeps it as
shapes_drawn.png among the screenshots for people to look at.

    test_picture_export.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                           [--screenshots FOLDER] [CASE...]
"""
import os
import struct
import sys
import zlib

from e2e import Runner, VirtualDisplay, driver_main, expect_end, read_file, xdotool
from test_file_dialogs import Setup, expect_stdout, key


def read_bmp(data):
    """The (width, height, rows of 0xRRGGBB) of an uncompressed 24- or
    32-bit BMP with a 54-byte header; raises AssertionError on others."""
    if data[:2] != b"BM":
        raise AssertionError("no BMP signature: %r" % data[:16])
    offset, = struct.unpack_from("<I", data, 10)
    size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if offset != 54 or size != 40:
        raise AssertionError("header of %d bytes (info %d), expected 54 (40)" % (offset, size))
    if bits not in (24, 32) or compression != 0:
        raise AssertionError("%d bits, compression %d" % (bits, compression))
    stride = (width * bits + 31) // 32 * 4
    if len(data) < offset + stride * abs(height):
        raise AssertionError("%d bytes, too few for %dx%d" % (len(data), width, height))
    rows = []
    for r in range(abs(height)):
        y = abs(height) - 1 - r if height > 0 else r
        start = offset + y * stride
        rows.append([data[start + x * bits // 8 + 2] << 16 | data[start + x * bits // 8 + 1] << 8 |
                     data[start + x * bits // 8] for x in range(width)])
    return width, abs(height), rows


def write_png(path, width, height, rows):
    """rows of 0xRRGGBB as an RGB PNG."""
    raw = b"".join(b"\0" + b"".join(struct.pack(">I", p)[1:] for p in row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + \
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2,
                                                                   0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def composed_pixel(x, y):
    """The pixels picture_export composes: a gradient, a rectangle over it."""
    if 5 <= x < 15 and 5 <= y < 9:
        return 0x123456
    return (x * 6) << 16 | (y * 8) << 8 | (x + y) * 3


def export_typed(args, folder):
    s = Setup(args, folder, app="picture_export")
    path = os.path.join(s.docs, "exported.bmp")

    def answer(display, window):
        # The name field has the focus, the suggested name in it.
        xdotool(display, "key", "ctrl+a")
        xdotool(display, "type", "--delay", "60", path)
        xdotool(display, "key", "Return")
    result = s.run("picture", answer, shot="picture_export_save",
                   env={"QN_EXPORT_PATH": path})
    expect_stdout(result, "exported 1\nread back 40x30, differing pixels 0\n")
    width, height, rows = read_bmp(read_file(path))
    if (width, height) != (40, 30):
        raise AssertionError("BMP of %dx%d" % (width, height))
    wrong = [(x, y) for y in range(30) for x in range(40) if rows[y][x] != composed_pixel(x, y)]
    if wrong:
        x, y = wrong[0]
        raise AssertionError("%d pixels differ, first at %d,%d: %06X, expected %06X" %
                             (len(wrong), x, y, rows[y][x], composed_pixel(x, y)))


def export_escape(args, folder):
    s = Setup(args, folder, app="picture_export")
    before = sorted(os.listdir(s.docs)), sorted(os.listdir(s.elsewhere))
    result = s.run("picture", key("Escape"))
    expect_stdout(result, "exported 0\n")
    if (sorted(os.listdir(s.docs)), sorted(os.listdir(s.elsewhere))) != before:
        raise AssertionError("a cancelled export wrote a file")


def export_nil(args, folder):
    s = Setup(args, folder, app="picture_export")
    with VirtualDisplay() as display:
        result = Runner(args.emulator).run(s.app, s.elsewhere, env={"QN_EXPORT": "nil"},
                                           display=display)
    expect_end(result, 0, exact_stdout="exporting nil: NilObjectException\n")
    if os.listdir(s.elsewhere):
        raise AssertionError("exporting nil wrote a file")


def shapes_drawn(args, folder):
    # The drawing's pixels are checked by the application's own case
    # (apps.shapes); here the picture it saved must be a whole BMP.
    path = os.path.join(folder, "shapes.bmp")
    with VirtualDisplay() as display:
        result = Runner(args.emulator).run(os.path.join(args.apps, "shapes"), folder,
                                           env={"QN_SHAPES_BMP": path}, display=display)
    expect_end(result, 0)
    width, height, rows = read_bmp(read_file(path))
    if (width, height) != (400, 300) or rows[60][50] == 0xFFFFFF:
        raise AssertionError("saved %dx%d, rectangle pixel %06X" % (width, height, rows[60][50]))
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
        write_png(os.path.join(args.screenshots, "shapes_drawn.png"), width, height, rows)


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("export_typed", lambda folder: export_typed(args, folder)),
        ("export_escape", lambda folder: export_escape(args, folder)),
        ("export_nil", lambda folder: export_nil(args, folder)),
        ("shapes_drawn", lambda folder: shapes_drawn(args, folder)),
    ]))

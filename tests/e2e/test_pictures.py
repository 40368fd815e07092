#!/usr/bin/env python3
"""End-to-end tests of pictures from 'BMP ' resources: the "pictures"
application is linked with bitmaps written here (good ones at several
depths, and damaged ones) and run under a virtual display, where it prints
each picture's size, or nil when the runtime made none.

    test_pictures.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                     --imagelink PATH --object PATH [CASE...]
"""
import os
import struct
import sys

from e2e import (Runner, VirtualDisplay, driver_main, driver_parser, expect_end, link_image,
                 write_file)


def bmp(width, height, bits, palette=(), index=lambda x, y: 0, top_down=False):
    """A BMP file with an info header; pixels from index (palette entries,
    or 0xRRGGBB colours above 8 bits)."""
    row_bytes = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        row = bytearray(row_bytes)
        for x in range(width):
            v = index(x, y)
            if bits == 1:
                row[x // 8] |= v << (7 - x % 8)
            elif bits == 4:
                row[x // 2] |= v if x % 2 else v << 4
            elif bits == 8:
                row[x] = v
            else:
                row[x * bits // 8:x * bits // 8 + 3] = bytes([v & 0xFF, v >> 8 & 0xFF, v >> 16])
        rows.append(bytes(row))
    if not top_down:
        rows.reverse()
    colours = b"".join(bytes([c & 0xFF, c >> 8 & 0xFF, c >> 16, 0]) for c in palette)
    offset = 14 + 40 + len(colours)
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0,
                       len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + colours + \
        pixels


def good_and_damaged(args, folder):
    good24 = bmp(7, 3, 24, index=lambda x, y: x * 0x102030 + y)
    files = {
        128: good24,
        129: bmp(9, 4, 1, palette=(0x112233, 0xFFEEDD), index=lambda x, y: (x + y) % 2,
                 top_down=True),
        130: bmp(5, 2, 4, palette=range(16), index=lambda x, y: x + y),
        131: good24[:-1],                                        # truncated
        132: good24[:18] + struct.pack("<i", 0x7FFFFFFF) + good24[22:],  # huge width
        133: bmp(3, 3, 8, palette=(0, 0xFFFFFF), index=lambda x, y: 7),  # past the palette
        134: good24[:10] + struct.pack("<I", 1 << 30) + good24[14:],  # offset past the end
    }
    options = []
    for rid, data in files.items():
        name = "bitmap%d.bmp" % rid
        write_file(os.path.join(folder, name), data, 0o644)
        options += ["--rsrc", "BMP :%d:%s" % (rid, name)]
    program = link_image(args, folder, options=options)
    with VirtualDisplay() as display:
        result = Runner(args.emulator).run(program, cwd=folder, display=display)
    expect_end(result, 0)
    expected = ("BMP 128: 7x3\nBMP 129: 9x4\nBMP 130: 5x2\nBMP 131: nil\nBMP 132: nil\n"
                "BMP 133: nil\nBMP 134: nil\nBMP 135: nil\n")
    if result.stdout != expected:
        raise AssertionError("unexpected output\n" + result.describe())


if __name__ == "__main__":
    sys.exit(driver_main(
        lambda args: [("good_and_damaged", lambda folder: good_and_damaged(args, folder))],
        driver_parser(imagelink=True)))

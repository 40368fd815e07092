#!/usr/bin/env python3
"""End-to-end test of the display queries an application makes: the Screen
reports the virtual display's geometry, the Keyboard names keys, the
installed fonts begin with "System", the standard cursors are kept, and a
'CURS' resource becomes a MouseCursor unless it is cut short.

    test_ui.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
               --imagelink PATH --object PATH [CASE...]
"""
import os
import sys

from e2e import Runner, VirtualDisplay, driver_main, driver_parser, expect_end, link_image, write_file

# A 16 x 16 cursor: image rows, mask rows, then the hot spot (vertical,
# horizontal) as big-endian 16-bit values.
CURSOR = bytes([0x80, 0x00] * 16) + bytes([0xC0, 0x00] * 16) + bytes([0, 3, 0, 5])


def link_with_cursors(args, folder):
    write_file(os.path.join(folder, "whole.curs"), CURSOR, 0o644)
    write_file(os.path.join(folder, "short.curs"), CURSOR[:-1], 0o644)
    return link_image(args, folder, "ui_queries", ["--rsrc", "CURS:128:whole.curs",
                                                   "--rsrc", "CURS:129:short.curs"])


def queries(args, folder, width, height, depth):
    program = link_with_cursors(args, folder)
    with VirtualDisplay("%dx%dx%d" % (width, height, depth)) as display:
        result = Runner(args.emulator).run(program, cwd=folder, display=display)
    expect_end(result, 0)
    expected = [
        "screens 1, screen 1 nil",
        "screen %dx%d depth %d at 0,0" % (width, height, depth),
        "available %dx%d" % (width, height),
        "key 53: [Esc]",
        "key 81: []",
        "key 200: [key000000C8]",
        "shift held 0",
        "fonts: more than one 1, first [System]",
        "hand cursor kept 1, arrow class [MouseCursor]",
        "cursor resource 128: MouseCursor",
        "cursor resource 129: nil",
        "cursor resource 130: nil",
    ]
    if result.stdout.splitlines() != expected:
        raise AssertionError("expected %r\n%s" % (expected, result.describe()))


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("screen_1280x1024", lambda folder: queries(args, folder, 1280, 1024, 24)),
        ("screen_800x600", lambda folder: queries(args, folder, 800, 600, 16)),
    ], driver_parser(imagelink=True)))

#!/usr/bin/env python3
"""End-to-end test of the display queries an application makes: the Screen
reports the virtual display's geometry, the Keyboard names keys, the
installed fonts begin with "System", the standard cursors are kept, and a
'CURS' resource becomes a MouseCursor unless it is cut short.

    test_ui.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER --xvfb-run PATH
               --imagelink PATH --object PATH
"""
import os
import random
import subprocess
import sys

from e2e import driver_parser, run_imagelink, Result, expect_end, run_cases, write_file

# A 16 x 16 cursor: image rows, mask rows, then the hot spot (vertical,
# horizontal) as big-endian 16-bit values.
CURSOR = bytes([0x80, 0x00] * 16) + bytes([0xC0, 0x00] * 16) + bytes([0, 3, 0, 5])


def run_on_display(args, program, cwd, geometry):
    command = [args.xvfb_run, "-a", "-n", str(random.randint(100, 30000)),
               "-s", "-screen 0 " + geometry]
    command += ([args.emulator] if args.emulator else []) + [program]
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    return Result(subprocess.run(command, cwd=cwd, env=environment, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=120))


def link_with_cursors(args, folder):
    write_file(os.path.join(folder, "whole.curs"), CURSOR, 0o644)
    write_file(os.path.join(folder, "short.curs"), CURSOR[:-1], 0o644)
    program = os.path.join(folder, "ui_queries")
    run_imagelink(args.emulator, args.imagelink,
                  ["--runner", args.apprunner, "-o", program, "--rsrc", "CURS:128:whole.curs",
                   "--rsrc", "CURS:129:short.curs", args.object], folder)
    return program


def queries(args, folder, width, height, depth):
    geometry = "%dx%dx%d" % (width, height, depth)
    result = run_on_display(args, link_with_cursors(args, folder), folder, geometry)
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


def main():
    parser = driver_parser()
    parser.add_argument("--xvfb-run", required=True)
    parser.add_argument("--imagelink", required=True)
    parser.add_argument("--object", required=True)
    args = parser.parse_args()
    cases = [
        ("screen_1280x1024", lambda folder: queries(args, folder, 1280, 1024, 24)),
        ("screen_800x600", lambda folder: queries(args, folder, 800, 600, 16)),
    ]
    return run_cases(cases, [])


if __name__ == "__main__":
    sys.exit(main())

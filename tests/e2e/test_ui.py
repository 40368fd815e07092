#!/usr/bin/env python3
"""End-to-end test of the display queries an application makes: the Screen
reports the virtual display's geometry, the Keyboard names keys, the
installed fonts begin with "System", and the standard cursors are kept.

    test_ui.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER --xvfb-run PATH
"""
import os
import random
import subprocess
import sys

from e2e import driver_parser, Result, expect_end, run_cases


def run_on_display(args, program, cwd, geometry):
    command = [args.xvfb_run, "-a", "-n", str(random.randint(100, 30000)),
               "-s", "-screen 0 " + geometry]
    command += ([args.emulator] if args.emulator else []) + [program]
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    return Result(subprocess.run(command, cwd=cwd, env=environment, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=120))


def queries(args, folder, width, height, depth):
    geometry = "%dx%dx%d" % (width, height, depth)
    result = run_on_display(args, os.path.join(args.apps, "ui_queries"), folder, geometry)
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
    ]
    if result.stdout.splitlines() != expected:
        raise AssertionError("expected %r\n%s" % (expected, result.describe()))


def main():
    parser = driver_parser()
    parser.add_argument("--xvfb-run", required=True)
    args = parser.parse_args()
    cases = [
        ("screen_1280x1024", lambda folder: queries(args, folder, 1280, 1024, 24)),
        ("screen_800x600", lambda folder: queries(args, folder, 800, 600, 16)),
    ]
    return run_cases(cases, [])


if __name__ == "__main__":
    sys.exit(main())

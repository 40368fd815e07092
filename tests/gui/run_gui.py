#!/usr/bin/env python3
"""Runs a GUI test binary on a virtual display of its own with the screen
geometry given (tests/e2e/e2e.py's VirtualDisplay); QN_GUI_GEOMETRY tells
the binary what it is. Exits with 77 (skipped) when Xvfb or xdotool is
missing.

    run_gui.py --geometry WxHxD [--window-manager] [--emulator=QEMU_OR_EMPTY] BINARY [ARGS...]

With --window-manager the display runs openbox, which gives new windows the
keyboard focus as a desktop does (typing tests need it).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e import SKIPPED_STATUS, Skipped, need, run_on_display  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--geometry", required=True)
    parser.add_argument("--emulator", default="")
    # A window manager (openbox) on the display, as a user's desktop has.
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("binary")
    parser.add_argument("rest", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = ([args.emulator] if args.emulator else []) + [args.binary] + args.rest
    try:
        need("xdotool")  # the binary clicks and types through it
        return run_on_display(command, args.geometry, window_manager=args.window_manager,
                              env={"QN_GUI_GEOMETRY": args.geometry})
    except Skipped as reason:
        print("skipped: %s" % reason)
        return SKIPPED_STATUS


if __name__ == "__main__":
    sys.exit(main())

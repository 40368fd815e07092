#!/usr/bin/env python3
"""Runs a GUI test binary on a virtual display of its own (a random server
number, so that tests started together do not race for one) with the
screen geometry given; QN_GUI_GEOMETRY tells the binary what it is.

    run_gui.py --xvfb-run PATH --geometry WxHxD [--emulator=QEMU_OR_EMPTY] BINARY [ARGS...]
"""
import argparse
import os
import random
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--xvfb-run", required=True)
    parser.add_argument("--geometry", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("binary")
    parser.add_argument("rest", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    environment["QN_GUI_GEOMETRY"] = args.geometry
    command = [args.xvfb_run, "-a", "-n", str(random.randint(100, 30000)),
               "-s", "-screen 0 " + args.geometry]
    command += ([args.emulator] if args.emulator else []) + [args.binary] + args.rest
    return subprocess.run(command, env=environment, timeout=540).returncode


if __name__ == "__main__":
    sys.exit(main())

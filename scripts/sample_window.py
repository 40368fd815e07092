#!/usr/bin/env python3
"""Runs a sample window application (tests/apps/window_sample/window_sample.c, or
tests/apps/form_sample/form_sample.c with --title and --name). With a display (DISPLAY
set) its window opens there; without one it runs on a virtual display (Xvfb,
with openbox when installed) and the window is saved as a screenshot,
SCREENSHOTS/NAME.png (sample_window.png by default). Either way the
application closes its window after a few seconds and ends.

    sample_window.py [--emulator=QEMU_OR_EMPTY] --app PATH --screenshots FOLDER
                     [--title TITLE] [--name NAME]
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e import Runner, VirtualDisplay, screenshot, visible_windows, wait_until  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", default="")
    parser.add_argument("--app", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--title", default="apprunner sample")
    parser.add_argument("--name", default="sample_window")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    folder = os.path.dirname(os.path.abspath(args.app))
    if os.environ.get("DISPLAY"):
        command, executable, environment = runner.command(args.app)
        environment["DISPLAY"] = os.environ["DISPLAY"]
        return subprocess.run(command, executable=executable, cwd=folder, env=environment).returncode
    with VirtualDisplay(window_manager=bool(shutil.which("openbox"))) as display:
        process = runner.start(args.app, folder, display=display)
        line = process.stdout.readline().decode("latin-1").strip()
        print(line)
        if line == "window shown" and wait_until(lambda: visible_windows(display, args.title)):
            path = screenshot(display, args.screenshots, args.name)
            print("screenshot of the window: %s" % path)
        status = process.wait(timeout=120)
    return status


if __name__ == "__main__":
    sys.exit(main())

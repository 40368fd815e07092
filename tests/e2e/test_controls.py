#!/usr/bin/env python3
"""End-to-end test of a control under the real pointer
(tests/apps/control_mouse.c): moving onto the control sends MouseEnter once
and MouseMove with points relative to the control, moving within it more
MouseMove, moving off it MouseExit (which closes the window and ends the
program). A screenshot of the window with its control is saved.

The same over a window embedded in another (tests/apps/embedded_mouse.c):
its free area passes the pointer's moves, a press and its release to the
embedded window, in the embedded window's coordinates.

    test_controls.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys
import time

from e2e import (Runner, VirtualDisplay, driver_main, screenshot, stop_if_running, visible_windows,
                 wait_until, xdotool)

TITLE = "Control Mouse"


def drive(args, folder, name, title, act):
    """Runs the application name until it ends, calling act(display, window)
    once its window titled title is on the screen (after a screenshot named
    name); answers its output lines and the process."""
    program = os.path.join(args.apps, name)
    with VirtualDisplay() as display:
        process = Runner(args.emulator).start(program, folder, display=display)
        try:
            windows = []
            if not wait_until(lambda: windows.extend(visible_windows(display, title)) or windows,
                              timeout=60):
                raise AssertionError("the window is not on the screen")
            time.sleep(1)
            screenshot(display, args.screenshots, name)
            act(display, windows[0])
            out, _ = process.communicate(timeout=60)
        finally:
            stop_if_running(process)
    return out.decode("latin-1").splitlines(), process


def pointer_over_control(args, folder):
    def act(display, window):
        # Outside the control, onto it, within it, off it again; two steps
        # at each place, as a hand on a mouse makes (the step that crosses
        # into or out of the control's own X window may come as a crossing
        # without a motion).
        for x, y in [(5, 5), (50, 40), (60, 50), (150, 120)]:
            for dy in (0, 1):
                xdotool(display, "mousemove", "--window", window, x, y + dy)
                time.sleep(0.4)

    lines, process = drive(args, folder, "control_mouse", TITLE, act)
    events = [l for l in lines if l in ("enter", "exit") or l.startswith("move")]
    moves = [l for l in events if l.startswith("move")]
    # Points relative to the control (at 20,20 in the window).
    inside = {"move 30,20", "move 30,21", "move 40,30", "move 40,31"}
    ok = (events[:1] == ["enter"] and events[-1:] == ["exit"] and events.count("enter") == 1 and
          events.count("exit") == 1 and set(moves) <= inside and
          {"move 30,21", "move 40,30", "move 40,31"} <= set(moves))
    if not ok or lines[-1:] != ["ended"] or process.returncode != 0:
        raise AssertionError("expected enter, moves within the control, exit, the end; got "
                             "(status %s):\n%s" % (process.returncode, "\n".join(lines)))


def pointer_over_embedded_window(args, folder):
    def act(display, window):
        # The embedded window stands at 50,40: the host's 120,100 is its
        # 70,60. Then a click at its 80,50.
        for x, y in [(20, 20), (120, 100), (120, 101), (130, 90)]:
            xdotool(display, "mousemove", "--window", window, x, y)
            time.sleep(0.4)
        xdotool(display, "click", "1")

    lines, process = drive(args, folder, "embedded_mouse", "Embedded Mouse", act)
    moves = [l for l in lines if l.startswith("move")]
    ok = ({"move 70,61", "move 80,50"} <= set(moves) and
          [l for l in lines if l.startswith(("down", "up"))] == ["down 80,50", "up 80,50"])
    if not ok or lines[-1:] != ["ended"] or process.returncode != 0:
        raise AssertionError("expected moves, a press and a release in the embedded window's "
                             "coordinates, the end; got (status %s):\n%s"
                             % (process.returncode, "\n".join(lines)))


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("pointer_over_control", lambda folder: pointer_over_control(args, folder)),
        ("pointer_over_embedded_window", lambda folder: pointer_over_embedded_window(args, folder)),
    ]))

#!/usr/bin/env python3
"""End-to-end test of the dialect's windows (tests/apps/window_events/window_events.c) on
a virtual display with a window manager: the opening events in their order,
geometry set by the program as the window manager sees it and read back, a
move and a resize by the user (Moved, then Resized, on the next loop turn),
a close that CancelClose refuses and one it allows, ShowModal ended by a
Timer hiding the window, and WindowCloseAll closing the rest without asking
CancelClose. The window's Paint handler draws on the screen, where its
colours are read; its Graphics property is one cached object, and DrawInto
and _DrawBackground draw the window into a picture whose pixels the program
prints. A screenshot of the window is saved for people to look at.

    test_windows.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import re
import subprocess
import sys

from e2e import (Lines, Runner, VirtualDisplay, driver_main, screenshot, stop_if_running,
                 visible_windows, wait_until, xdotool)

TITLE = "Window Events"


def client_geometry(display, window):
    """The window's content position and size on the screen."""
    info = subprocess.run(["xwininfo", "-id", window], env=dict(os.environ, **display.env()),
                          stdout=subprocess.PIPE, universal_newlines=True).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height"))


def screen_pixel(display, x, y):
    """The colour of a point of the screen as RRGGBB."""
    return subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                           "txt:-"], env=dict(os.environ, **display.env()), stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, universal_newlines=True).stdout.split("#")[-1][:6]


BLUE, ORANGE = "3366CC", "FF8000"


def window_events(args, folder):
    program = os.path.join(args.apps, "window_events")
    with VirtualDisplay(window_manager=True) as display:
        process = Runner(args.emulator).start(program, folder, display=display)
        try:
            lines = Lines(process)
            for expected in ["main: Layout", "main: CreateControls", "main: AddMenuHandlers (itself)",
                             "control Button1: Open", "control Label1: Open", "main: Open"]:
                # The opening events come first, in exactly this order.
                line = lines.wait_for(r".*")
                if line.group(0) != expected:
                    raise AssertionError("expected %r, got %r" % (expected, line.group(0)))
            lines.wait_for(r'main: title "Window Events" at 200,150 size 320x240, 2 controls')
            for expected in ["control Extra: Open, index 0", "control Extra: Open, index 1",
                             "main: 4 controls"]:
                line = lines.wait_for(r".*")
                if line.group(0) != expected:
                    raise AssertionError("expected %r, got %r" % (expected, line.group(0)))
            lines.wait_for("ready")
            windows = []
            if not wait_until(lambda: windows.extend(visible_windows(display, TITLE)) or windows):
                raise AssertionError("the window is not on the screen")
            window = windows[0]
            geometry = client_geometry(display, window)
            if geometry != (200, 150, 320, 240):
                raise AssertionError("the window manager sees %r" % (geometry,))
            # Paint drew the orange rectangle (20,20 of 60 x 40) on the blue
            # back colour; the program drew the window into white pictures at
            # 10,10: white left of it, back colour, both corners of the
            # rectangle, back colour past it.
            if "main: Paint" not in lines.lines:
                lines.wait_for("main: Paint")
            for expected in ["main: Graphics present, cached yes",
                             "main: DrawInto FFFFFF %s %s %s %s" % (BLUE, ORANGE, ORANGE, BLUE),
                             "main: _DrawBackground FFFFFF %s %s %s %s" % (BLUE, ORANGE, ORANGE, BLUE)]:
                if expected not in lines.lines:
                    raise AssertionError("expected %r among:\n%s" % (expected, "\n".join(lines.lines)))
            points = {(5, 5): BLUE, (20, 20): ORANGE, (79, 59): ORANGE, (80, 60): BLUE,
                      (19, 30): BLUE, (300, 200): BLUE}
            seen = {}
            wait_until(lambda: seen.update({p: screen_pixel(display, 200 + p[0], 150 + p[1])
                                            for p in points}) or seen == points)
            screenshot(display, args.screenshots, "window_events")
            if seen != points:
                raise AssertionError("the painted window shows %r, not %r" % (seen, points))

            # A move and a resize by the user, two drags: Moved, and no
            # Resized for it; then Resized. (The resize waits for the
            # program to have seen the move, as the second drag of a hand
            # comes after the window moved.)
            xdotool(display, "windowmove", "--sync", window, 300, 260)
            moved = lines.wait_for(r"main: (Moved to|Resized to) .*")
            if not moved.group(0).startswith("main: Moved to"):
                raise AssertionError("Resized came before Moved: " + moved.group(0))
            xdotool(display, "windowsize", "--sync", window, 400, 300)
            lines.wait_for(r"main: Resized to 400x300")
            geometry = client_geometry(display, window)
            if geometry[2:] != (400, 300):
                raise AssertionError("after the resize the window manager sees %r" % (geometry,))

            # Keys reach KeyDown as text (Shift alone reaches nothing), a
            # click reaches MouseDown with the point in the content area.
            xdotool(display, "windowactivate", "--sync", window)
            xdotool(display, "key", "shift")
            xdotool(display, "key", "a")
            xdotool(display, "key", "shift+b")
            lines.wait_for(r'main: KeyDown "a"')
            lines.wait_for(r'main: KeyDown "B"')
            xdotool(display, "mousemove", "--window", window, 30, 40)
            xdotool(display, "click", 1)
            lines.wait_for(r"main: MouseDown at 30,40")

            # The first close is refused, the second goes ahead.
            xdotool(display, "windowactivate", "--sync", window)
            xdotool(display, "key", "alt+F4")
            lines.wait_for(r"main: CancelClose 1 \(quitting 0\): keep")
            # A key typed after the refusal reaches the window: by the time
            # its KeyDown is printed, a close would have hidden the window.
            xdotool(display, "key", "c")
            lines.wait_for(r'main: KeyDown "c"')
            if window not in visible_windows(display, TITLE):
                raise AssertionError("the refused close closed the window")
            xdotool(display, "windowactivate", "--sync", window)
            xdotool(display, "key", "alt+F4")
            lines.wait_for(r"main: CancelClose 2 \(quitting 0\): close")
            lines.wait_for("main: Close")
            if not wait_until(lambda: window not in visible_windows(display, TITLE)):
                raise AssertionError("the window stayed on the screen")

            for expected in ["closed window's Graphics: fore colour 000000", "modal: Open", "timer: hiding the modal window", "ShowModal returned",
                             "raising EndException", "after the raise", "loop ended"]:
                lines.wait_for(re.escape(expected))
            status = process.wait(timeout=60)
        finally:
            stop_if_running(process)
        if status != 0:
            raise AssertionError("ended with status %s" % status)
        if lines.lines.count("other: Close") != 2:
            raise AssertionError("the two other windows did not both close:\n" +
                                 "\n".join(lines.lines))
        asked = [l for l in lines.lines if "must not be asked" in l]
        if asked:
            raise AssertionError("WindowCloseAll asked CancelClose:\n" + "\n".join(lines.lines))


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("window_events", lambda folder: window_events(args, folder)),
    ]))

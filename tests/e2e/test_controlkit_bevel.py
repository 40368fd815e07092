#!/usr/bin/env python3
"""End-to-end test of libQNControlKit's bevel button with the real pointer:
the "controlkit_bevel" application carries the real library as a 'QNPl'
resource and shows bevel buttons in a white window
(tests/apps/controlkit_bevel/controlkit_bevel.c).

A new button's caption is the default one, centred, CaptionAlign 3; a
push button fires Action on a click; a toggle (Bevel 7) inverts Value on
each click; a sticky one keeps Value true; a MouseDown that answers True
keeps the button up and its release fires MouseUp instead of Action;
choosing the third row of a menu sets MenuValue 2 and fires Action once,
and the process sleeps while the menu is open. A caption "&Open" looks
exactly like "Open". Screenshots are saved for people to look at.

    test_controlkit_bevel.py --emulator QEMU_OR_EMPTY --apprunner PATH
                             --imagelink PATH --object PATH --plugin PATH
"""
import os
import sys
import time

from e2e import (Runner, VirtualDisplay, driver_main, driver_parser, link_image, read_file,
                 screenshot, stop_if_running, visible_windows, wait_until, write_file, xdotool)
from test_controlkit_clicks import Output, click, pixels_until, pointer
from test_plugin_window import window_pixels

PLUGIN_NAME = b"libQNControlKit.so"
TITLE = "Control Kit Bevel"
WHITE = "FFFFFF"

PUSH, TOGGLE, STICKY, PLAIN = (60, 32), (60, 62), (60, 92), (60, 122)
HANDLED, MENU, DEFAULT = (160, 32), (160, 62), (160, 122)


def box(left, top):
    """The points of a button's inside (80 x 24 at left, top), off its frame."""
    return [(left + x, top + y) for x in range(3, 76) for y in range(3, 21)]


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def buttons(display, window, out, process, folder):
    out.wait_for(r"Default: caption Untitled align 3")
    # "&Open" shows as "Open": the toggle and the plain button look alike.
    toggle, plain = box(20, 50), box(20, 110)
    seen = pixels_until(display, window, toggle + plain,
                        lambda p: any(p[q] != p[toggle[0]] for q in toggle),
                        "the captions drawn")
    if [seen[p] for p in toggle] != [seen[p] for p in plain]:
        raise AssertionError("the caption &Open does not look like Open")
    screenshot(display, folder, "controlkit_bevel", window)

    # The default caption is centred: as much room on its left as on its right.
    inside = box(120, 110)
    seen = window_pixels(display, window, inside)
    columns = sorted({x for x, y in inside if int(seen[(x, y)][:2], 16) < 0x80})
    if not columns or abs((columns[0] - 120) - (200 - 1 - columns[-1])) > 2:
        raise AssertionError("the default caption lies in columns %r of 120..199" %
                             columns[:1] + columns[-1:])

    click(display, window, PUSH)
    out.wait_for(r"Push: Action value 0 menu 0")
    # A release on the right and bottom edges counts; one beyond them does not.
    # (The second press and release must leave the count at two.)
    for edge in ((100, 44), (103, 47)):
        pointer(display, window, PUSH)
        xdotool(display, "mousedown", 1)
        pointer(display, window, edge)
        xdotool(display, "mouseup", 1)
        # A click on the window: its line comes after any Action of the release.
        click(display, window, (110, 140))
        out.wait_for(r"window: MouseDown at 110,140")
        count = sum(1 for line in out.lines.lines if line.startswith("Push: Action"))
        if count != 2:
            raise AssertionError("a release at %r gave %d Actions" % (edge, count))
    for value in (1, 0, 1):
        click(display, window, TOGGLE)
        out.wait_for(r"Toggle: Action value %d menu 0" % value)
    for _ in range(2):
        click(display, window, STICKY)
        out.wait_for(r"Sticky: Action value 1 menu 0")

    # MouseDown answers True: no press, and MouseUp instead of Action.
    click(display, window, HANDLED)
    out.wait_for(r"Handled: MouseDown 40,12")
    out.wait_for(r"Handled: MouseUp 40,12")

    # The menu: opened, left open two seconds (the process asleep), then
    # the third row chosen with the keys.
    below = [(130, 80), (150, 85), (170, 90)]
    click(display, window, MENU)
    wait_until(lambda: any(c != WHITE for c in window_pixels(display, window, below).values()))
    screenshot(display, folder, "controlkit_bevel_menu", "root")
    start_cpu, start = cpu_seconds(process.pid), time.time()
    wait_until(lambda: time.time() - start >= 2, step=0.5)
    used = (cpu_seconds(process.pid) - start_cpu) / (time.time() - start)
    if used > 0.10:
        raise AssertionError("the open menu took %.0f %% of a core" % (used * 100))
    for key in ("Down", "Down", "Down", "Return"):
        xdotool(display, "key", key)
    out.wait_for(r"Menu: Action value 0 menu 2")
    if sum(1 for line in out.lines.lines if line.startswith("Menu: Action")) != 1:
        raise AssertionError("the menu fired Action more than once")
    # Dismissed, the menu leaves MenuValue as it is and fires nothing.
    click(display, window, MENU)
    wait_until(lambda: any(c != WHITE for c in window_pixels(display, window, below).values()))
    xdotool(display, "key", "Escape")
    click(display, window, PUSH)
    out.wait_for(r"Push: Action value 0 menu 0")
    if sum(1 for line in out.lines.lines if line.startswith("Menu: Action")) != 1:
        raise AssertionError("a dismissed menu fired Action")
    if any(line.startswith("Handled: Action") for line in out.lines.lines):
        raise AssertionError("the handled button fired Action")


def bevel(args, folder):
    name = "plugin.rsrc"
    write_file(os.path.join(folder, name),
               bytes([len(PLUGIN_NAME)]) + PLUGIN_NAME + read_file(args.plugin), 0o644)
    app = link_image(args, folder, options=["--rsrc", "QNPl:65535:" + name])
    with VirtualDisplay(window_manager=True) as display:
        process = Runner(args.emulator).start(app, folder, display=display)
        try:
            out = Output(process)
            out.wait_for("window: Open")
            windows = []
            if not wait_until(lambda: windows.extend(visible_windows(display, TITLE)) or windows):
                raise AssertionError("the window is not on the screen")
            window = windows[0]
            buttons(display, window, out, process, args.screenshots)
            click(display, window, (230, 140))
            out.wait_for(r"window: MouseDown at 230,140")
            out.wait_for("loop ended")
            status = process.wait(timeout=60)
            if status != 0:
                raise AssertionError("exit status %d" % status)
        finally:
            stop_if_running(process)


def cases(args):
    return [("bevel", lambda folder: bevel(args, folder))]


if __name__ == "__main__":
    parser = driver_parser(imagelink=True)
    parser.add_argument("--plugin", required=True)
    sys.exit(driver_main(cases, parser))

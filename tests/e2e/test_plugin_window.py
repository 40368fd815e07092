#!/usr/bin/env python3
"""End-to-end test of the plug-in services for drawing: the "plugin_window"
application carries the test plug-in and opens a window whose Paint hands
its Graphics object to the plug-in. Through the resolver the plug-in sets
and reads back a text style, reads the port's origin, fills a band with the
dialect's FillRect in the style's colour, and builds a picture from a
buffer of each of the four pixel layouts and draws it; the test probes those
pixels on a screenshot of the window. At Open the plug-in reports what the
runtime tells it of itself (version 2005.01, the project folder) and which
buffers give no picture. The window holds the plug-in's control PluginPad:
the plug-in reads its bounds, name and window, hides and shows it and
gets its Graphics object; the pad draws through its redraw slot (orange,
then purple once clicked: the click reaches its mouseDown slot through the
real pointer). A click in the window outside the pad closes it and ends
the run.

    test_plugin_window.py --emulator QEMU_OR_EMPTY --apprunner PATH
                          --imagelink PATH --object PATH --plugin PATH
"""
import os
import re
import subprocess
import sys

from e2e import (Runner, VirtualDisplay, driver_main, driver_parser, link_image, read_file,
                 screenshot, stop_if_running, visible_windows, wait_until, write_file, xdotool)
from test_windows import Lines, client_geometry

PLUGIN_NAME = b"libQN_testplugin.so"
TITLE = "Plug-in Pad"

QUERIES = """plugin: in runtime 1, version 2005.01
plugin: project folder given
plugin: type 5 gives null
plugin: width 0 gives null
plugin: a short row length gives null
plugin: a huge width x height gives null
plugin: a world gives null
plugin: mask before any is null
plugin: mask made on request yes, then found the same
plugin: locked 1: kind 6, 24 x 16, pixels given
pad: Pad at 20,100 to 80,140, in its window yes, parent none, widget given
pad: state changed 4
pad: state changed 4
pad: visible 0 after hiding, 1 after showing; enabled 1
pad: its Graphics given, text size 12
window: Open
""".splitlines()

PAINT = """plugin: picture of type 1 drawn
plugin: picture of type 2 drawn
plugin: picture of type 3 drawn
plugin: picture of type 4 drawn
plugin: style Sans 15 0x00C000 bold 1 italic 0 underline 1, origin 0,0
window: painted
""".splitlines()


def expected_pixels(pad):
    """Window points and their colours: the white back colour, the band,
    each picture's two halves (type t at x = 20 + 40 (t - 1), y = 60; its
    left half FF, shade, 00; its right half shade, 20, FF), and the pad
    (20,100 to 80,140) in its colour with the type 2 picture's right half
    in its corner."""
    points = {(10, 10): "FFFFFF", (25, 25): "00C000", (179, 39): "00C000", (181, 30): "FFFFFF",
              (20, 50): "FFFFFF", (50, 130): pad, (79, 139): pad, (20, 139): pad,
              (81, 130): "FFFFFF", (40, 101): "6020FF", (45, 120): pad}
    for t in range(1, 5):
        x, shade = 20 + 40 * (t - 1), 0x30 * t
        points[(x + 1, 61)] = "FF%02X00" % shade
        points[(x + 11, 75)] = "FF%02X00" % shade
        points[(x + 12, 61)] = "%02X20FF" % shade
        points[(x + 23, 75)] = "%02X20FF" % shade
        points[(x + 24, 61)] = "FFFFFF"
    return points


def window_pixels(display, window, points):
    """The colours (RRGGBB) of the window's content at the points, from one
    capture of the window."""
    _, _, width, height = client_geometry(display, window)
    raw = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                         env=dict(os.environ, **display.env()), stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE).stdout
    if len(raw) < width * height * 3:
        return {}
    return {p: raw[(p[1] * width + p[0]) * 3:(p[1] * width + p[0]) * 3 + 3].hex().upper()
            for p in points}


def expect_pixels(display, window, points, folder, name):
    """Waits until the window shows the colours at the points; saves a
    screenshot of it either way."""
    seen = {}
    wait_until(lambda: seen.update(window_pixels(display, window, points)) or seen == points)
    screenshot(display, folder, name, window)
    if seen != points:
        wrong = {p: (seen.get(p), c) for p, c in points.items() if seen.get(p) != c}
        raise AssertionError("the window shows (seen, wanted) %r" % wrong)


def draws_through_the_plugin(args, folder):
    name = "plugin.rsrc"
    write_file(os.path.join(folder, name),
               bytes([len(PLUGIN_NAME)]) + PLUGIN_NAME + read_file(args.plugin), 0o644)
    app = link_image(args, folder, options=["--rsrc", "QNPl:65535:" + name])
    with VirtualDisplay() as display:
        process = Runner(args.emulator).start(app, folder, display=display)
        try:
            lines = Lines(process)
            lines.wait_for("window: painted")
            for expected in QUERIES + PAINT:
                if expected not in lines.lines:
                    raise AssertionError("expected %r among:\n%s" % (expected, "\n".join(lines.lines)))
            windows = []
            if not wait_until(lambda: windows.extend(visible_windows(display, TITLE)) or windows):
                raise AssertionError("the window is not on the screen")
            window = windows[0]
            expect_pixels(display, window, expected_pixels("FF8000"), args.screenshots,
                          "plugin_window")
            # A click on the pad reaches its mouseDown slot (window
            # coordinates), which asks for tracking: mouseUp follows; the
            # pad redraws itself purple.
            xdotool(display, "mousemove", "--window", window, 50, 130)
            xdotool(display, "click", 1)
            lines.wait_for(r"pad: mouseDown at 50,130")
            lines.wait_for(r"pad: mouseUp, 1 click\(s\)")
            expect_pixels(display, window, expected_pixels("8000C0"), args.screenshots,
                          "plugin_window_clicked")
            if any(line.startswith("window: MouseDown") for line in lines.lines):
                raise AssertionError("the window saw the pad's click")
            # The wheel over the pad reaches its wheel slot (window
            # coordinates, three rows up) and not the window; beside it, the
            # window.
            xdotool(display, "click", 4)
            lines.wait_for(r"pad: wheel at 50,130 by -3")
            xdotool(display, "mousemove", "--window", window, 200, 100)
            xdotool(display, "click", 5)
            lines.wait_for(r"window: MouseWheel at 200,100 by 3")
            if any(line.startswith("window: MouseWheel at 50") for line in lines.lines):
                raise AssertionError("the window saw the wheel over the pad")
            # The window's click runs the menu-enabling pass, which the pad
            # hears.
            xdotool(display, "click", 1)
            lines.wait_for(r"window: MouseDown at 200,100")
            lines.wait_for(r"pad: enable menu items")
            lines.wait_for("loop ended")
            status = process.wait(timeout=60)
            if status != 0:
                raise AssertionError("exit status %d" % status)
        finally:
            stop_if_running(process)


def cases(args):
    return [("draws_through_the_plugin", lambda folder: draws_through_the_plugin(args, folder))]


if __name__ == "__main__":
    parser = driver_parser(imagelink=True)
    parser.add_argument("--plugin", required=True)
    sys.exit(driver_main(cases, parser))

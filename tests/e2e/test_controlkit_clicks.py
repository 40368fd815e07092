#!/usr/bin/env python3
"""End-to-end test of libQNControlKit's clicked controls with the real
pointer: the "controlkit_clicks" application carries the real library as a
'QNPl' resource and shows disclosure triangles and little arrows in a white
window (tests/apps/controlkit_clicks/controlkit_clicks.c).

Disclosure triangles: setting Value from code fires Action even when the
value stays; a click inside toggles Value and fires Action once, and the
triangle points down; a press inside drawn pressed, then a release outside,
changes nothing (the next Action is that of the next click); a disabled
triangle ignores clicks.

Little arrows: a press held on the up part fires Up at once, repeats it
from a quarter of a second on, stops when the pointer leaves the part and
resumes when it comes back; a press on the control beside or below the
arrows fires nothing.

Progress wheel: its eight dots turn through the eight frames, each frame
the same shades moved on by one dot (pixel probes until all eight are
seen); a hidden chasing arrows draws nothing. Screenshots are saved for people to look at.

    test_controlkit_clicks.py --emulator QEMU_OR_EMPTY --apprunner PATH
                              --imagelink PATH --object PATH --plugin PATH
"""
import os
import queue
import re
import sys

from e2e import (Lines, Runner, VirtualDisplay, driver_main, driver_parser, link_image, read_file,
                 screenshot, stop_if_running, visible_windows, wait_until, write_file, xdotool)
from test_plugin_window import window_pixels

PLUGIN_NAME = b"libQNControlKit.so"
TITLE = "Control Kit Clicks"
BLACK, WHITE = "000000", "FFFFFF"

# The first triangle at 20,20 (12 x 12). Closed, facing right: the corners
# 22,21 27,26 22,31, its left edge black, its inside the fill colour.
CLOSED_EDGE, CLOSED_INSIDE = (22, 26), (24, 26)
# Open: 20,24 30,24 25,29, its top edge black; above it white.
OPEN_EDGE, OPEN_INSIDE, ABOVE_OPEN = (25, 24), (25, 26), (25, 22)
# The same points on the open triangle at 60,20 and the disabled one at 40,20.
OPEN_TRIANGLE_EDGE, DISABLED_INSIDE = (65, 24), (44, 26)
# The arrows' up and down parts (at 20,50 and 20,62, 13 x 11 each), and the
# places of the control that they do not cover.
UP, DOWN = (26, 55), (26, 67)
UP_PROBE, DOWN_PROBE = (22, 52), (22, 64)
BESIDE, BELOW = (36, 55), (26, 76)


# The wheel at 100,20: each dot's centre, clockwise from the top, and the
# shades the dots take; in frame f, dot d has shade (f + 7 - d) mod 8.
WHEEL = [(100 + dx + 1, 20 + dy + 1) for dx, dy in
         ((6, 0), (10, 2), (12, 6), (10, 10), (6, 12), (2, 10), (0, 6), (2, 2))]
SHADES = ["64686A", "717577", "7D8183", "8A8E90", "979B9D", "A4A8AA", "B0B4B6", "BDC1C3"]
HIDDEN = [(100 + dx, 50 + dy) for dx in range(16) for dy in range(16)]
BAD_CAPTURES_IN_A_ROW = 3


class Output:
    """The application's lines, read as they come, so that events can be
    counted without waiting for a particular one."""

    def __init__(self, process):
        self.lines = Lines(process)
        self.taken = set()

    def drain(self):
        while True:
            try:
                line = self.lines.queue.get_nowait()
            except queue.Empty:
                return
            if line is not None:
                self.lines.lines.append(line)

    def count(self, text):
        self.drain()
        return sum(1 for line in self.lines.lines if line == text)

    def wait_for(self, pattern):
        """Waits for a line matching pattern that no earlier wait took."""
        self.drain()
        for i, line in enumerate(self.lines.lines):
            match = re.fullmatch(pattern, line)
            if match and i not in self.taken:
                self.taken.add(i)
                return match
        match = self.lines.wait_for(pattern)
        self.taken.add(len(self.lines.lines) - 1)
        return match

    def wait_count(self, text, count):
        if not wait_until(lambda: self.count(text) >= count, step=0.02):
            raise AssertionError("fewer than %d lines %r:\n%s" %
                                 (count, text, "\n".join(self.lines.lines)))


def pixels_until(display, window, points, condition, what):
    seen = []
    if not wait_until(lambda: seen.append(window_pixels(display, window, points)) or
                      (seen[-1] and condition(seen[-1]))):
        raise AssertionError("%s: the window shows %r" % (what, seen[-1] if seen else None))
    return seen[-1]


def pointer(display, window, point):
    xdotool(display, "mousemove", "--window", window, point[0], point[1])


def click(display, window, point):
    pointer(display, window, point)
    xdotool(display, "click", 1)


def triangles(display, window, out, folder):
    # At Open the open triangle was set to the value it had: one Action for
    # that, after the one of its setting in CreateControls.
    if out.count("OpenTriangle: Action value 1") != 2:
        raise AssertionError("setting Value did not fire Action twice:\n" +
                             "\n".join(out.lines.lines))
    points = [CLOSED_EDGE, CLOSED_INSIDE, OPEN_EDGE, OPEN_INSIDE, ABOVE_OPEN, OPEN_TRIANGLE_EDGE,
              DISABLED_INSIDE]
    closed = pixels_until(display, window, points,
                          lambda p: p[CLOSED_EDGE] == BLACK and p[OPEN_TRIANGLE_EDGE] == BLACK,
                          "a closed and an open triangle")
    normal, disabled = closed[CLOSED_INSIDE], closed[DISABLED_INSIDE]
    if len({normal, disabled, BLACK, WHITE}) != 4:
        raise AssertionError("the insides %s (enabled) and %s (disabled) are not two colours "
                             "of their own" % (normal, disabled))
    screenshot(display, folder, "controlkit_clicks_closed", window)

    # Pressed inside: drawn in another colour; released outside: as before.
    pointer(display, window, CLOSED_INSIDE)
    xdotool(display, "mousedown", 1)
    pressed = pixels_until(display, window, points,
                           lambda p: p[CLOSED_INSIDE] not in (normal, WHITE, BLACK),
                           "the triangle drawn pressed")[CLOSED_INSIDE]
    screenshot(display, folder, "controlkit_clicks_pressed", window)
    pointer(display, window, (100, 80))
    pixels_until(display, window, points, lambda p: p[CLOSED_INSIDE] == normal,
                 "the triangle drawn unpressed off it (was %s)" % pressed)
    xdotool(display, "mouseup", 1)

    # The disabled one ignores a click; then a click on the first one opens
    # it, and its Action is the only one since.
    click(display, window, DISABLED_INSIDE)
    click(display, window, CLOSED_INSIDE)
    out.wait_for(r"Triangle: Action value 1")
    actions = [line for line in out.lines.lines if "Triangle: Action" in line]
    expected = ["OpenTriangle: Action value 1"] * 2 + ["Triangle: Action value 1"]
    if actions != expected or any(line.startswith("window:") and "MouseDown" in line
                                  for line in out.lines.lines):
        raise AssertionError("the clicks gave:\n" + "\n".join(out.lines.lines))
    pixels_until(display, window, points,
                 lambda p: p[OPEN_EDGE] == BLACK and p[ABOVE_OPEN] == WHITE
                 and p[OPEN_INSIDE] == normal, "the triangle open")
    screenshot(display, folder, "controlkit_clicks_open", window)
    click(display, window, OPEN_INSIDE)
    out.wait_for(r"Triangle: Action value 0")
    pixels_until(display, window, points, lambda p: p[CLOSED_EDGE] == BLACK,
                 "the triangle closed again")
    if out.count("Triangle: Action value 0") != 1:
        raise AssertionError("a click fired Action more than once")


def arrows(display, window, out, folder):
    # Beside and below the arrows, inside the control: nothing.
    for point in (BESIDE, BELOW):
        click(display, window, point)
    # A press held on the up part: Up at once, repeated after about 16 ticks.
    pointer(display, window, UP)
    xdotool(display, "mousedown", 1)
    # Measured on the application's own clock: a line read late here would
    # shorten the gap seen.
    def up_times():
        out.drain()
        return [int(m.group(1)) for m in
                (re.fullmatch(r"Arrows: Up at (\d+) ms", line) for line in out.lines.lines) if m]
    if not wait_until(lambda: len(up_times()) >= 2, step=0.02):
        raise AssertionError("no repeat:\n" + "\n".join(out.lines.lines))
    times = up_times()
    delay = ((times[1] - times[0]) % 100000000) / 1000.0  # the clock wraps every 100,000 s
    if delay < 0.2:
        raise AssertionError("the first repeat came after %.3f s" % delay)
    out.wait_count("Arrows: Up", 6)
    if out.count("Arrows: Down"):
        raise AssertionError("a press on the up part fired Down")
    held = pixels_until(display, window, [UP_PROBE, DOWN_PROBE], lambda p: True, "the arrows")
    screenshot(display, folder, "controlkit_clicks_up_held", window)
    # Off the part: drawn unpressed, and the repeat stops.
    pointer(display, window, DOWN)
    pixels_until(display, window, [UP_PROBE, DOWN_PROBE],
                 lambda p: p[UP_PROBE] != held[UP_PROBE], "the up part drawn unpressed")
    stopped = out.count("Arrows: Up")
    # Back on it: it resumes.
    pointer(display, window, UP)
    out.wait_count("Arrows: Up", stopped + 3)
    pointer(display, window, DOWN)
    pixels_until(display, window, [UP_PROBE, DOWN_PROBE],
                 lambda p: p[UP_PROBE] != held[UP_PROBE], "the up part drawn unpressed again")
    stopped = out.count("Arrows: Up")
    xdotool(display, "mouseup", 1)
    # A click on the down part fires Down once; no Up came since the pointer left.
    click(display, window, DOWN)
    out.wait_count("Arrows: Down", 1)
    if out.count("Arrows: Up") != stopped:
        raise AssertionError("Up repeated off the part:\n" + "\n".join(out.lines.lines))
    if any(line.startswith("window: MouseDown at %d,%d" % p) for p in (UP, DOWN)
           for line in out.lines.lines):
        raise AssertionError("the window saw a click on the arrows")


def frame_of(pixels):
    """The frame the wheel shows, or None when it shows no frame."""
    for frame in range(8):
        if all(pixels[dot] == SHADES[(frame + 7 - d) % 8] for d, dot in enumerate(WHEEL)):
            return frame
    return None


# How many clean captures may pass before a frame the wheel never showed
# counts as missing: each capture catches the turning wheel at one frame of
# eight, so that a frame it does show is missed that often with a chance of
# about 8 * (7/8) ** 120, once in a million. A loaded machine captures
# slowly: the count, not the time, says when to stop looking.
CLEAN_CAPTURES = 120


def wheel(display, window, folder):
    # A capture is not atomic against the wheel's drawing, and on a busy
    # machine one can catch the window half painted: a fault is what several
    # captures in a row show, since a wrong drawing is repeated every frame.
    frames, wrong, bad_run, clean = set(), [], [], [0]

    def look():
        pixels = window_pixels(display, window, WHEEL + HIDDEN)
        if not pixels:
            return False
        frame = frame_of(pixels)
        bad = ([[pixels[dot] for dot in WHEEL]] if frame is None else []) + \
            [p for p in HIDDEN if pixels[p] != WHITE]
        if not bad:
            frames.add(frame)
            del bad_run[:]
            clean[0] += 1
            return len(frames) == 8 or clean[0] >= CLEAN_CAPTURES
        bad_run.append(bad)
        if len(bad_run) >= BAD_CAPTURES_IN_A_ROW:
            wrong.extend(x for capture in bad_run for x in capture)
        return bool(wrong)

    # The time limit only ends a wheel that stopped being drawn at all.
    wait_until(look, timeout=480, step=0.02)
    screenshot(display, folder, "controlkit_clicks_wheel", window)
    if wrong or len(frames) != 8:
        raise AssertionError("the wheel showed frames %r in %d clean captures; wrong: %r"
                             % (sorted(frames, key=str), clean[0], wrong[:5]))


def clicks(args, folder):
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
            wheel(display, window, args.screenshots)
            triangles(display, window, out, args.screenshots)
            arrows(display, window, out, args.screenshots)
            click(display, window, (140, 90))
            out.wait_for(r"window: MouseDown at 140,90")
            out.wait_for("loop ended")
            status = process.wait(timeout=60)
            if status != 0:
                raise AssertionError("exit status %d" % status)
        finally:
            stop_if_running(process)


def cases(args):
    return [("clicks", lambda folder: clicks(args, folder))]


if __name__ == "__main__":
    parser = driver_parser(imagelink=True)
    parser.add_argument("--plugin", required=True)
    sys.exit(driver_main(cases, parser))

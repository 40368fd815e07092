#!/usr/bin/env python3
"""End-to-end test of libQNControlKit's simple controls: the
"controlkit_window" application carries the real library as a 'QNPl'
resource and shows image wells, placards, popup arrows and separators in a
white window (tests/apps/controlkit_window/controlkit_window.c). The test probes the window's
pixels: a picture larger than its well drawn from the inner top left corner
(its red corner shows there), a smaller one centred, the well's sunken
frame; a raised, a pressed and a disabled placard (the disabled one flat,
without highlight or shadow); a small popup arrow facing left (the
triangle 2,0 0,2 2,4), and a disabled one facing down in the style's insensitive
colour; a square separator drawn vertical and a wide one horizontal. Then
the real pointer clicks a well and a placard, whose MouseDown and MouseUp
reach the application relative to the control, and a click beside the
controls closes the window. Screenshots are saved for people to look at.
At Open the application draws the window into two pictures, at 0,0 and
moved by 20,10 (Window.DrawInto), and prints their pixels: the controls'
drawing into a Graphics object must show the same, where the window's own
drawing lies. A well too small for any inside, drawn last, paints nothing
of the rest (GDK takes a negative size for the whole drawable).

    test_controlkit.py --emulator QEMU_OR_EMPTY --apprunner PATH
                       --imagelink PATH --object PATH --plugin PATH
"""
import os
import sys

from e2e import (Lines, Runner, VirtualDisplay, driver_main, driver_parser, link_image, read_file,
                 screenshot, stop_if_running, visible_windows, wait_until, write_file, xdotool)
from test_plugin_window import window_pixels

PLUGIN_NAME = b"libQNControlKit.so"
TITLE = "Control Kit"

BLACK, WHITE, RED, BLUE, GREEN = "000000", "FFFFFF", "FF0000", "0000FF", "00C000"
LIGHT_GREY, MID_GREY = "CECECE", "8F8F8F"  # 52942 and 36751 of 65535

# Exact colours, in window coordinates (see the application for the layout).
EXACT = {
    # The large picture (60 x 60 in a 40 x 40 well at 20,20) from the inner
    # top left corner 22,22: its 10 x 10 red corner, then blue.
    (22, 22): RED, (31, 31): RED, (32, 32): BLUE, (57, 57): BLUE, (57, 23): BLUE,
    # The well's frame: grey top and left, white right and bottom, black within.
    (20, 30): MID_GREY, (30, 20): MID_GREY, (59, 30): WHITE, (30, 59): WHITE,
    (21, 30): BLACK, (30, 21): BLACK, (58, 30): BLACK, (30, 58): BLACK,
    # The large picture stays inside its well.
    (62, 30): WHITE, (40, 62): WHITE, (70, 70): WHITE,
    # The small picture (10 x 10 in the well at 80,20) centred: 95..104, 35..44.
    (95, 35): GREEN, (104, 44): GREEN, (94, 40): WHITE, (105, 40): WHITE,
    (100, 34): WHITE, (100, 45): WHITE,
    # The empty well at 140,20 is white inside, up to its frame.
    (160, 40): WHITE, (142, 22): WHITE, (177, 40): WHITE, (160, 57): WHITE, (177, 57): WHITE,
    (141, 40): BLACK, (178, 40): BLACK,
    # The raised placard at 20,80 (40 x 30): black outline, white highlight
    # top and left, light grey shadow right and bottom.
    (20, 95): BLACK, (59, 95): BLACK, (40, 80): BLACK, (40, 109): BLACK,
    (21, 95): WHITE, (40, 81): WHITE, (58, 95): LIGHT_GREY, (40, 108): LIGHT_GREY,
    # The pressed one at 80,80: the two swapped.
    (81, 95): LIGHT_GREY, (100, 81): LIGHT_GREY, (118, 95): WHITE, (100, 108): WHITE,
    (80, 95): BLACK,
    # The disabled one at 140,80 keeps its outline.
    (140, 95): BLACK, (179, 95): BLACK,
    # The small arrow facing left at 20,130: the triangle 2,0 0,2 2,4 filled
    # as X fills it (pixel centres inside, its right edge left out).
    (21, 131): BLACK, (21, 132): BLACK, (21, 133): BLACK, (20, 132): BLACK,
    # The square separator at 80,130 (20 x 20): vertical, at x 90.
    (90, 131): MID_GREY, (90, 148): MID_GREY, (91, 131): WHITE, (91, 148): WHITE,
    # The wide one at 120,130 (64 x 4): horizontal, at y 132.
    (121, 132): MID_GREY, (182, 132): MID_GREY, (121, 133): WHITE, (182, 133): WHITE,
    # The 3 x 3 well at 4,4 is all frame, and paints nothing else.
    (4, 5): MID_GREY, (5, 4): MID_GREY, (6, 6): WHITE,
}
# Points of the arrows and separators that nothing draws on.
UNDRAWN = [(20, 130), (21, 130), (20, 131), (20, 133), (22, 132), (21, 134), (89, 140), (92, 140),
           (150, 131), (150, 134), (44, 135)]
# The disabled placard's inside, its highlight and shadow places, and the
# disabled arrow's triangle (40,130, facing down: 0,0 8,0 4,4): one colour.
INSENSITIVE = [(160, 95), (141, 95), (160, 81), (178, 95), (160, 108), (44, 130), (44, 132)]


def problems(pixels):
    """What the window shows wrongly; empty when all is as it should be."""
    if not pixels:
        return ["no pixels"]
    found = ["%r is %s, not %s" % (p, pixels[p], c) for p, c in sorted(EXACT.items())
             if pixels[p] != c]
    fixed = set(EXACT.values())
    normal, active, insensitive = pixels[(40, 95)], pixels[(100, 95)], pixels[(160, 95)]
    for name, colour in (("raised", normal), ("pressed", active), ("disabled", insensitive)):
        if colour in fixed:
            found.append("the %s placard's inside is %s, a colour of its frame" % (name, colour))
    if len({normal, active, insensitive}) != 3:
        found.append("the placards' insides %s, %s, %s are not three colours" %
                     (normal, active, insensitive))
    found += ["%r is %s, not the disabled colour %s" % (p, pixels[p], insensitive)
              for p in INSENSITIVE if pixels[p] != insensitive]
    found += ["%r is drawn (%s)" % (p, pixels[p]) for p in UNDRAWN
              if pixels[p] in (BLACK, MID_GREY, insensitive)]
    return found


def picture_pixels(lines, name):
    """The pixels the application printed of one picture, by point."""
    pixels = {}
    prefix = "picture %s row " % name
    for line in lines:
        if line.startswith(prefix):
            row, colours = line[len(prefix):].split(": ")
            for x in range(len(colours) // 6):
                pixels[(x, int(row))] = colours[6 * x:6 * x + 6]
    return pixels


def draws_and_reports(args, folder):
    name = "plugin.rsrc"
    write_file(os.path.join(folder, name),
               bytes([len(PLUGIN_NAME)]) + PLUGIN_NAME + read_file(args.plugin), 0o644)
    app = link_image(args, folder, options=["--rsrc", "QNPl:65535:" + name])
    points = list(EXACT) + UNDRAWN + INSENSITIVE + [(40, 95), (100, 95)]
    with VirtualDisplay() as display:
        process = Runner(args.emulator).start(app, folder, display=display)
        try:
            lines = Lines(process)
            lines.wait_for("window: Open")
            for name in ("at 0,0", "at 20,10"):
                wrong = problems(picture_pixels(lines.lines, name))
                if wrong:
                    raise AssertionError("the picture drawn %s shows:\n%s" %
                                         (name, "\n".join(wrong)))
            windows = []
            if not wait_until(lambda: windows.extend(visible_windows(display, TITLE)) or windows):
                raise AssertionError("the window is not on the screen")
            window = windows[0]
            seen = []
            wait_until(lambda: not seen.append(problems(window_pixels(display, window, points)))
                       and not seen[-1])
            screenshot(display, args.screenshots, "controlkit_window", window)
            if seen[-1]:
                raise AssertionError("the window shows:\n" + "\n".join(seen[-1]))
            # The wells and the first placard hand their clicks to the
            # application relative to their top left corners; a MouseDown
            # that answers True gets the MouseUp.
            for x, y, expected in ((30, 25, "BigWell: %s 10,5"), (45, 100, "Placard: %s 25,20")):
                xdotool(display, "mousemove", "--window", window, x, y)
                xdotool(display, "click", 1)
                lines.wait_for(expected % "MouseDown")
                lines.wait_for(expected % "MouseUp")
            if any(line.startswith("window: MouseDown") for line in lines.lines):
                raise AssertionError("the window saw a control's click")
            xdotool(display, "mousemove", "--window", window, 220, 170)
            xdotool(display, "click", 1)
            lines.wait_for(r"window: MouseDown at 220,170")
            lines.wait_for("loop ended")
            status = process.wait(timeout=60)
            if status != 0:
                raise AssertionError("exit status %d" % status)
        finally:
            stop_if_running(process)


def cases(args):
    return [("draws_and_reports", lambda folder: draws_and_reports(args, folder))]


if __name__ == "__main__":
    parser = driver_parser(imagelink=True)
    parser.add_argument("--plugin", required=True)
    sys.exit(driver_main(cases, parser))

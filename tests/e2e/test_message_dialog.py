#!/usr/bin/env python3
"""End-to-end test of MsgBox and MessageDialog (tests/apps/message_dialogs/message_dialogs.c)
on a virtual display with a window manager, answered with the real
keyboard:

- MsgBox(text, 4 + &h100) shows Yes and No, No the default, and Return
  answers 7; the button set 2 with the default 0, &h100 and &h200 answers
  Return with Abort 3, Retry 4 and Ignore 5;
- buttons are max(69, caption width + 28) wide, 29 high, their top 41
  pixels above the bottom, centred in a row (action, alternate, cancel);
- a MessageDialog's empty captions read back "OK", "Cancel" and
  "Alternate Action" after ShowModal; closing its window answers the cancel
  button; Icon = 5 is refused with its message;
- a MsgBox of 2,048 lines stays within the screen, its button reachable;
- SelectColor answered with Escape answers False and keeps the colour.
A screenshot of the first dialog is saved for people to look at.

    test_message_dialog.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER --screenshots DIR
"""
import os
import re
import select
import sys
import time

from e2e import (Runner, VirtualDisplay, driver_main, press_key_in, screenshot, stop_if_running,
                 visible_windows, wait_until, xdotool)

DIALOG = re.compile(r"dialog (.*): (\d+)x(\d+)((?: \[[^\]]*\])*)$")
BUTTON = re.compile(r"\[(.*?) (-?\d+),(-?\d+) (\d+)x(\d+)( default)?\]")


class Reader:
    """Lines of the application's output as they come (read from the pipe
    itself, so that select never misses a line already buffered)."""

    def __init__(self, process):
        self.process, self.lines, self.pending = process, [], b""

    def line(self, timeout=60):
        deadline = time.time() + timeout
        fd = self.process.stdout.fileno()
        while b"\n" not in self.pending:
            left = deadline - time.time()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise AssertionError("no output; so far:\n" + "".join(self.lines))
            data = os.read(fd, 4096)
            if not data:
                raise AssertionError("the application ended:\n" + "".join(self.lines))
            self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        self.lines.append(line.decode("utf-8") + "\n")
        return line.decode("utf-8")


def parse_dialog(line):
    match = DIALOG.match(line)
    assert match, line
    buttons = [(m[0], int(m[1]), int(m[2]), int(m[3]), int(m[4]), bool(m[5]))
               for m in BUTTON.findall(match.group(4))]
    return match.group(1), int(match.group(2)), int(match.group(3)), buttons


def check_geometry(width, height, buttons):
    row_left = min(b[1] for b in buttons)
    row_right = max(b[1] + b[3] for b in buttons)
    for caption, x, y, w, h, _ in buttons:
        assert h == 29, (caption, h)
        assert y == height - 41, (caption, y, height)
        assert w >= 69, (caption, w)
    # One row, 8 pixels apart, centred.
    gaps = sum(b[3] for b in buttons) + 8 * (len(buttons) - 1)
    assert row_right - row_left == gaps, buttons
    assert abs(row_left - (width // 2 - gaps // 2)) <= 1, (width, row_left, gaps)


def answer_dialog(display, title, key, shot=None):
    """Waits until the dialog titled title is on the screen, saves it as the
    screenshot shot when given, gives it the keyboard and presses the key in
    it."""
    windows = []
    assert wait_until(lambda: windows.extend(visible_windows(display, "^%s$" % re.escape(title)))
                      or windows, timeout=60), "no dialog %r on the screen" % title
    if shot:
        screenshot(display, shot[0], shot[1])
    assert press_key_in(display, windows[-1], key), "the key %s was not pressed" % key


def dialogs(args, folder):
    with VirtualDisplay(window_manager=True) as display:
        process = Runner(args.emulator).start(os.path.join(args.apps, "message_dialogs"),
                                              cwd=folder, display=display)
        reader = Reader(process)
        try:
            title, width, height, buttons = parse_dialog(reader.line())
            assert title == "Yes No", title
            assert [(b[0], b[5]) for b in buttons] == [("Yes", False), ("No", True)], buttons
            check_geometry(width, height, buttons)
            answer_dialog(display, title, "Return", (args.screenshots, "msgbox_yes_no"))
            assert reader.line() == "yes/no answered 7"

            for default, answer in (("Abort", 3), ("Retry", 4), ("Ignore", 5)):
                title, width, height, buttons = parse_dialog(reader.line())
                # Action Retry, alternate Ignore, cancel Abort.
                assert [b[0] for b in buttons] == ["Retry", "Ignore", "Abort"], buttons
                assert [b[0] for b in buttons if b[5]] == [default], buttons
                check_geometry(width, height, buttons)
                answer_dialog(display, title, "Return",
                              (args.screenshots, "msgbox_abort_retry_ignore")
                              if default == "Abort" else None)
                assert reader.line() == "abort/retry/ignore answered %d" % answer

            # 2,048 lines of text: the dialog and its button stay on the
            # 1280x1024 screen (it grew to 25,606 pixels, its top far above
            # the screen).
            title, width, height, buttons = parse_dialog(reader.line())
            assert title == "Tall" and [b[0] for b in buttons] == ["OK"], (title, buttons)
            assert height <= 1024, height
            assert buttons[0][2] + buttons[0][4] <= height, buttons
            windows = visible_windows(display, "^Tall$")
            assert windows, "no Tall dialog on the screen"
            place = dict(line.strip().split(": ", 1) for line in xdotool(
                display, "getwindowgeometry", windows[-1]).stdout.splitlines()[1:])
            x, y = (int(v) for v in place["Position"].split()[0].split(","))
            w, h = (int(v) for v in place["Geometry"].split("x"))
            assert 0 <= y and y + h <= 1024, place
            answer_dialog(display, title, "Return", (args.screenshots, "msgbox_tall"))
            assert reader.line() == "tall answered 1"

            assert reader.line() == ("icon 5: OutOfBoundsException: The integer value 5 is not "
                                     "in the range of enumerated icons for the MessageDialog "
                                     "class."), reader.lines[-1]
            assert reader.line() == "captions before [] [] []"
            title, width, height, buttons = parse_dialog(reader.line())
            assert [(b[0], b[5]) for b in buttons] == [
                ("OK", True), ("Alternate Action", False), ("Cancel", False)], buttons
            check_geometry(width, height, buttons)
            assert buttons[1][3] > 69, "a long caption widens its button"
            assert buttons[0][3] == 69, "a short caption keeps 69 pixels: %r" % (buttons,)
            # The window manager's close.
            answer_dialog(display, title, "alt+F4",
                          (args.screenshots, "message_dialog_three_buttons"))
            assert reader.line() == "closed: cancel button"
            assert reader.line() == "captions after [OK] [Cancel] [Alternate Action]"
            # The colour dialog, answered by Escape: False, the colour kept.
            answer_dialog(display, "Pick a colour", "Escape", (args.screenshots, "select_color"))
            assert reader.line() == "select color answered 0, colour 123456"
            assert reader.line() == "done"
            assert process.wait(timeout=60) == 0
        finally:
            stop_if_running(process)


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [("dialogs", lambda folder: dialogs(args, folder))]))

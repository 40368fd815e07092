#!/usr/bin/env python3
"""End-to-end test of menus (tests/apps/menus.c) on a virtual display with
a window manager: one menu bar installed in two windows, as GTK holds it
(a GtkMenuBar, "_" mnemonics, a GtkSeparatorMenuItem for "-", the
accelerator Control+Shift+Mod1 S for "shift-option-S", the disabled item
insensitive); the shortcut typed in each window reaches that window's menu
handler only; the disabled item answers neither its shortcut nor a click;
real clicks on the File title and Save run Save's handler; the Quit item,
which has no handler, ends the application. A screenshot with the menu
open is saved for people to look at.

    test_menus.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys
import time

from e2e import (Lines, Runner, VirtualDisplay, driver_main, screenshot, stop_if_running,
                 visible_windows, wait_until, xdotool)

# GDK's Shift, Control and Mod1 bits.
SHIFT_CONTROL_MOD1 = 1 | 4 | 8
STRUCTURE = [
    "bar: GtkMenuBar",
    'title: GtkMenuItem "_File"',
    'item: GtkMenuItem "_Save" sensitive 1 accel mods %d key s' % SHIFT_CONTROL_MOD1,
    'item: GtkSeparatorMenuItem "" sensitive 1',
    'item: GtkMenuItem "_Disabled" sensitive 0 accel mods 4 key d',
    'item: GtkMenuItem "_Quit" sensitive 1',
]


def window_of(display, title):
    windows = []
    if not wait_until(lambda: windows.extend(visible_windows(display, title)) or windows):
        raise AssertionError("no window %r on the screen" % title)
    return windows[0]


def quiet(lines, seconds, what):
    """Nothing but the watcher's lines may come for a while."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            line = lines.queue.get(timeout=0.1)
        except Exception:
            continue
        if line is None:
            raise AssertionError("the program ended " + what)
        lines.lines.append(line)
        if not line.startswith("menu "):
            raise AssertionError("%s, yet: %r" % (what, line))


def click(display, x, y):
    xdotool(display, "mousemove", "--sync", x, y)
    time.sleep(0.2)
    xdotool(display, "click", 1)


def open_file_menu(display, lines, title_at):
    click(display, *title_at)
    match = lines.wait_for(r"menu open: (.*)")
    return [tuple(int(v) for v in p.split(",")) for p in match.group(1).split()]


def menus(args, folder):
    program = os.path.join(args.apps, "menus")
    with VirtualDisplay(window_manager=True) as display:
        process = Runner(args.emulator).start(program, folder, display=display)
        try:
            lines = Lines(process)
            for expected in STRUCTURE:
                line = lines.wait_for(r".*").group(0)
                if line != expected:
                    raise AssertionError("expected %r, got %r" % (expected, line))
            title_at = tuple(int(v) for v in lines.wait_for(r"File title at (\d+),(\d+)").groups())
            lines.wait_for("ready")
            main, other = window_of(display, "Menu Main"), window_of(display, "Menu Other")

            # The shortcut reaches the handler of the window that has the
            # keyboard, through the bar attached to it.
            for window, who in [(other, "other"), (main, "main")]:
                xdotool(display, "windowactivate", "--sync", window)
                time.sleep(0.3)
                xdotool(display, "key", "ctrl+shift+alt+s")
                line = lines.wait_for(r"(main|other): FileSave").group(0)
                if line != who + ": FileSave":
                    raise AssertionError("the shortcut typed in %s reached %r" % (who, line))
            # The disabled item answers its shortcut no more than a click.
            xdotool(display, "key", "ctrl+d")
            quiet(lines, 1.0, "the disabled item's shortcut did something")

            # Real clicks: the title, then Save.
            items = open_file_menu(display, lines, title_at)
            if len(items) != 4:
                raise AssertionError("the menu shows %d items" % len(items))
            time.sleep(0.3)
            screenshot(display, args.screenshots, "menus_file_open")
            click(display, *items[0])
            lines.wait_for("main: FileSave")
            lines.wait_for("menu closed")
            # A click on the disabled item runs nothing.
            items = open_file_menu(display, lines, title_at)
            click(display, *items[2])
            quiet(lines, 1.0, "a click on the disabled item did something")
            xdotool(display, "key", "Escape")
            lines.wait_for("menu closed")
            # Quit has no handler of its own: the application quits.
            items = open_file_menu(display, lines, title_at)
            click(display, *items[3])
            lines.wait_for("loop ended")
            status = process.wait(timeout=60)
        finally:
            stop_if_running(process)
    if status != 0:
        raise AssertionError("ended with status %s" % status)
    ran = [l for l in lines.lines if "must not" in l]
    if ran:
        raise AssertionError("\n".join(lines.lines))


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [("menus", lambda folder: menus(args, folder))]))

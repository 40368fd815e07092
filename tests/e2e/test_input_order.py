#!/usr/bin/env python3
"""The order of the tests' own input where a window manager runs: the
manager takes every press on a window first (to give it the focus) and
holds the pointer until it has handled it, while keys go straight on. A
key the tests send after a click must still reach the program after the
click, however slow the manager is: xdotool() returns from a press only
once the manager has let it through.

The program is xev (which prints the events it gets, in order), the slow
manager an openbox stopped while the click and the key are sent.

    test_input_order.py [--emulator ...] --apprunner PATH [CASE...]
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading

from e2e import (VirtualDisplay, driver_main, need, stop_if_running, visible_windows, wait_until,
                 xdotool)

EVENTS = re.compile(r"^(ButtonPress|ButtonRelease|KeyPress|KeyRelease) event", re.M)


def key_after_click_waits_for_the_manager(args, folder):
    need("xev")
    with VirtualDisplay(window_manager=True) as display, \
            tempfile.TemporaryFile() as log:
        xev = subprocess.Popen(["xev", "-name", "Order", "-event", "button", "-event", "keyboard"],
                               env=dict(os.environ, **display.env()), stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.DEVNULL)
        manager = display.processes[-1]
        sender = None
        try:
            if not wait_until(lambda: visible_windows(display, "^Order$")):
                raise AssertionError("xev's window did not show")
            window = visible_windows(display, "^Order$")[0]
            xdotool(display, "windowactivate", "--sync", window)
            xdotool(display, "mousemove", "--window", window, "--sync", 40, 40)
            display.window_manager_caught_up()

            def seen():
                log.seek(0)
                return EVENTS.findall(log.read().decode("latin-1"))

            # The harness tells when it waits for the manager; a harness
            # that sent the key without waiting shows it in xev's log.
            waiting = threading.Event()
            caught_up = display.window_manager_caught_up

            def waits(*arguments):
                waiting.set()
                return caught_up(*arguments)
            display.window_manager_caught_up = waits

            def user():
                xdotool(display, "click", 1)
                xdotool(display, "key", "x", "getdisplaygeometry")
            manager.send_signal(signal.SIGSTOP)
            try:
                sender = threading.Thread(target=user, daemon=True)
                sender.start()
                if not wait_until(lambda: waiting.is_set() or "KeyPress" in seen()):
                    raise AssertionError("neither a key nor a wait for the manager came")
            finally:
                manager.send_signal(signal.SIGCONT)
            sender.join(120)
            if sender.is_alive():
                raise AssertionError("the click and the key were not sent")
            expected = ["ButtonPress", "ButtonRelease", "KeyPress", "KeyRelease"]
            if not wait_until(lambda: len(seen()) >= 4):
                raise AssertionError("xev saw only %s" % seen())
            if seen() != expected:
                raise AssertionError("xev saw %s, expected %s" % (seen(), expected))
        finally:
            stop_if_running(xev)


CASES = [key_after_click_waits_for_the_manager]

if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        (case.__name__, lambda folder, case=case: case(args, folder)) for case in CASES]))

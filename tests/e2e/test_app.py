#!/usr/bin/env python3
"""End-to-end test of the application's life: an application image whose
Application subclass handles Open, NewDocument, OpenDocument and Close is
started without arguments, with document paths, without an OpenDocument
handler, with a pollable object and DoEvents, with an unhandled exception
(whose dialog is left as a screenshot in the screenshots folder), and
without a display. Each run but the last has a virtual display of its own.

    test_app.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                [--screenshots FOLDER] [CASE...]
"""
import os
import subprocess
import sys
import time

from e2e import (Result, Runner, VirtualDisplay, driver_main, expect_end, press_key_in, screenshot,
                 stop_if_running, visible_windows)

UNHANDLED = "An exception of class NilObjectException was not handled.  The application must shut down."


def expect_stdout(result, expected):
    if result.stdout != expected:
        raise AssertionError("unexpected output, expected\n%s\n%s" % (expected, result.describe()))


def run_on_display(args, folder, env=None, arguments=(), timeout=120):
    """Runs app_events to its end on a virtual display of its own."""
    with VirtualDisplay() as display:
        return Runner(args.emulator).run(os.path.join(args.apps, "app_events"), cwd=folder,
                                         env=env, args=arguments, timeout=timeout,
                                         display=display)


def no_arguments(args, folder):
    # Open, then NewDocument; no window is open, so the loop quits by itself
    # and Close is sent.
    result = run_on_display(args, folder)
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nNewDocument\nClose\n")


def documents(args, folder):
    # One OpenDocument per argument, in order, with the absolute path (a
    # relative one taken against the working directory; a folder's ends
    # with "/"); no NewDocument.
    with open(os.path.join(folder, "letter.txt"), "w") as f:
        f.write("x")
    os.mkdir(os.path.join(folder, "drafts"))
    real = os.path.realpath(folder)
    result = run_on_display(args, real, arguments=["letter.txt", os.path.join(real, "drafts")])
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nOpenDocument %s/letter.txt\nOpenDocument %s/drafts/\nClose\n"
                  % (real, real))


def documents_without_handler(args, folder):
    # Arguments but no OpenDocument handler: neither OpenDocument nor
    # NewDocument is sent.
    result = run_on_display(args, folder, env={"APP_NO_OPENDOC": "1"},
                            arguments=["one.txt", "two.txt"])
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nClose\n")


def pollable_and_do_events(args, folder):
    # Open turns AutoQuit off, adds a pollable object and runs DoEvents once
    # (one poll). The loop then keeps polling although no event arrives;
    # the third poll removes the object and turns AutoQuit on again, and
    # the loop quits. A new Application has AutoQuit on and, without a
    # version record, MajorVersion -1.
    result = run_on_display(args, folder, env={"APP_LOOP": "1"}, timeout=60)
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nAutoQuit 1, MajorVersion -1\nafter DoEvents: polled 1\n"
                  "NewDocument\npolled 3 times\nClose\n")


def quit_statement(args, folder):
    # Quit in Open: CancelClose (none) and Close are sent, the EndException
    # it raises ends quietly, no document event follows, the status is 0.
    result = run_on_display(args, folder, env={"APP_QUIT": "1"})
    expect_end(result, 0, stderr_absent=["Runtime Error", "not handled"])
    expect_stdout(result, "Open\nClose\nafter Quit\n")


def dismiss_dialog(display, process, stderr_path, text, shots, timeout=60):
    """Waits until the report reached standard error, saves a screenshot of
    the dialog that shows it, then presses Return in it."""
    deadline = time.time() + timeout
    while time.time() < deadline and process.poll() is None:
        with open(stderr_path, "rb") as f:
            if text.encode() in f.read():
                break
        time.sleep(0.2)
    shot = False
    while time.time() < deadline and process.poll() is None:
        windows = visible_windows(display, "app_events")
        if windows:
            if not shot:
                screenshot(display, shots, "app_unhandled_exception")
                shot = True
            press_key_in(display, windows[0], "Return")
        try:
            process.wait(timeout=2)
        except subprocess.TimeoutExpired:
            pass


def unhandled_exception(args, folder):
    # Open raises NilObjectException; UnhandledException answers False: the
    # report is shown (and written to standard error), no further event is
    # sent, and the application ends with a non-zero status.
    out_path, err_path = os.path.join(folder, "out"), os.path.join(folder, "err")
    with VirtualDisplay() as display, open(out_path, "wb") as out, open(err_path, "wb") as err:
        process = Runner(args.emulator).start(os.path.join(args.apps, "app_events"), folder,
                                              env={"APP_RAISE": "1"}, display=display,
                                              stdout=out, stderr=err)
        try:
            dismiss_dialog(display, process, err_path, UNHANDLED, args.screenshots)
            process.wait(timeout=30)
        finally:
            stop_if_running(process)
    result = Result(subprocess.CompletedProcess(process.args, process.returncode,
                                                open(out_path, "rb").read(),
                                                open(err_path, "rb").read()))
    if result.status <= 0 or "uncaught target signal" in result.stderr:
        raise AssertionError("expected a non-zero exit status\n" + result.describe())
    if UNHANDLED not in result.stderr:
        raise AssertionError("no report\n" + result.describe())
    expect_stdout(result, "Open\nUnhandledException\n")


def no_display(args, folder):
    # A GUI application cannot run headless: it ends before its first event
    # with a message and a non-zero status.
    result = Runner(args.emulator).run(os.path.join(args.apps, "app_events"), cwd=folder)
    expect_end(result, 1, stderr="needs a graphical display")
    expect_stdout(result, "")


CASES = [no_arguments, documents, documents_without_handler, pollable_and_do_events,
         quit_statement, unhandled_exception, no_display]

if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        (case.__name__, lambda folder, case=case: case(args, folder)) for case in CASES]))

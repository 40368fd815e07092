#!/usr/bin/env python3
"""End-to-end test of the application's life: an application image whose
Application subclass handles Open, NewDocument, OpenDocument and Close is
started without arguments, with document paths, without an OpenDocument
handler, with a pollable object and DoEvents, with an unhandled exception,
and without a display. Runs under Xvfb (the driver itself is started by
xvfb-run); the runs that must have no display drop DISPLAY.

    test_app.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import shutil
import subprocess
import sys
import time

from e2e import driver_parser, Result, Runner, expect_end, run_cases

UNHANDLED = "An exception of class NilObjectException was not handled.  The application must shut down."


def display_env():
    if not os.environ.get("DISPLAY"):
        raise AssertionError("no X display: run this driver under xvfb-run")
    return {"DISPLAY": os.environ["DISPLAY"]}


def expect_stdout(result, expected):
    if result.stdout != expected:
        raise AssertionError("unexpected output, expected\n%s\n%s" % (expected, result.describe()))


def no_arguments(runner, app, folder):
    # Open, then NewDocument; no window is open, so the loop quits by itself
    # and Close is sent.
    result = runner.run(app, cwd=folder, env=display_env())
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nNewDocument\nClose\n")


def documents(runner, app, folder):
    # One OpenDocument per argument, in order, with the absolute path (a
    # relative one taken against the working directory; a folder's ends
    # with "/"); no NewDocument.
    with open(os.path.join(folder, "letter.txt"), "w") as f:
        f.write("x")
    os.mkdir(os.path.join(folder, "drafts"))
    real = os.path.realpath(folder)
    result = runner.run(app, cwd=real, env=display_env(),
                        args=["letter.txt", os.path.join(real, "drafts")])
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nOpenDocument %s/letter.txt\nOpenDocument %s/drafts/\nClose\n"
                  % (real, real))


def documents_without_handler(runner, app, folder):
    # Arguments but no OpenDocument handler: neither OpenDocument nor
    # NewDocument is sent.
    env = display_env()
    env["APP_NO_OPENDOC"] = "1"
    result = runner.run(app, cwd=folder, env=env, args=["one.txt", "two.txt"])
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nClose\n")


def pollable_and_do_events(runner, app, folder):
    # Open turns AutoQuit off, adds a pollable object and runs DoEvents once
    # (one poll). The loop then keeps polling although no event arrives;
    # the third poll removes the object and turns AutoQuit on again, and
    # the loop quits. A new Application has AutoQuit on and, without a
    # version record, MajorVersion -1.
    env = display_env()
    env["APP_LOOP"] = "1"
    result = runner.run(app, cwd=folder, env=env, timeout=60)
    expect_end(result, 0, stderr_absent=["Runtime Error"])
    expect_stdout(result, "Open\nAutoQuit 1, MajorVersion -1\nafter DoEvents: polled 1\n"
                  "NewDocument\npolled 3 times\nClose\n")


def quit_statement(runner, app, folder):
    # Quit in Open: CancelClose (none) and Close are sent, the EndException
    # it raises ends quietly, no document event follows, the status is 0.
    env = display_env()
    env["APP_QUIT"] = "1"
    result = runner.run(app, cwd=folder, env=env)
    expect_end(result, 0, stderr_absent=["Runtime Error", "not handled"])
    expect_stdout(result, "Open\nClose\nafter Quit\n")


def dismiss_dialog(process, stderr_path, text, timeout=60):
    """Waits until the report reached standard error, then presses Return
    in the dialog that shows it."""
    if not shutil.which("xdotool"):
        raise AssertionError("xdotool is needed to dismiss the dialog")
    deadline = time.time() + timeout
    while time.time() < deadline and process.poll() is None:
        with open(stderr_path, "rb") as f:
            if text.encode() in f.read():
                break
        time.sleep(0.2)
    while time.time() < deadline and process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "app_events"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        windows = found.stdout.split()
        if windows:
            subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]],
                           stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", "Return"], stderr=subprocess.DEVNULL)
        try:
            process.wait(timeout=2)
        except subprocess.TimeoutExpired:
            pass


def unhandled_exception(runner, app, folder):
    # Open raises NilObjectException; UnhandledException answers False: the
    # report is shown (and written to standard error), no further event is
    # sent, and the application ends with a non-zero status.
    env = dict(os.environ)
    env["APP_RAISE"] = "1"
    command = ([runner.emulator] if runner.emulator else []) + [app]
    out_path, err_path = os.path.join(folder, "out"), os.path.join(folder, "err")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        process = subprocess.Popen(command, cwd=folder, env=env, stdout=out, stderr=err)
        try:
            dismiss_dialog(process, err_path, UNHANDLED)
            process.wait(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    result = Result(subprocess.CompletedProcess(command, process.returncode,
                                                open(out_path, "rb").read(),
                                                open(err_path, "rb").read()))
    if result.status <= 0 or "uncaught target signal" in result.stderr:
        raise AssertionError("expected a non-zero exit status\n" + result.describe())
    if UNHANDLED not in result.stderr:
        raise AssertionError("no report\n" + result.describe())
    expect_stdout(result, "Open\nUnhandledException\n")


def no_display(runner, app, folder):
    # A GUI application cannot run headless: it ends before its first event
    # with a message and a non-zero status.
    result = runner.run(app, cwd=folder)
    expect_end(result, 1, stderr="needs a graphical display")
    expect_stdout(result, "")


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    app = os.path.join(args.apps, "app_events")
    cases = [(name, (lambda fn: lambda folder: fn(runner, app, folder))(fn)) for name, fn in [
        ("no_arguments", no_arguments),
        ("documents", documents),
        ("documents_without_handler", documents_without_handler),
        ("pollable_and_do_events", pollable_and_do_events),
        ("quit_statement", quit_statement),
        ("unhandled_exception", unhandled_exception),
        ("no_display", no_display),
    ]]
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

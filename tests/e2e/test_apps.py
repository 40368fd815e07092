#!/usr/bin/env python3
"""Runs one sample application of tests/apps as a user would and checks how
it ended against the files beside its source, tests/apps/NAME/NAME.*:

    NAME.expected  its standard output, byte for byte (the file that makes
                   NAME a case: tests/e2e/CMakeLists.txt adds one test
                   apps.NAME for each)
    NAME.stderr    its standard error, byte for byte; without this file
                   standard error must stay empty
    NAME.status    its exit status (a number); 0 without this file
    NAME.args      its arguments, one a line (an empty line is an empty
                   argument); none without this file
    NAME.stdin     the bytes of its standard input; none without this file
    NAME.display   it opens windows: it runs on a virtual display of its
                   own. The file may name the screen ("800x600x16") and ask
                   for a window manager ("window-manager"), words apart.
    NAME.actions   what a user does while it runs (it then runs on a
                   virtual display even without NAME.display), below.

The application is started as a shell starts a program it found on PATH
(its first argument is the bare NAME), in an empty working folder, and must
not end by a signal.

The actions are played one a line, in order, while the application runs;
words are apart, a text with blanks is quoted ("..." with \" and \\), and
a # that begins a word (except in a colour) begins a comment. Every wait
fails after 60 s (times QN_TIMEOUT_SCALE, for slow machines) with the file,
the line and the action in its message; nothing waits for a fixed time.

    wait window "Title"   until a window with exactly that title is shown;
                          it becomes the window the actions below act on
                          (their X Y are relative to its top-left corner)
    wait line "text"      until the program has printed that whole line,
                          after the line the last such wait found
    wait line "text" S    the same, but it must come within S seconds
                          (times QN_TIMEOUT_SCALE) of the moment the X
                          server took the last pointer or key input, not
                          counting the time the program and the server
                          then waited for a processor (a loaded machine
                          stretches the time, not the program's answer)
    wait focus            until the keyboard goes to that window (the X
                          server's input focus is in it): a window is shown
                          before the window manager gives it the focus
    wait clipboard "text" until the clipboard holds exactly that text
    wait gone             until the window is no longer shown
    wait exit             until the program has ended (implied at the end)
    move X Y              the real pointer to X,Y (it jumps there: a step
                          into or out of a control's own X window may come
                          as a crossing without a motion, so move twice,
                          a pixel apart, where a motion there matters, as a
                          hand on a mouse does)
    click [BUTTON]        press and release (button 1 unless named)
    press [BUTTON] / release [BUTTON]
    wheel up|down N       N notches of the wheel (buttons 4 and 5)
    input WORDS...        clicks and keys sent at once, as one quick hand
                          (well within a double click's time), in order:
                          xdotool's "click 1 key Escape click 1"
    drag X1 Y1 X2 Y2      press at X1,Y1, move in five steps, release at X2,Y2
    resize W H            the window's size becomes W by H, as a user's
                          drag of its border leaves it (through the window
                          manager when there is one)
    activate              give the window the keyboard (through the window
                          manager when there is one)
    other "Title"         another program's window (xmessage) titled so
                          shows in the far corner of the screen and takes
                          the keyboard, as when the user switches to
                          another program; 'activate' comes back
    key KEY...            press keys as xdotool names them: ctrl+s, Return
    type "text"           type the text
    clipboard "text"      another client (xclip) offers that text as the
                          clipboard
    owner stop / owner continue
                          the last such client stops answering (a question
                          about the clipboard waits for it), then goes on
    probe X Y #rrggbb [TOLERANCE]
                          until the screen at the window's X,Y shows that
                          colour (each channel within TOLERANCE, 0 unless
                          given); fails with the colour it saw
    screenshot NAME       what the screen shows where the window is (a menu
                          open over it included) as NAME.png in the
                          screenshots folder

Each pointer and key action returns once the X server has taken the input
and queued its events to the program (xdotool's --sync, or a question to
the server on the same connection); where a window manager runs, a press
also once the manager has let it through (it takes every press on a window
first, to give the window the focus, and holds the pointer meanwhile: keys
sent then would overtake the click). Whether the program has acted on it
shows in its output: follow the action with 'wait line' where the next one
depends on it. The output is checked as without actions, once the program
has ended.

    test_apps.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER NAME
"""
import difflib
import os
import subprocess
import sys
import threading

import actions
from e2e import (DEFAULT_GEOMETRY, Result, Runner, VirtualDisplay, driver_main, read_file, scaled,
                 stop_if_running)

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apps")


class Case:
    """What the files of one sample application expect of it."""

    def __init__(self, name, sources=SOURCES):
        self.name = name
        self.base = os.path.join(sources, name, name)
        self.stdout = self.read(".expected")
        if self.stdout is None:
            raise AssertionError("%s.expected is missing" % self.base)
        self.stderr = self.read(".stderr", b"")
        self.status = int(self.read(".status", b"0"))
        arguments = self.read(".args")
        self.args = arguments.split(b"\n") if arguments is not None else []
        if self.args and self.args[-1] == b"":
            self.args.pop()  # the end of the last line
        self.stdin = self.read(".stdin")
        display = self.read(".display")
        self.actions = self.base + ".actions" if os.path.exists(self.base + ".actions") else None
        self.display = (DEFAULT_GEOMETRY, False) if self.actions else None
        if display is not None:
            words = display.decode().split()
            geometries = [w for w in words if w != "window-manager"]
            self.display = (geometries[0] if geometries else DEFAULT_GEOMETRY,
                            "window-manager" in words)

    def read(self, suffix, default=None):
        path = self.base + suffix
        return read_file(path) if os.path.exists(path) else default


def difference(what, expected, got):
    """The lines where got differs from expected, as a unified diff (bytes
    that are no UTF-8 text shown as escapes)."""
    lines = difflib.unified_diff(expected.decode("utf-8", "backslashreplace").splitlines(True),
                                 got.decode("utf-8", "backslashreplace").splitlines(True),
                                 "expected " + what, what)
    return "".join(line if line.endswith("\n") else line + "\\ (no end of line)\n"
                   for line in lines)


def check(case, result):
    problems = []
    if result.status < 0 or "uncaught target signal" in result.stderr:
        problems.append("ended by a signal")
    if result.status != case.status:
        problems.append("exit status %s, expected %s" % (result.status, case.status))
    for what, expected, got in (("stdout", case.stdout, result.stdout_bytes),
                                ("stderr", case.stderr, result.stderr_bytes)):
        if got != expected:
            problems.append(difference(what, expected, got))
    if problems:
        raise AssertionError("\n".join(problems) + "\n" + result.describe())


def play(runner, program, case, folder, display, screenshots):
    """Runs the program while its actions are played; answers its Result."""
    steps = actions.parse(case.actions)  # a mistake in the file fails before the run
    command, executable, environment = runner.command(program, case.name, None, case.args, display)
    process = subprocess.Popen(command, executable=executable, cwd=folder, env=environment,
                               stdin=subprocess.DEVNULL if case.stdin is None else subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    player = None
    try:
        if case.stdin is not None:
            def feed():
                try:
                    process.stdin.write(case.stdin)
                    process.stdin.close()
                except OSError:
                    pass  # it ended without reading all of it
            threading.Thread(target=feed, daemon=True).start()
        stdout, stderr = actions.Output(process.stdout), actions.Output(process.stderr)
        player = actions.Player(display, process, stdout, screenshots, case.display[1])
        try:
            player.play(steps)
            status = process.wait(scaled(actions.WAIT_SECONDS))
        except (AssertionError, subprocess.TimeoutExpired) as failure:
            stop_if_running(process)
            result = Result(subprocess.CompletedProcess(command, process.returncode,
                                                        stdout.bytes(10), stderr.bytes(10)))
            problem = "the program did not end (waited %g s)" % scaled(actions.WAIT_SECONDS) \
                if isinstance(failure, subprocess.TimeoutExpired) else str(failure)
            raise AssertionError(problem + "\n" + result.describe()) from None
        return Result(subprocess.CompletedProcess(command, status, stdout.bytes(60),
                                                  stderr.bytes(60)))
    finally:
        stop_if_running(process)
        if player:
            player.finish()


def run(args, case, folder):
    runner = Runner(args.emulator)
    program = os.path.join(args.apps, case.name)

    def run_on(display):
        if case.actions:
            return play(runner, program, case, folder, display, args.screenshots)
        return runner.run(program, cwd=folder, argv0=case.name, args=case.args, stdin=case.stdin,
                          display=display)
    if case.display:
        with VirtualDisplay(*case.display) as display:
            result = run_on(display)
    else:
        result = run_on(None)
    check(case, result)


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [(name, lambda folder, name=name: run(args, Case(name), folder))
                                       for name in args.cases]))

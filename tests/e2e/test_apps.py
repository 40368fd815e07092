#!/usr/bin/env python3
"""Runs one sample application of tests/apps as a user would and checks how
it ended against the files beside its source, tests/apps/NAME.*:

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

The application is started as a shell starts a program it found on PATH
(its first argument is the bare NAME), in an empty working folder, and must
not end by a signal.

    test_apps.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER NAME
"""
import difflib
import os
import sys

from e2e import DEFAULT_GEOMETRY, Runner, VirtualDisplay, driver_main, read_file

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apps")


class Case:
    """What the files of one sample application expect of it."""

    def __init__(self, name, sources=SOURCES):
        self.name = name
        self.base = os.path.join(sources, name)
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
        self.display = None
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


def run(args, case, folder):
    runner = Runner(args.emulator)
    program = os.path.join(args.apps, case.name)

    def run_on(display):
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

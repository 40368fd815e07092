#!/usr/bin/env python3
"""End-to-end test of a console application, run without a display: Run
prints through Print and the standard streams, reads standard input, and
its result becomes the exit status.

    test_console.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import subprocess
import sys

from e2e import driver_parser, Result, expect_end, run_cases


def run_console(emulator, app, folder, stdin_bytes):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    command = ([emulator] if emulator else []) + [app]
    completed = subprocess.run(command, cwd=folder, env=env, input=stdin_bytes,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    return Result(completed)


def expect_stdout(result, expected):
    if result.stdout != expected:
        raise AssertionError("unexpected output, expected\n%s\n%s" % (expected, result.describe()))


def two_lines(emulator, app, folder):
    result = run_console(emulator, app, folder, b"Ada\r\nLovelace\n")
    expect_end(result, 3, stderr="to standard error\n", stderr_absent=["Runtime Error"])
    expect_stdout(result, "Print says hello\nWrite and WriteLine\nname? ReadLine: Ada\n"
                  "Input: Lovelace\nEOF: true\n")
    if "to standard error" in result.stdout:
        raise AssertionError("standard error text on standard output\n" + result.describe())


def input_ends_early(emulator, app, folder):
    # Input past the end gives the empty string; EOF is true. Then one more
    # line is waiting: EOF is false.
    result = run_console(emulator, app, folder, b"only")
    expect_end(result, 3)
    expect_stdout(result, "Print says hello\nWrite and WriteLine\nname? ReadLine: only\n"
                  "Input: \nEOF: true\n")
    result = run_console(emulator, app, folder, b"a\nb\nc\n")
    expect_end(result, 3)
    if "EOF: false\n" not in result.stdout:
        raise AssertionError("EOF with input left\n" + result.describe())


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    app = os.path.join(args.apps, "console_echo")
    cases = [(name, (lambda fn: lambda folder: fn(args.emulator, app, folder))(fn)) for name, fn in [
        ("two_lines", two_lines),
        ("input_ends_early", input_ends_early),
    ]]
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end test of console applications, run without a display: Run
prints through Print and the standard streams, reads standard input, and
its result becomes the exit status; Run receives the command line in its
args() array.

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


def arguments(emulator, apps, folder):
    # Run's args() holds the program, then each argument as given; the
    # handler returns their count.
    app = os.path.join(apps, "console_args")
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    command = ([emulator] if emulator else []) + [app, "one", "two words", "", "caf\u00e9"]
    completed = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=120)
    result = Result(completed)
    expect_end(result, 5, stderr_absent=["Runtime Error"])
    lines = completed.stdout.decode("utf-8").splitlines()
    if len(lines) != 5 or not lines[0].startswith("args(0) = [") or \
            not lines[0].endswith("console_args]") or lines[1:] != [
                "args(1) = [one]", "args(2) = [two words]", "args(3) = []",
                "args(4) = [caf\u00e9]"]:
        raise AssertionError("unexpected arguments\n" + result.describe())
    # Bytes that are no UTF-8 text reach Run unchanged.
    completed = subprocess.run(([emulator] if emulator else []) + [app, b"\xffbytes"], cwd=folder,
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    expect_end(Result(completed), 2)
    if not completed.stdout.endswith(b"args(1) = [\xffbytes]\n"):
        raise AssertionError("bytes changed\n" + Result(completed).describe())
    # Without arguments the array holds the program alone.
    completed = subprocess.run(([emulator] if emulator else []) + [app], cwd=folder, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    expect_end(Result(completed), 1)


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    app = os.path.join(args.apps, "console_echo")
    cases = [(name, (lambda fn: lambda folder: fn(args.emulator, app, folder))(fn)) for name, fn in [
        ("two_lines", two_lines),
        ("input_ends_early", input_ends_early),
    ]]
    cases.append(("arguments", lambda folder: arguments(args.emulator, args.apps, folder)))
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

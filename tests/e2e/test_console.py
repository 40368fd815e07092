#!/usr/bin/env python3
"""End-to-end test of console applications, run without a display, on the
inputs their own cases (tests/apps/console_*.expected) do not give them:
standard input that ends early or holds more than the application reads,
an argument that is no UTF-8 text, and no arguments at all.

    test_console.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import sys

from e2e import Runner, driver_main, expect_end

GREETING = "Print says hello\nWrite and WriteLine\n"


def input_ends_early(args, folder):
    # Input past the end gives the empty string; EOF is true. Then one more
    # line is waiting: EOF is false.
    runner, app = Runner(args.emulator), os.path.join(args.apps, "console_echo")
    result = runner.run(app, cwd=folder, stdin=b"only")
    expect_end(result, 3, stderr_absent=["Runtime Error"],
               exact_stdout=GREETING + "name? ReadLine: only\nInput: \nEOF: true\n")
    result = runner.run(app, cwd=folder, stdin=b"a\nb\nc\n")
    expect_end(result, 3, stdout="EOF: false\n")


def unusual_arguments(args, folder):
    # Bytes that are no UTF-8 text reach Run unchanged; without arguments
    # the array holds the program alone (the handler returns the count).
    runner, app = Runner(args.emulator), os.path.join(args.apps, "console_args")
    result = runner.run(app, cwd=folder, args=[b"\xffbytes"])
    expect_end(result, 2)
    if not result.stdout_bytes.endswith(b"args(1) = [\xffbytes]\n"):
        raise AssertionError("bytes changed\n" + result.describe())
    expect_end(runner.run(app, cwd=folder), 1)


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("input_ends_early", lambda folder: input_ends_early(args, folder)),
        ("unusual_arguments", lambda folder: unusual_arguments(args, folder)),
    ]))

#!/usr/bin/env python3
"""End-to-end test of strings: an application calls the four string entry
points (RuntimeLockString, RuntimeUnlockString, RuntimeLockUnlockStrings,
RuntimeAddString) by name on constant string records of its image and checks
texts, lengths, encodings and reference counts.

    test_strings.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

CHECKS = [
    "lock returns the record",
    "lock adds a reference",
    "unlock drops it",
    "lock of nil is nil",
    "add: text",
    "add: encoding ASCII",
    "add: a new record with one reference",
    "add: arguments keep their counts",
    "add nil: same record",
    "nil add: same record",
    "nil add nil: nil",
    "assign: locks the new one",
    "assign to itself: unchanged",
    "assign over: unlocks the old one",
    "assign nil: unlocks",
    "ASCII + UTF-8: UTF-8 without conversion",
    "Latin-1 + UTF-8: converted to UTF-8",
    "unknown + UTF-8: joined as they are, unknown",
    "constants unchanged",
    "768 bytes: length and length byte 255",
    "Latin-1 + no conversion name: joined as they stand, unknown",
    "records given back",
]


def entry_points(runner, apps, folder, image):
    result = runner.run(os.path.join(apps, image), cwd=folder)
    expect_end(result, 0, stderr_absent=["Failed Assertion", "cannot be found", "not found"])
    expected = "".join("%s: ok\n" % check for check in CHECKS) + "done, 0 wrong\n"
    if result.stdout != expected:
        raise AssertionError("unexpected output\n" + result.describe())


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    return run_cases(
        [("entry_points", lambda folder: entry_points(runner, args.apps, folder, "strings"))],
        args.cases)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end test of the dialect's arrays: an application creates arrays
through CreateArray and works on them through the slots of their tables, as
compiled code does, catching the exceptions that a typed view and a Redim
too large for memory raise. The image runs appended to apprunner and as
loose block files.

    test_arrays.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import shutil
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

EXPECTED = """\
string array 2 x (2,1): element (2,1) is (2,1) at flat index 5
before redim (1,2): (0,0)=1 (1,0)=11 (0,1)=2 (1,1)=12 (0,2)=3 (1,2)=13
after redim (2,1): (0,0)=1 (1,0)=11 (2,0)=0 (0,1)=2 (1,1)=12 (2,1)=0
append 1: new buffer for 16 elements, next step 32
append 17: new buffer for 48 elements, next step 64
append 49: new buffer for 112 elements, next step 128
append 113: new buffer for 240 elements, next step 256
append 241: new buffer for 496 elements, next step 512
appended 300 elements, sum 45150
kind 9 sorted: 0x0 0x1 0xFFFFFFFF
kind 0 sorted: -1 0 1
Int16 IndexOf -300: from 0 1, from 2 3; 65236 from 0 1; 7 from 0 -1
store a Dog through the Animal view: stored
store a Stone through the Animal view: caught IllegalCastException
view holds Dog and nil, upper bound 1
redim Int32 to (100000, 100000): caught OutOfMemoryException
kept (2,1): (0,0)=100 (1,0)=110 (2,0)=120 (0,1)=101 (1,1)=111 (2,1)=121
done
"""


def check(result):
    expect_end(result, 0, stderr_absent=["Runtime Error", "not handled", "cannot be found"],
               exact_stdout=EXPECTED)


def appended(runner, apps, folder):
    check(runner.run(os.path.join(apps, "arrays"), cwd=folder))


def loose(runner, args, folder):
    # The same blocks read from the current folder by a bare apprunner.
    source = os.path.join(args.apps, "arrays.loose")
    for name in os.listdir(source):
        shutil.copy(os.path.join(source, name), folder)
    check(runner.run(args.apprunner, cwd=folder))


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    return run_cases([
        ("appended", lambda folder: appended(runner, args.apps, folder)),
        ("loose", lambda folder: loose(runner, args, folder)),
    ], args.cases)


if __name__ == "__main__":
    sys.exit(main())

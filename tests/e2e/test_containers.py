#!/usr/bin/env python3
"""End-to-end test of Dictionary, Collection and Date: an application fills
a Dictionary (String and Integer keys, a key assigned twice, one removed),
prints its keys, values and count, catches the KeyNotFoundException of a
missing key in its own handler, fills a Collection with keys and reads it
by key and position, parses and prints Dates, and ends with no object left.

    test_containers.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

EXPECTED = """dictionary count: 3
0: plum = 7
1: pear = 6
2: 42 = answer
has 42: yes
lookup fig: none
missing key: KeyNotFoundException
after 100 more: count 103, bins 251
collection count: 4
item x: first
after removing x: count 3
item 1: second
item 2: 3
item 3: 4
item x: 3, item z: nil
parsed: yes
SQLDateTime: 2004-12-25 00:00:00
LongDate: Saturday, December 25, 2004
DayOfWeek: 7
after Month 13, Hour 25: 2005-01-25 25:00:00
ShortTime: 13:00 PM
epoch seconds: 0
compare: -1 -1
unparsed: no
objects left: 0
"""


def containers(runner, apps, folder, image):
    result = runner.run(os.path.join(apps, image), cwd=folder)
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failed Assertion"],
               exact_stdout=EXPECTED)


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    cases = [("appended", lambda folder: containers(runner, args.apps, folder, "containers"))]
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end test of variants, the Runtime module and ObjectCursor: an
application boxes values and prints their texts, conversions, comparisons
and sums, catches the TypeMismatchException of a sum without a common kind
in its own handler, counts its live objects through the Runtime module and
reads three objects through a cursor subclass.

    test_variants.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

EXPECTED = """Double 1: '1.0'
Double 1234.5: '1.2345e+3'
Double 0.001: '1.0e-03'
Color 0xFF: '&h0000FF'
Boolean True: 'True'
UInteger 4000000000: '4000000000'
True as colour: FFFFFF
'&cFF0000' as colour: FF0000
1234.5 as Integer: 1234
kinds: 5 16 11 8 2 0
Compare(True, False): -1
Compare(Nil, 1.0): 1
hash of two boxes of 2 equal: yes
2 + '3': kind 8 text: '23'
2 + 0.5: kind 5 value 2.5
-2147483648 \\ -1 = -2147483648, Mod 0
2 \\ 0 = 0, Mod 0
Color + Boolean: TypeMismatchException, result nil (went on 1)
integer of an object: 0
Integer of Plain: TypeMismatchException (went on 1)
objects made: 3
newest object: Thing
IDs stable: yes, distinct: yes
item 2 is the second: yes (events 2)
count: 3 (events 4)
item 1: in order
item 2: in order
item 3: in order
item 4: nil
events in all: 4
objects left after release: 0
"""


def variants(runner, apps, folder, image):
    # Every line as expected, with no failure report and no signal on the way.
    result = runner.run(os.path.join(apps, image), cwd=folder)
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failed Assertion"],
               exact_stdout=EXPECTED)


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    cases = [("appended", lambda folder: variants(runner, args.apps, folder, "variants"))]
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end test of objects: an application makes classes of its own,
objects of them, tests and casts them, and releases them; the order in
which initializers, destructors and finalizers run is checked.

    test_objects.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

EXPECTED = """init Animal 1
init Dog 1
init Animal 2
Dog is an Animal: ok
Dog is a Dog: ok
Animal is not a Dog: ok
cast Dog to Animal: ok
cast Animal to Dog: ok
caught IllegalCastException
self-assignment keeps the count: ok
releasing Dog 1
destroy Dog 1
destroy Animal 2
destroy Animal 1
finalize Dog 1
finalize Animal 1
finalize Animal 2
released
"""


def lifetime_order(runner, apps, folder):
    # Destructors run at once, most derived first, also for the Animal that
    # the Dog's destructor releases; finalizers wait until the outer object
    # is freed. The failed cast raises IllegalCastException into the
    # application's own handler.
    result = runner.run(os.path.join(apps, "objects"), cwd=folder)
    expect_end(result, 0, stderr_absent=["Runtime Error"],
               exact_stdout=EXPECTED)


def main():
    parser = driver_parser()
    args = parser.parse_args()
    runner = Runner(args.emulator)
    return run_cases([("lifetime_order", lambda folder: lifetime_order(runner, args.apps, folder))],
                     [])


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end test of the dialect's exceptions: an application raises into
its own protected regions (from the runtime, with a message, from inside a
runtime callback, around a nested region) and, in a second run, raises
without a handler.

    test_exceptions.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

EXPECTED = """nil object: NilObjectException number 0 message '' (went on 1)
not found: FunctionNotFoundException number 0 message 'Could not load fopen64 from libmissing.so' (went on 1)
nothing raised: nil (went on 1)
destructor: NilObjectException number 0 message '' (went on 2)
raise outside the nested region: handler 2
outer: OutOfBoundsException number 0 message '' (went on 1)
raise inside the nested region: handler 1
inner: OutOfBoundsException number 0 message '' (went on 1)
raise off alignment: caught
reraise off alignment: caught
references left: 1
"""


def handled(runner, apps, folder):
    # Each raise lands in the handler of the region around the call; the
    # functions between the raise and the handler's function run on to their
    # ends (the destructor and the runtime's release of the object among
    # them), and every reference the handlers received was released.
    result = runner.run(os.path.join(apps, "exceptions"), cwd=folder)
    expect_end(result, 0, stderr_absent=["Runtime Error"],
               exact_stdout=EXPECTED)


def unhandled(runner, apps, folder):
    # Without a handler the unhandled-exception path reports it (through the
    # failure reporter, or the application's report once start-up installs
    # it), and the raising code goes on.
    result = runner.run(os.path.join(apps, "exceptions"), cwd=folder,
                        env={"QN_EXC_UNHANDLED": "1"})
    if result.status < 0 or "uncaught target signal" in result.stderr:
        raise AssertionError("ended by a signal\n" + result.describe())
    reported = ("RuntimeExceptionFoundation: 728" in result.stderr
                and "Failure Condition: 0" in result.stderr) or \
        "An exception of class NilObjectException was not handled." in result.stderr
    if not reported:
        raise AssertionError("no report of the unhandled exception\n" + result.describe())
    if result.status == 0 and "after the unhandled exception (went on 1)" not in result.stdout:
        raise AssertionError("the raising code did not go on\n" + result.describe())


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    cases = [("handled", lambda folder: handled(runner, args.apps, folder)),
             ("unhandled", lambda folder: unhandled(runner, args.apps, folder))]
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

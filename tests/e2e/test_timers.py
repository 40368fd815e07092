#!/usr/bin/env python3
"""End-to-end test of Timers: an application subclasses the Timer class,
arms Timers of both modes and runs the main loop until its ticking Timer
quits the application (under a virtual display, since a GUI application
needs one).

    test_timers.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER --xvfb-run PATH
"""
import os
import random
import subprocess
import sys

from e2e import driver_parser, Result, expect_end, run_cases


# Tests run in parallel: each looks for a free display from its own
# random start, so that two do not race for the same one.
def run_with_display(args, program, cwd):
    display = ["-a", "-n", str(random.randint(100, 30000))]
    command = [args.xvfb_run] + display + ([args.emulator] if args.emulator else []) + [program]
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    return Result(subprocess.run(command, cwd=cwd, env=environment, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, timeout=120))


def ticks_then_quit(args, folder):
    result = run_with_display(args, os.path.join(args.apps, "timer_ticks"), folder)
    expect_end(result, 0)
    lines = result.stdout.splitlines()
    expected_once = [
        # A Period below 1 is stored as 1; a new Timer is off.
        "new timer: mode 0, period 1 after setting 0",
        # A single-shot Timer is off when its handler runs.
        "one-shot fired, mode 0",
        # The Timer stays alive until the handler that released it returns.
        "dropper: period 20 after its release",
        "loop ended: 3 ticks, one-shot fired 1 times, unarmed fired 0 times",
    ]
    problems = ["%r appears %d times" % (line, lines.count(line))
                for line in expected_once if lines.count(line) != 1]
    if lines.count("tick") != 3:
        problems.append("%d ticks instead of 3" % lines.count("tick"))
    if lines and lines[-1] != expected_once[-1]:
        problems.append("the loop did not end last")
    if problems:
        raise AssertionError("; ".join(problems) + "\n" + result.describe())


def main():
    parser = driver_parser()
    parser.add_argument("--xvfb-run", required=True)
    args = parser.parse_args()
    return run_cases([("ticks_then_quit", lambda folder: ticks_then_quit(args, folder))], [])


if __name__ == "__main__":
    sys.exit(main())

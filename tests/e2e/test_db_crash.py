#!/usr/bin/env python3
"""The database crash test: a worker changes a database file in a loop of
committed transactions while this driver kills it with SIGKILL at random
moments, 100 times. After each kill the worker's check opens the file and
compares it with a model: every committed transaction must be there, and
nothing of the one the kill interrupted. The next run goes on from there.

    test_db_crash.py --emulator QEMU_OR_EMPTY --apprunner PATH --worker PATH
                     [--kills N] [--seed S]
"""
import os
import random
import re
import signal
import subprocess
import sys
import time

from e2e import Runner, driver_main, driver_parser


def run_worker(runner, args, folder, *arguments):
    result = runner.run(args.worker, cwd=folder, args=arguments, timeout=300)
    if result.status < 0:
        raise AssertionError("the worker ended by a signal\n" + result.describe())
    return result


def crash_loop(runner, args, folder):
    if args.cache_blocks:
        os.environ["QN_DB_CRASH_CACHE_BLOCKS"] = str(args.cache_blocks)
    path = os.path.join(folder, "crash.db")
    result = run_worker(runner, args, folder, "init", path)
    assert result.status == 0, result.describe()
    chooser = random.Random(args.seed)
    committed = 0
    outcomes = {"journal": 0, "flag": 0, "clean": 0}
    lost_announced = 0
    for kill in range(args.kills):
        command, executable, environment = runner.command(
            args.worker, args=("run", path, str(committed + 1)))
        worker = subprocess.Popen(command, executable=executable, cwd=folder, env=environment,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        announced = committed
        # Mostly after a few commits of this run, at times before its first.
        if chooser.random() < 0.15:
            time.sleep(chooser.uniform(0.0, 0.4))
        else:
            line = worker.stdout.readline()
            if not line:
                worker.wait()
                raise AssertionError("the worker stopped: %s" % worker.stderr.read().decode())
            announced = int(line.split()[1])
            time.sleep(chooser.uniform(0.0, 0.6))
        worker.send_signal(signal.SIGKILL)
        out, err = worker.communicate()
        if worker.returncode != -signal.SIGKILL:
            raise AssertionError("the worker ended before the kill (status %s): %s"
                                 % (worker.returncode, err.decode()))
        for number in re.findall(rb"committed (\d+)", out):
            announced = max(announced, int(number))
        result = run_worker(runner, args, folder, "check", path, str(announced))
        match = re.match(r"ok (\d+) (\w+)", result.stdout)
        if result.status != 0 or not match:
            raise AssertionError("kill %d after transaction %d: %s" % (kill + 1, announced,
                                                                      result.describe()))
        committed = int(match.group(1))
        lost_announced += committed < announced
        outcomes[match.group(2)] += 1
    print("%d kills, %d transactions committed; the open after each kill found: %d "
          "interrupted commits undone from the journal, %d unfinished transactions rolled "
          "back, %d files with no transaction open" %
          (args.kills, committed, outcomes["journal"], outcomes["flag"], outcomes["clean"]))
    assert lost_announced == 0, "announced commits were lost"
    assert committed > args.kills, "too few transactions committed to mean anything"


if __name__ == "__main__":
    parser = driver_parser()
    parser.add_argument("--worker", required=True)
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--seed", type=int, default=72)
    # A block cache of this many blocks, and transactions larger than it.
    parser.add_argument("--cache-blocks", type=int, default=0)
    sys.exit(driver_main(
        lambda args: [("crash_loop", lambda folder: crash_loop(Runner(args.emulator), args,
                                                               folder))], parser))

#!/usr/bin/env python3
"""End-to-end test of cooperative threads: an application runs Thread
subclasses with Run handlers, Semaphores, CriticalSections and Mutexes,
catches their exceptions, runs 10,000 threads in a row, blocks every thread
at once, fails to start a thread, and shares a named Mutex between
processes; the lock files of unnamed Mutexes are gone after the end; the
main loop waits instead of spinning while the only other thread sleeps (on
a virtual display of its own).

    test_threads.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import re
import resource
import subprocess
import sys

from e2e import Runner, VirtualDisplay, driver_main, expect_end, scaled, stop_if_running

# A new thread runs before its creator continues: the priority-5 thread's
# five turns, then the priority-10 thread's ten; from then on (the main
# thread asleep) each cycle gives the thread started last, priority 10, its
# ten turns first and the other its five.
EXPECTED = """after the first Run: LLLLL
after the second Run: LLLLLHHHHHHHHHH
turns: LLLLLHHHHHHHHHHHHHHHHHHHHLLLLLHHHHHHHHHHLLLLLHHHHHHHHHHLLLLL
sleeper state while asleep: 3
sleeper slept at least 150 ms: yes, state when it woke: 0
wakeEarly sleeper woke within 1 s: yes, state: 0
resumed sleeper slept under 180 ms: yes
CurrentThread inside the thread is the thread: yes
CurrentThread on the main thread is nil: yes
suspended counter state: 2
suspended counter ran: no
resumed counter ran: yes
resumed once more after one suspend, runs: yes
counter ran while DoEvents slept: yes
self-suspender: suspending
self-suspended state: 2
self-suspender: resumed
self-suspender state at the end: 4
signal 1 passed
signal 2 passed
passed before the Release: 2, third state: 1
signal 3 passed
passed after the Release: 3
TrySignal on the exhausted semaphore: 0
release 1
waiter 1 passed
release 2
waiter 2 passed
release 3
waiter 3 passed
owner TryEnter: 1
other thread's TryEnter after 0 Leaves: 0
other thread's TryEnter after 1 Leaves: 0
other thread's TryEnter after 2 Leaves: 0
other thread's TryEnter after 3 Leaves: 0
other thread's TryEnter after 4 Leaves: 1
StackSize before: 65536
StackSize after setting 0: 65536
Priority after setting 0: 5
state before Run: 4
ThreadID is set while running: yes
Run while running: ThreadAlreadyRunningException 0 'You cannot call Run on a thread that is already running.'
StackSize while running: ThreadAlreadyRunningException 0 ''
ThreadID after the end: 0
Run after the end: nothing raised
Semaphore Constructor(0): IllegalLockingException 1 'Illegal initialCount for the Semaphore.'
Release without a Signal: IllegalLockingException 0 'Called Semaphore.Release too many times.'
TrySignal after the clamp: 1, then 0
CriticalSection Leave by another thread: IllegalLockingException 2 'The thread which Entered the CriticalSection must be the thread to Leave the CriticalSection'
Mutex Leave by another thread: IllegalLockingException 3 'The thread which Signaled the Mutex must be the thread to Release the Mutex'
done
"""


def behaviour(runner, apps, folder):
    result = runner.run(os.path.join(apps, "threads"), cwd=folder)
    expect_end(result, 0, stderr_absent=["Runtime Error"],
               exact_stdout=EXPECTED)


def many(runner, apps, folder, sanitized):
    # Finished threads give their stacks back: the address space stays flat
    # (not measurable where a sanitizer holds freed memory back).
    result = runner.run(os.path.join(apps, "threads"), cwd=folder,
                        env={"QN_THREADS_CASE": "many"}, timeout=scaled(900))
    expect_end(result, 0, stdout="done", stderr_absent=["Runtime Error"])
    match = re.search(r"many: (\d+) runs, virtual size grew by (-?\d+) KB", result.stdout)
    if not match or int(match.group(1)) != 10000:
        raise AssertionError("not every thread ran\n" + result.describe())
    if not sanitized and int(match.group(2)) > 1024:
        raise AssertionError("the virtual size grew\n" + result.describe())


def deadlock(runner, apps, folder):
    # Every thread blocked and none asleep: reported, and the process ends
    # instead of spinning (or sleeping for weeks on a thread that never slept).
    # Spinning shows in the processor time the run used, which a loaded
    # machine does not stretch; sleeping in the run's time limit.
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    result = runner.run(os.path.join(apps, "threads"), cwd=folder,
                        env={"QN_THREADS_CASE": "deadlock"}, timeout=scaled(120))
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    used = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    expect_end(result, 1, stdout="the main thread blocks now",
               stderr=["Runtime Error 4", "deadlocked"])
    if "went on" in result.stdout or used > 10:
        raise AssertionError("the deadlock was not reported at once (%.1f s of processor time)\n"
                             % used + result.describe())


def nostart(runner, apps, folder):
    # A POSIX thread that cannot be created: reported, its record removed,
    # an exception raised; the scheduler goes on, and a later Run works.
    result = runner.run(os.path.join(apps, "threads"), cwd=folder,
                        env={"QN_THREADS_CASE": "nostart"})
    expect_end(result, 0, stdout=["nostart: raised OutOfMemoryException", "nostart: state 4",
                                  "nostart: a later Run ran it: yes", "done"],
               stderr="0 == err")


class MutexProcesses:
    """Processes of the application sharing one Mutex name."""

    def __init__(self, runner, apps, folder):
        self.runner, self.apps, self.folder = runner, apps, folder
        self.name = "qn-e2e-mutex-%d" % os.getpid()
        self.env = {"QN_MUTEX_NAME": self.name,
                    "QN_MUTEX_GO": os.path.join(folder, "go"),
                    "QN_MUTEX_END": os.path.join(folder, "end")}

    def run(self, role):
        env = dict(self.env, QN_THREADS_CASE=role)
        return self.runner.run(os.path.join(self.apps, "threads"), cwd=self.folder, env=env)

    def start(self, role):
        return self.runner.start(os.path.join(self.apps, "threads"), self.folder,
                                 env=dict(self.env, QN_THREADS_CASE=role),
                                 stderr=subprocess.PIPE)

    def touch(self, name):
        open(os.path.join(self.folder, name), "w").close()

    def lock_path(self):
        return "/tmp/" + self.name


def expect_line(process, line):
    got = process.stdout.readline().decode("latin-1")
    if got != line + "\n":
        raise AssertionError("expected %r, got %r; stderr %s" %
                             (line, got, process.stderr.read().decode("latin-1")))


def finish(process):
    out, err = process.communicate(timeout=30)
    if process.returncode != 0 or "Runtime Error" in err.decode("latin-1"):
        raise AssertionError("holder ended with %s\n%s%s" % (process.returncode, out, err))


def mutex_between_processes(runner, apps, folder):
    # The second process's TryEnter is False while the first holds the
    # Mutex, also after a third process made and finalised a Mutex of that
    # name (which must not delete the held lock file); True after the first
    # leaves.
    p = MutexProcesses(runner, apps, folder)
    holder = p.start("mutex-hold")
    try:
        expect_line(holder, "holding")
        expect_end(p.run("mutex-try"), 0, stdout="TryEnter: False")
        expect_end(p.run("mutex-touch"), 0, stdout="done")
        if not os.path.exists(p.lock_path()):
            raise AssertionError("a finalised Mutex deleted the lock file another process holds")
        expect_end(p.run("mutex-try"), 0, stdout="TryEnter: False")
        p.touch("go")
        expect_line(holder, "left")
        expect_end(p.run("mutex-try"), 0, stdout="TryEnter: True")
        p.touch("end")
        finish(holder)
    finally:
        stop_if_running(holder)
    if os.path.exists(p.lock_path()):
        raise AssertionError("the last Mutex did not delete its lock file")


def mutex_enter_waits(runner, apps, folder):
    # Enter on a Mutex held by another process waits, sleeping between its
    # tries, and gets it once the other process leaves.
    p = MutexProcesses(runner, apps, folder)
    holder = p.start("mutex-hold")
    enterer = None
    try:
        expect_line(holder, "holding")
        enterer = p.start("mutex-enter")
        # Timed from the Enter itself: start-up under a loaded emulator can
        # take most of a second.
        expect_line(enterer, "entering")
        # It must still be waiting a second later: the wait is for it to end.
        try:
            enterer.wait(timeout=1.0)
            raise AssertionError("Enter did not wait: " + enterer.stdout.read().decode())
        except subprocess.TimeoutExpired:
            pass
        p.touch("go")
        expect_line(holder, "left")
        out, err = enterer.communicate(timeout=30)
        match = re.search(r"entered after (\d+) ms using (\d+) ms of CPU", out.decode())
        if enterer.returncode != 0 or not match:
            raise AssertionError("Enter failed: %s %s" % (out, err))
        waited, cpu = int(match.group(1)), int(match.group(2))
        if waited < 900 or cpu > waited / 4:
            raise AssertionError("waited %d ms using %d ms of CPU" % (waited, cpu))
        p.touch("end")
        finish(holder)
    finally:
        for process in (holder, enterer):
            stop_if_running(process)


def temporary_files_go_at_quit(runner, apps, folder):
    # The lock files of unnamed Mutexes are the process's own temporary
    # files: a finalised Mutex's goes at once, and the one the application
    # still holds when it ends goes with the process's private folder.
    tmp = os.path.join(folder, "tmp")
    os.mkdir(tmp)
    p = MutexProcesses(runner, apps, folder)
    p.env["TMPDIR"] = tmp
    holder = p.start("unnamed")
    try:
        expect_line(holder, "holding")
        made = [(name, sorted(os.listdir(os.path.join(tmp, name)))) for name in os.listdir(tmp)]
        if len(made) != 1 or len(made[0][1]) != 1 or not made[0][1][0].startswith("mutex_"):
            raise AssertionError("expected one private folder with one lock file: %r" % made)
        p.touch("go")
        expect_line(holder, "done")
        finish(holder)
    finally:
        stop_if_running(holder)
    if os.listdir(tmp):
        raise AssertionError("temporary files stayed after the end: %r" % os.listdir(tmp))


def loop_waits_while_threads_sleep(runner, apps, folder):
    # While the only other thread sleeps, the main loop waits for events (or
    # the sleeper's wake) instead of spinning; the thread still gets every
    # turn and ends the application.
    with VirtualDisplay() as display:
        result = runner.run(os.path.join(apps, "threads"), cwd=folder, display=display,
                            env={"QN_THREADS_CASE": "loop"})
    match = re.search(r"loop: (\d+) sleeps in (\d+) ms using (\d+) ms of CPU", result.stdout)
    if result.status != 0 or not match or match.group(1) != "10" or \
            "loop: the Application's CurrentThread is the thread: yes" not in result.stdout:
        raise AssertionError("the loop did not run the thread to its end\n" + result.describe())
    wall, cpu = int(match.group(2)), int(match.group(3))
    if wall < 900 or cpu > wall / 4:
        raise AssertionError("the loop spun: %d ms of CPU in %d ms" % (cpu, wall))


def cases(args):
    runner = Runner(args.emulator)

    def case(function, *more):
        return lambda folder: function(runner, args.apps, folder, *more)
    return [("loop", case(loop_waits_while_threads_sleep)), ("behaviour", case(behaviour)),
            ("many", case(many, args.sanitized)), ("deadlock", case(deadlock)),
            ("nostart", case(nostart)), ("mutex_between_processes", case(mutex_between_processes)),
            ("mutex_enter_waits", case(mutex_enter_waits)),
            ("temporary_files", case(temporary_files_go_at_quit))]


if __name__ == "__main__":
    sys.exit(driver_main(cases))

#!/usr/bin/env python3
"""End-to-end test of System.Log and ShowURL (tests/apps/system_shell/system_shell.c),
run without a display.

- log_levels: the driver binds the datagram socket /dev/log itself (the
  case is skipped when something else owns that path) and reads what the
  application logs: levels 1000 to 1007 give priorities 0 to 7 of the user
  facility, 1008 and 42 give 6, and "100% sure" arrives as it was written.
- browser_gets_one_argument: BROWSER names a recording script by its
  absolute path; a URL holding a double quote, $(...) and backquotes reaches
  it as its one argument, fifty times, nothing in the URL runs, and no child
  of the application is left a zombie; the texts beginning with "-" that the
  application shows first (options to a browser) never reach it.
- bare_browser_is_passed_over: BROWSER without "/" is ignored, and the
  search of the path finds "mozilla".

    test_system.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import socket
import sys

from e2e import (Runner, Skipped, driver_main, expect_end, machine_lock, stop_if_running,
                 wait_until)

LOG_PATH = "/dev/log"
URL = 'http://example.invalid/?q="quoted" $(touch made-by-dollar) `touch made-by-backquote`;x'

RECORDER = """#!/bin/sh
# Appends its arguments, one block per call, in one write: the calls run at
# the same time, and blocks written a line at a time would interleave.
block="call {tag} $#
"
for a in "$@"; do block="$block$a
"; done
printf '%s' "$block" >> "{record}"
"""


def app(args):
    return os.path.join(args.apps, "system_shell")


def log_levels(args, folder):
    if os.path.exists(LOG_PATH):
        raise Skipped("%s belongs to a log daemon here" % LOG_PATH)
    receiver = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    try:
        receiver.bind(LOG_PATH)
    except OSError as error:
        raise Skipped("cannot bind %s: %s" % (LOG_PATH, error))
    try:
        result = Runner(args.emulator).run(app(args), cwd=folder)
        expect_end(result, 0, exact_stdout="done\n")
        receiver.settimeout(2)
        lines = []
        while True:
            try:
                lines.append(receiver.recv(4096).decode("utf-8"))
            except socket.timeout:
                break
    finally:
        receiver.close()
        os.unlink(LOG_PATH)
    entries = []
    for line in lines:
        # "<PRI>Mmm dd hh:mm:ss identity[pid]: text"
        assert line.startswith("<"), line
        priority = int(line[1:line.index(">")])
        text = line.split("]: ", 1)[1].rstrip("\n")
        assert "[" in line.split("]: ", 1)[0], "the process id follows the identity: " + line
        entries.append((priority, text))
    user = 8
    expected = [(user + level - 1000, "level %d" % level) for level in range(1000, 1008)]
    expected += [(user + 6, "level 1008"), (user + 6, "level 42"), (user + 6, "100% sure")]
    if entries != expected:
        raise AssertionError("logged %r\nexpected %r" % (entries, expected))


def children(pid):
    """The children of pid: (process id, state letter) pairs."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append((int(entry), fields[0]))
    return found


def run_showing(args, folder, env):
    """Runs the application with QN_URL set; answers the zombies (children
    that ended and were not waited for) it still had when it ended its wait
    after its fifty calls, or none once it had no children left."""
    process = Runner(args.emulator).start(app(args), cwd=folder, env=dict(env, QN_URL=URL))
    try:
        assert process.stdout.readline() == b"opened\n"
        zombies = []

        def settled():
            kids = children(process.pid)
            if process.poll() is not None:
                return True  # its children went to init: keep the last look
            zombies[:] = [child for child, state in kids if state == "Z"]
            return not kids
        wait_until(settled, timeout=60, step=0.05)
        out, _ = process.communicate(timeout=60)
    finally:
        stop_if_running(process)
    assert out == b"done\n", out
    assert process.returncode == 0, process.returncode
    return zombies


def recorded_calls(record, count):
    """The record once it holds count calls of one argument each (two whole
    lines a call)."""
    def text():
        try:
            with open(record) as f:
                return f.read()
        except OSError:
            return ""
    wait_until(lambda: text().count("\n") >= 2 * count)
    return text()


def browser_gets_one_argument(args, folder):
    record = os.path.join(folder, "record.txt")
    script = os.path.join(folder, "browser.sh")
    with open(script, "w") as f:
        f.write(RECORDER.format(tag="browser", record=record))
    os.chmod(script, 0o755)
    zombies = run_showing(args, folder, {"BROWSER": script})
    text = recorded_calls(record, 50)
    expected = ("call browser 1\n" + URL + "\n") * 50
    if text != expected:
        raise AssertionError("the browser saw:\n" + text[:2000])
    for made in ("made-by-dollar", "made-by-backquote"):
        assert not os.path.exists(os.path.join(folder, made)), made + " ran"
    assert not zombies, "zombie children: %r" % zombies


def bare_browser_is_passed_over(args, folder):
    record = os.path.join(folder, "record.txt")
    tools = os.path.join(folder, "tools")
    os.mkdir(tools)
    for name, tag in (("browser.sh", "bare"), ("mozilla", "mozilla")):
        path = os.path.join(tools, name)
        with open(path, "w") as f:
            f.write(RECORDER.format(tag=tag, record=record))
        os.chmod(path, 0o755)
    env = {"BROWSER": "browser.sh", "PATH": tools + os.pathsep + os.environ.get("PATH", "")}
    run_showing(args, folder, env)
    text = recorded_calls(record, 50)
    assert text == ("call mozilla 1\n" + URL + "\n") * 50, text[:2000]


if __name__ == "__main__":
    held = machine_lock("dev-log")  # /dev/log is the machine's: one run at a time
    sys.exit(driver_main(lambda args: [
        ("log_levels", lambda folder: log_levels(args, folder)),
        ("browser_gets_one_argument", lambda folder: browser_gets_one_argument(args, folder)),
        ("bare_browser_is_passed_over", lambda folder: bare_browser_is_passed_over(args, folder)),
    ]))

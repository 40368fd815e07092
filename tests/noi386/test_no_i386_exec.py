#!/usr/bin/env python3
"""The supervisor no-i386-exec refuses every exec of an i386 program in the
tree beneath it with ENOEXEC, however the program is named (a full path, a
path from the working folder, a descriptor, a script whose interpreter it
is); it lets 64-bit programs, scripts and the emulator run, and leaves with
the command's status.

    test_no_i386_exec.py SUPERVISOR I386_PROGRAM --emulator=QEMU_OR_EMPTY

Where the kernel refuses i386 programs itself, their refusal shows
nothing; so every way of starting one is also tried with a copy of a
64-bit program that the supervisor is told to refuse (--also-refuse), and
that runs without it. Exits 77 (skipped) where the kernel offers no seccomp
user notifications. (Beneath a supervisor already, the one under test runs
its command beneath the outer one, which cannot know the stand-in: those
cases are then left out, with a line that says so.)"""
import errno
import os
import shutil
import signal
import subprocess
import sys
import tempfile

INSIDE = "--inside"
WAYS = ["full_path", "from_folder", "descriptor", "interpreter"]


def attempt(run):
    """Runs run() in a child that execs; answers ("errno", N) when the exec
    failed, else ("status", N) with the program's exit status."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read_end)
        try:
            run()
        except OSError as error:
            os.write(write_end, str(error.errno).encode())
        os._exit(0)
    os.close(write_end)
    failed = os.read(read_end, 64)
    os.close(read_end)
    _, status = os.waitpid(pid, 0)
    if failed:
        return ("errno", int(failed))
    return ("status", os.waitstatus_to_exitcode(status))


def ways_to_start(program, folder):
    """(way, function that execs the program that way) for each of WAYS."""
    name = os.path.basename(program)
    script = os.path.join(folder, name + ".script")
    with open(script, "w") as f:
        f.write("#!%s\n" % program)
    os.chmod(script, 0o755)

    def from_folder():
        os.chdir(os.path.dirname(program))
        os.execv("./" + name, [name])

    def by_descriptor():
        os.execve(os.open(program, os.O_RDONLY), [name], dict(os.environ))

    return [("full_path", lambda: os.execv(program, [name])),
            ("from_folder", from_folder),
            ("descriptor", by_descriptor),
            ("interpreter", lambda: os.execv(script, [script]))]


def inside(programs, emulator, folder):
    """Every way of starting each program, and programs to let run; each
    answer on a line "CASE KIND VALUE"."""
    cases = []
    for label, program in programs:
        cases += [(label + "." + way, run) for way, run in ways_to_start(program, folder)]
    plain = os.path.join(folder, "plain")
    with open(plain, "w") as f:
        f.write("#!/bin/sh\nexit 5\n")
    os.chmod(plain, 0o755)
    cases += [("native", lambda: os.execv("/bin/sh", ["sh", "-c", "exit 6"])),
              ("script", lambda: os.execv(plain, ["plain"]))]
    if emulator:
        i386 = dict(programs)["i386"]
        cases.append(("emulator", lambda: os.execv(emulator, [emulator, i386])))
    for case, run in cases:
        kind, value = attempt(run)
        print(case, kind, value, flush=True)


def run_inside(supervisor, options, programs, emulator, folder):
    arguments = [sys.executable, os.path.abspath(__file__), INSIDE, emulator, folder]
    for label, program in programs:
        arguments += [label, program]
    prefix = [supervisor] + options if supervisor else []
    result = subprocess.run(prefix + arguments, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    answers = {}
    for line in result.stdout.splitlines():
        case, kind, value = line.split()
        answers[case] = (kind, int(value))
    return result, answers


def main():
    if sys.argv[1] == INSIDE:
        emulator, folder, rest = sys.argv[2], sys.argv[3], sys.argv[4:]
        inside(list(zip(rest[0::2], rest[1::2])), emulator, folder)
        return 0
    supervisor = sys.argv[1]
    emulator = sys.argv[3].split("=", 1)[1] if len(sys.argv) > 3 else ""
    probe = subprocess.run([supervisor, "/bin/true"], stderr=subprocess.PIPE, text=True)
    if probe.returncode == 125 and "cannot install" in probe.stderr:
        print("skipped: " + probe.stderr.strip())
        return 77
    nested = os.environ.get("QN_NO_I386_EXEC") == "1"

    failures = []
    expected = {}
    with tempfile.TemporaryDirectory() as folder:
        i386 = os.path.join(folder, "i386_program")
        shutil.copy(sys.argv[2], i386)
        programs = [("i386", i386)]
        options = []
        if nested:
            print("beneath a supervisor already: the stand-in's cases are left out")
        else:
            # A 64-bit program that runs here, refused by the supervisor on request.
            stand_in = os.path.join(folder, "stand_in")
            shutil.copy("/bin/true", stand_in)
            programs.append(("stand_in", stand_in))
            options = ["--also-refuse", stand_in]
            _, free = run_inside(None, [], [("stand_in", stand_in)], "", folder)
            for way in WAYS:
                if free.get("stand_in." + way) != ("status", 0):
                    failures.append("the stand-in does not run %s without the supervisor: %s" %
                                    (way, free.get("stand_in." + way)))
        for label, _ in programs:
            expected.update({label + "." + way: ("errno", errno.ENOEXEC) for way in WAYS})
        expected.update({"native": ("status", 6), "script": ("status", 5)})
        if emulator:
            expected["emulator"] = ("status", 7)
        result, answers = run_inside(supervisor, options, programs, emulator, folder)
    if result.returncode != 0:
        failures.append("the probe beneath the supervisor ended with %d: %s" %
                        (result.returncode, result.stderr))
    for case, want in expected.items():
        got = answers.get(case)
        print("%-22s %s" % (case, got))
        if got != want:
            failures.append("%s: expected %s, got %s" % (case, want, got))

    # The command's status passes through: an exit status, a signal, a
    # command that cannot be found.
    for command, want in [(["sh", "-c", "exit 9"], 9),
                          (["sh", "-c", "kill -KILL $$"], -signal.SIGKILL),
                          (["sh", "-c", "kill -TERM $$"], -signal.SIGTERM),
                          (["no-such-program-anywhere"], 127)]:
        got = subprocess.run([supervisor] + command, stderr=subprocess.DEVNULL).returncode
        print("%-22s %s" % (" ".join(command), got))
        if got != want:
            failures.append("%s: status %d, expected %d" % (command, got, want))

    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

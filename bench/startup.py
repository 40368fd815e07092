#!/usr/bin/env python3
"""Start and end of whole processes, against a peer in the same run:
  - startup_console: the console sample application console_args, which
    prints one line, against a plain C program that prints one line;
  - startup_console_linked: the same against a plain C++ program linked
    against the libraries apprunner links (GLib, GObject, libstdc++): the
    dynamic linker's part of apprunner's start, its floor;
  - startup_window: the GUI sample application window_first_paint, a Window
    of the class library with a push button and a static text that ends at
    its first Paint (the window's first expose handled and drawn), against
    a bare GTK 2 program with the same widgets that ends at its window's
    first expose (needs a display: scripts/bench.sh provides a virtual one).
Each round runs the programs of a comparison one after the other, so that a
change of load meets all of them alike; each figure is the median of the
rounds. Every run's output is checked, so a run that failed cannot pass
for a fast one. With --baseline APPRUNNER the sample objects are linked
against that runtime too (another build, say main's) and measured in the
same rounds: its ratios are printed as "baseline <name> <value>" lines,
which scripts/bench.sh shows beside this runtime's. Where i386 runs under
the emulator, each program also runs once under the instruction-counting
plug-in (bench/insn): the guest instructions of the whole process and of
its own code (for apprunner: the runtime's own start-up, without the
dynamic linker and the libraries), and "ratio <name>_insns <ours / peer>".

    startup.py --config BUILD/bench/startup.txt [--rounds N] [--baseline APPRUNNER]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def read_config(path):
    config = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key:
                config[key] = value
    return config


class Program:
    def __init__(self, name, path, expected, emulator, env):
        self.name = name
        self.command = ([emulator] if emulator else []) + [path]
        self.expected = expected
        self.env = env
        self.times = []

    def run(self, folder):
        start = time.perf_counter()
        completed = subprocess.run(self.command, cwd=folder, env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.times.append(time.perf_counter() - start)
        if self.expected not in completed.stdout.decode("latin-1"):
            sys.exit("%s: unexpected output (status %d)\n%s%s" % (
                self.name, completed.returncode, completed.stdout.decode("latin-1"),
                completed.stderr.decode("latin-1")))

    def median(self):
        return statistics.median(self.times)


def compare(label, programs, rounds, folder):
    """programs: ours, the peer, then optionally the baseline's."""
    for program in programs:
        program.run(folder)  # warm-up, not counted
        program.times.clear()
    for _ in range(rounds):
        for program in programs:
            program.run(folder)
    for program in programs:
        print("%-28s median %8.2f ms  min %8.2f ms  (%d runs)" % (
            program.name, program.median() * 1000, min(program.times) * 1000,
            len(program.times)))
    ours, peer = programs[0], programs[1]
    print("ratio %s %.3f" % (label, ours.median() / peer.median()))
    if len(programs) > 2:
        print("baseline %s %.3f" % (label, programs[2].median() / peer.median()))


def count_instructions(config, program, folder):
    """(all, own) guest instructions of one run, or None."""
    plugin = config.get("insn_plugin", "")
    if not config["emulator"] or not plugin or not os.path.exists(plugin):
        return None
    log = os.path.join(folder, "insn.log")
    command = [config["emulator"], "-plugin", plugin + ",whole=on", "-d", "plugin", "-D", log]
    subprocess.run(command + program.command[1:], cwd=folder, env=program.env,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(log) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 3 and fields[0] == "guest-instructions-whole":
                    return int(fields[1]), int(fields[2])
    except OSError:
        pass
    return None


def compare_instructions(config, label, programs, folder):
    counts = [count_instructions(config, program, folder) for program in programs]
    for program, count in zip(programs, counts):
        if count:
            print("%-28s %10.3f M guest instructions, %10.3f M of its own code" % (
                program.name, count[0] / 1e6, count[1] / 1e6))
    if counts[0] and counts[1]:
        print("ratio %s_insns %.3f" % (label, counts[0][0] / counts[1][0]))
        if len(programs) > 2 and counts[2]:
            print("baseline %s_insns %.3f" % (label, counts[2][0] / counts[1][0]))


def link(config, runner, source_object, out, folder):
    emulator = config["emulator"]
    command = ([emulator] if emulator else []) + [config["imagelink"], "--runner", runner,
                                                  "-o", out, source_object]
    subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--config", required=True)
    parser.add_argument("--rounds", type=int, default=int(os.environ.get("STARTUP_ROUNDS", 31)))
    parser.add_argument("--baseline", default="")
    args = parser.parse_args()
    config = read_config(args.config)
    # The links run in a folder of their own.
    baseline = os.path.abspath(args.baseline) if args.baseline else ""
    emulator = config["emulator"]
    console_env = dict(os.environ)
    console_env.pop("DISPLAY", None)
    window_env = dict(os.environ)
    if not window_env.get("DISPLAY"):
        sys.exit("startup.py: the window comparison needs a display")

    with tempfile.TemporaryDirectory(prefix="qn-startup-") as folder:
        console = [Program("console_args", config["console"], "args(0) = [", emulator, console_env),
                   Program("plain C", config["plain"], "args(0) = [", emulator, console_env)]
        window = [Program("window_first_paint", config["window"], "first paint", emulator,
                          window_env),
                  Program("bare GTK 2", config["gtk"], "first paint", emulator, window_env)]
        if baseline:
            for programs, key in ((console, "console"), (window, "window")):
                out = os.path.join(folder, key + "_baseline")
                link(config, baseline, config[key + "_object"], out, folder)
                programs.append(Program(programs[0].name + " (baseline)", out,
                                        programs[0].expected, emulator, programs[0].env))
        compare("startup_console", console, args.rounds, folder)
        compare_instructions(config, "startup_console", console, folder)
        if config.get("plain_linked"):
            linked = [Program("console_args", config["console"], "args(0) = [", emulator,
                              console_env),
                      Program("plain C++ (GLib, GObject)", config["plain_linked"], "args(0) = [",
                              emulator, console_env)]
            if baseline:
                linked.append(console[2])
            compare("startup_console_linked", linked, args.rounds, folder)
            compare_instructions(config, "startup_console_linked", linked, folder)
        # A window costs far more than a line: fewer rounds say as much.
        compare("startup_window", window, max(5, args.rounds // 2), folder)
        compare_instructions(config, "startup_window", window, folder)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Where a benchmark's guest instructions go, under the emulator.

Runs a benchmark program of build-bench/ (or --build) in its counting run
through qemu-i386 with the counting plug-in's profile mode
(bench/insn/qemu_insn_count.c, "profile=on"), for one marked region
(--region, the id the benchmark gives BenchMarkStart) or the whole run, and
prints the functions that executed the most instructions, then the busiest
blocks. Addresses are named from the guest's memory map, which the counting
run writes as it ends (QN_BENCH_MAPS, BenchInstructions.h), and the symbols
of each file (nm; the dynamic symbols of stripped libraries).

  python3 scripts/bench_profile.py bench_database --region 3 [--top 40]

bench_database's regions: 1 insert100k, 3 lookup10k with one table (the
engine only), 5 lookup10k, 7 scan_where, 9 order100k, 11 range10k,
13 range100, 15 like_prefix, 17 group1k, 19 join1k, 21 join1k_nokey,
23 join10k, 25 scan1m, 27 update10, 29 refill100k, 31 commit1k (the even
ones are sqlite3's).
"""
import argparse
import bisect
import collections
import os
import re
import subprocess
import sys
import tempfile


def load_bias(path, start):
    """The load bias of a file whose offset 0 is mapped at start."""
    try:
        out = subprocess.run(["readelf", "-lW", path], capture_output=True, text=True).stdout
    except OSError:
        return start
    for line in out.splitlines():
        fields = line.split()
        if fields and fields[0] == "LOAD":
            return start - int(fields[2], 16)
    return start


def symbols(path):
    """Sorted (address, name) of a file's functions, from its symbol table or,
    when stripped, its dynamic symbols."""
    table = {}
    for extra in ([], ["-D"]):
        out = subprocess.run(["nm", "-C", "--defined-only", *extra, path],
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            m = re.match(r"([0-9a-fA-F]+) [tTwWiI] (.*)", line)
            # Assembler labels (.L123) lie inside functions: not names.
            if m and not m.group(2).startswith(".L"):
                table.setdefault(int(m.group(1), 16), m.group(2))
        if table:
            break
    return sorted(table.items())


class Namer:
    def __init__(self, maps_path):
        self.files = []  # (start, end, path)
        first = {}
        with open(maps_path) as maps:
            for line in maps:
                fields = line.split()
                if len(fields) < 6 or not fields[5].startswith("/"):
                    continue
                start, end = (int(x, 16) for x in fields[0].split("-"))
                self.files.append((start, end, fields[5]))
                if int(fields[2], 16) == 0:
                    first.setdefault(fields[5], start)
        self.files.sort()
        self.bias = {p: load_bias(p, s) for p, s in first.items()}
        self.tables = {}

    def name(self, address):
        i = bisect.bisect_right(self.files, (address, float("inf"), "")) - 1
        if i < 0 or address >= self.files[i][1]:
            return "?", "?"
        path = self.files[i][2]
        if path not in self.tables:
            table = symbols(path)
            self.tables[path] = ([a for a, _ in table], [n for _, n in table])
        addrs, names = self.tables[path]
        at = address - self.bias.get(path, 0)
        j = bisect.bisect_right(addrs, at) - 1
        return os.path.basename(path), names[j] if j >= 0 else "+%x" % at


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--region", type=int, default=-1)
    parser.add_argument("--top", type=int, default=40)
    parser.add_argument("args", nargs="*", help="more arguments of the counting run")
    a = parser.parse_args()
    program = a.program if "/" in a.program else os.path.join(a.build, "bench", a.program)
    emulator = open(os.path.join(a.build, "bench", "emulator.txt")).read().strip()
    plugin = os.path.join(a.build, "bench", "qemu_insn_count.so")
    if not emulator or not os.path.exists(plugin):
        sys.exit("no emulator or no counting plug-in in " + a.build)
    with tempfile.TemporaryDirectory(prefix="qn_profile_") as folder:
        log, maps = os.path.join(folder, "log"), os.path.join(folder, "maps")
        options = "profile=on" + (",region=%d" % a.region if a.region >= 0 else "")
        subprocess.run([emulator, "-plugin", plugin + "," + options, "-d", "plugin", "-D", log,
                        program, "--count-instructions", *a.args],
                       env=dict(os.environ, QN_BENCH_MAPS=maps), stdout=subprocess.DEVNULL,
                       check=True)
        blocks = []
        with open(log) as lines:
            for line in lines:
                if line.startswith("guest-profile "):
                    _, at, count = line.split()
                    blocks.append((int(at, 16), int(count)))
        namer = Namer(maps)
    total = sum(c for _, c in blocks) or 1
    functions = collections.Counter()
    named = {}
    for at, count in blocks:
        named[at] = namer.name(at)
        functions[named[at]] += count
    print("%d guest instructions%s" % (total, " in region %d" % a.region if a.region >= 0 else ""))
    print("\n%14s %6s  function (file)" % ("instructions", "%"))
    for (file, name), count in functions.most_common(a.top):
        print("%14d %5.1f%%  %s (%s)" % (count, 100.0 * count / total, name[:110], file))
    print("\n%14s %6s  block" % ("instructions", "%"))
    for at, count in blocks[:a.top // 2]:
        print("%14d %5.1f%%  %08x %s" % (count, 100.0 * count / total, at, named[at][1][:100]))


if __name__ == "__main__":
    main()

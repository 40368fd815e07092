#!/usr/bin/env python3
"""Checks that programs and plug-ins are built as Debian builds them:

  check_hardening.py [--fortified] [--program FILE]... [--library FILE]...

Every file: full RELRO (a GNU_RELRO segment and immediate binding, so that
the relocated data and the global offset table are read-only before any of
its code runs), no text relocations, a stack that is not executable, and
stack protection (it calls __stack_chk_fail). A program is also
position-independent (ET_DYN, flagged PIE); with --fortified, a program
calls the C library's checked functions (__memcpy_chk and the like).
Where devscripts' hardening-check is installed, it must agree on the
programs. Exits 1 naming each file and what it lacks."""
import argparse
import re
import shutil
import subprocess
import sys


def readelf(*arguments):
    return subprocess.run(["readelf", "-W", *arguments], check=True, stdout=subprocess.PIPE,
                          universal_newlines=True).stdout


def dynamic_symbols(path):
    names = set()
    for line in readelf("--dyn-syms", path).splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[0].endswith(":"):
            names.add(fields[7].split("@")[0])
    return names


def problems(path, program, fortified):
    found = []
    header = readelf("-h", path)
    segments = readelf("-l", path)
    dynamic = readelf("-d", path)
    symbols = dynamic_symbols(path)
    if program:
        if not re.search(r"Type:\s+DYN", header):
            found.append("is not position-independent (ELF type is not ET_DYN)")
        if not re.search(r"FLAGS_1\).*\bPIE\b", dynamic):
            found.append("is not flagged PIE")
    if not re.search(r"^\s*GNU_RELRO\s", segments, re.M):
        found.append("has no GNU_RELRO segment")
    if not (re.search(r"\(FLAGS\).*\bBIND_NOW\b", dynamic) or
            re.search(r"\(FLAGS_1\).*\bNOW\b", dynamic) or re.search(r"\(BIND_NOW\)", dynamic)):
        found.append("binds lazily (no BIND_NOW)")
    if re.search(r"\(TEXTREL\)", dynamic) or re.search(r"\(FLAGS\).*\bTEXTREL\b", dynamic):
        found.append("has text relocations")
    stack = re.search(r"^\s*GNU_STACK\s.*$", segments, re.M)
    if not stack or "E" in stack.group(0).split()[-2]:
        found.append("has an executable stack")
    if not symbols & {"__stack_chk_fail", "__stack_chk_fail_local"}:
        found.append("is not built with stack protection (no __stack_chk_fail)")
    if program and fortified and not any(re.fullmatch(r"__\w+_chk", s) for s in symbols):
        found.append("calls none of the checked C-library functions (_FORTIFY_SOURCE)")
    return found


def hardening_check(path, fortified):
    tool = shutil.which("hardening-check")
    if not tool:
        return []
    skip = [] if fortified else ["--nofortify"]
    run = subprocess.run([tool, *skip, path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         universal_newlines=True)
    return [] if run.returncode == 0 else ["fails hardening-check:\n" + run.stdout]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fortified", action="store_true")
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--library", action="append", default=[])
    options = parser.parse_args()
    failures = 0
    for path, program in [(p, True) for p in options.program] + [(p, False) for p in options.library]:
        found = problems(path, program, options.fortified)
        if program:
            found += hardening_check(path, options.fortified)
        for problem in found:
            print("%s %s" % (path, problem))
        failures += len(found)
    if not failures:
        print("hardened: %s" % " ".join(options.program + options.library))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""libQNControlKit reaches the runtime only through the resolver its entry
receives. Its dynamic symbols show it:
- no symbol it leaves undefined is one that only the runtime program
  defines (one the libraries it names as needed define too, as operator new
  or a C library function, is theirs);
- it names no library of the runtime as needed;
- it exports only C names (the plug-in interface), QUILPluginMain among
  them, and nothing of its own build of the support library.

    check_symbols.py LIBRARY RUNTIME
"""
import os
import re
import subprocess
import sys

LIBRARY_FOLDERS = ["/usr/lib/i386-linux-gnu", "/lib/i386-linux-gnu", "/usr/lib32", "/lib32"]
INTERFACE = {"QUILPluginMain", "PluginEntry", "HCallResolver", "QUILRegisterControl",
             "QUILstringToOSType"}


def dynamic_symbols(path):
    """(defined, undefined): the names of the dynamic symbol table, without
    versions; defined ones only when global or weak and visible."""
    out = subprocess.run(["readelf", "--dyn-syms", "-W", path], check=True,
                         stdout=subprocess.PIPE, universal_newlines=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0].rstrip(":").isdigit():
            continue
        bind, visibility, index, name = fields[4], fields[5], fields[6], fields[7]
        name = name.split("@")[0]
        if not name:
            continue
        if index == "UND":
            undefined.add(name)
        elif index != "ABS" and bind in ("GLOBAL", "WEAK") and visibility == "DEFAULT":
            defined.add(name)
    return defined, undefined


def needed(path):
    out = subprocess.run(["readelf", "-d", "-W", path], check=True, stdout=subprocess.PIPE,
                         universal_newlines=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def find_library(soname):
    for folder in LIBRARY_FOLDERS:
        path = os.path.join(folder, soname)
        if os.path.exists(path):
            return path
    return None


def main():
    library, runtime = sys.argv[1], sys.argv[2]
    problems = []
    exported, undefined = dynamic_symbols(library)
    runtime_defined, _ = dynamic_symbols(runtime)
    libraries = needed(library)
    from_libraries = set()
    for soname in libraries:
        if "QN" in soname or "apprunner" in soname:
            problems.append("needs a library of the runtime: %s" % soname)
        path = find_library(soname)
        if not path:
            problems.append("needs %s, which is not installed" % soname)
            continue
        from_libraries |= dynamic_symbols(path)[0]
    for name in sorted(undefined & runtime_defined - from_libraries):
        problems.append("takes %s from the runtime by linking, not through the resolver" % name)
    for name in sorted(exported):
        if name.startswith("_Z"):
            problems.append("exports a C++ symbol: %s" % name)
    for name in sorted(INTERFACE - exported):
        problems.append("does not export %s" % name)
    if not undefined & from_libraries:
        problems.append("takes nothing from the libraries it needs (did the check read it?)")
    for problem in problems:
        print(problem)
    print("%d exported, %d undefined, needs %s" % (len(exported), len(undefined),
                                                  ", ".join(libraries)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Inside a layer, calls keep the sub-folders' order as includes do
(tests/layers/subfolders.txt, lowest first). A header may declare a
function that a later sub-folder defines, and the include check cannot see
the call that follows; the object files can. This check reads their
symbols (nm) and reports every symbol that an object of one sub-folder
uses and that only a later sub-folder of the same layer, or the layer's
wiring at its root, defines. A pair of sub-folders may stay on the
allowance list, each entry with its reason; an entry that no longer
matches anything is reported too, so the list only shrinks.

    check_symbols.py ORDER_FILE ALLOWANCE_FILE OBJECT...
        (objects as the build makes them: .../qn_<layer>.dir/<layer>/
         <sub-folder>/.../<name>.o; NM names the nm program, default nm)

The allowance file has one entry a line, "layer: from -> to: reason".
"""
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_subfolders import read_order  # noqa: E402

WIRING = "(root)"  # the layer's own files: its wiring, above every sub-folder
LIBRARY_DIR = re.compile(r"^qn_(\w+)\.dir$")
ALLOWANCE = re.compile(r"^(\w+):\s*([\w()]+)\s*->\s*([\w()]+)\s*:\s*(\S.*)$")
# Symbols every object may define for itself: inline functions, templates,
# vtables and type information emitted where they are used.
SHARED_KINDS = set("VvWwuiC")
# The global operator new and delete (and their array, sized and nothrow
# forms): the C++ library defines them and the program replaces them with
# its own allocator (support/memory/). Every file that uses new or a
# standard container calls them whoever defines them, so they tie no
# sub-folder to the one that holds the replacement.
REPLACEABLE = re.compile(r"^_Z(nw|na|dl|da)")


def place(path):
    """(layer, sub-folder or WIRING) of an object file, or None."""
    parts = os.path.normpath(path).split(os.sep)
    for n, part in enumerate(parts):
        match = LIBRARY_DIR.match(part)
        if match and n + 2 < len(parts) and parts[n + 1] == match.group(1):
            rest = parts[n + 2:]
            return match.group(1), rest[0] if len(rest) > 1 else WIRING
    return None


def read_symbols(objects, nm):
    """{object: (defined strong, defined shared, undefined)} by nm."""
    symbols = {}
    for start in range(0, len(objects), 200):
        batch = objects[start:start + 200]
        out = subprocess.run([nm, "-A", "-P"] + batch, check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            name_part, _, rest = line.rpartition(": ")
            fields = rest.split()
            if not name_part or len(fields) < 2:
                continue
            symbol, kind = fields[0], fields[1]
            entry = symbols.setdefault(name_part, (set(), set(), set()))
            if kind == "U":
                entry[2].add(symbol)
            elif kind in SHARED_KINDS:
                entry[1].add(symbol)
            elif kind.isupper():
                entry[0].add(symbol)
        for name in batch:
            symbols.setdefault(name, (set(), set(), set()))
    return symbols


def upward_references(objects, order, nm="nm"):
    """{(layer, from, to): {(object, symbol)}} for every use of a symbol
    that only a later sub-folder (or the root) of the same layer defines."""
    places = {}
    for path in objects:
        where = place(path)
        if where and where[0] in order:
            places[path] = where
    symbols = read_symbols(sorted(places), nm)
    ranks = {}
    for layer, subfolders in order.items():
        ranks[layer] = {name: n for n, name in enumerate(subfolders)}
        ranks[layer][WIRING] = len(subfolders)
    definers = collections.defaultdict(set)  # (layer, symbol) -> sub-folders
    for path, (strong, shared, _) in symbols.items():
        layer, sub = places[path]
        for symbol in strong | shared:
            definers[(layer, symbol)].add(sub)
    found = collections.defaultdict(set)
    for path, (_, _, undefined) in symbols.items():
        layer, sub = places[path]
        if sub == WIRING:
            continue  # the wiring reaches every sub-folder
        rank = ranks[layer]
        own = rank.get(sub, -1)
        for symbol in undefined:
            if REPLACEABLE.match(symbol):
                continue
            where = definers.get((layer, symbol))
            if not where or any(rank.get(d, -1) <= own for d in where):
                continue  # another layer's, the platform's, or defined at or below
            target = min(where, key=lambda d: rank.get(d, -1))
            found[(layer, sub, target)].add((path, symbol))
    return found


def read_allowances(path):
    """{(layer, from, to): reason}; a line without a reason is an error."""
    allowed = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            match = ALLOWANCE.match(line)
            if not match:
                raise ValueError("%s:%d: expected 'layer: from -> to: reason'" % (path, number))
            allowed[match.group(1, 2, 3)] = match.group(4)
    return allowed


def demangle(names, nm_filter="c++filt"):
    try:
        out = subprocess.run([nm_filter], input="\n".join(names), capture_output=True,
                             text=True, check=True).stdout.splitlines()
        return out if len(out) == len(names) else names
    except (OSError, subprocess.CalledProcessError):
        return names


def check(objects, order, allowed, nm="nm"):
    found = upward_references(objects, order, nm)
    lines = []
    for key in sorted(found):
        if key in allowed:
            continue
        layer, sub, target = key
        uses = sorted(found[key])
        readable = demangle([symbol for _, symbol in uses])
        lines.append("%s: '%s' uses %d symbol(s) that only '%s' defines (a later sub-folder):" %
                     (layer, sub, len(uses), target))
        for (path, _), name in zip(uses, readable):
            lines.append("    %s: %s" % (os.path.basename(path)[:-2], name))
    for key in sorted(set(allowed) - set(found)):
        lines.append("%s: %s -> %s: allowed but no longer used; remove the entry" % key)
    return lines


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    try:
        order = read_order(sys.argv[1])
        allowed = read_allowances(sys.argv[2])
    except ValueError as error:
        sys.exit(str(error))
    # CMake hands each library's objects as one ';'-separated argument.
    objects = [path for arg in sys.argv[3:] for path in arg.split(";") if path]
    if not any(place(path) for path in objects):
        sys.exit("no object file of a layer among the arguments")
    lines = check(objects, order, allowed, os.environ.get("NM", "nm"))
    for line in lines:
        print(line)
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main())

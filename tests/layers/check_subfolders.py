#!/usr/bin/env python3
"""Inside a layer, the sub-folders have an order too (tests/layers/
subfolders.txt, lowest first): a file includes headers of its own sub-folder
and of those before it, never of one after it. The files at the root of a
layer with sub-folders are its wiring (<Layer>Layer, <Layer>EntryPoints):
they may include every sub-folder, and no sub-folder includes them. A layer
listed without sub-folders keeps its files at its root. Every sub-folder is
placed in the list, so a new one is placed before it is used.

    check_subfolders.py SOURCE_FOLDER ORDER_FILE [LAYER...]
        (each LAYER that has a folder must have a line in ORDER_FILE)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
WIRING = re.compile(r'^[A-Za-z]+(Layer|EntryPoints)\.(h|cpp)$')


def read_order(path):
    """{layer: [sub-folder, ...]} in the file's order, lowest first."""
    order = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            layer, sep, rest = line.partition(":")
            if not sep or not layer.strip():
                raise ValueError("%s:%d: expected 'layer: sub-folder ...'" % (path, number))
            order[layer.strip()] = rest.split()
    return order


def check(source, order, layers=()):
    found = []
    for layer in layers:
        if layer not in order and os.path.isdir(os.path.join(source, layer)):
            found.append("%s/: a layer that the order file does not list" % layer)
    for layer, subfolders in order.items():
        top = os.path.join(source, layer)
        if not os.path.isdir(top):
            found.append("%s/: a layer in the order file that has no folder" % layer)
            continue
        rank = {name: n for n, name in enumerate(subfolders)}
        present = sorted(d for d in os.listdir(top) if os.path.isdir(os.path.join(top, d)))
        for name in present:
            if name not in rank:
                found.append("%s/%s/: a sub-folder that the order file does not place" %
                             (layer, name))
        for name in subfolders:
            if name not in present:
                found.append("%s/%s/: placed by the order file but not there" % (layer, name))
        if subfolders:
            for name in sorted(os.listdir(top)):
                if os.path.isfile(os.path.join(top, name)) and not WIRING.match(name):
                    found.append("%s/%s: only the layer's wiring (<Layer>Layer, "
                                 "<Layer>EntryPoints) stays at its root" % (layer, name))
        for folder, _, names in os.walk(top):
            relative = os.path.relpath(folder, top)
            if relative == ".":
                continue  # the wiring includes what it wires
            own = relative.split(os.sep)[0]
            if own not in rank:
                continue  # reported above
            for name in sorted(names):
                path = os.path.join(folder, name)
                with open(path, errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        parts = match.group(1).split("/")
                        if parts[0] != layer or len(parts) < 2:
                            continue
                        where = "%s:%d: %s" % (os.path.relpath(path, source), number,
                                               line.strip())
                        if len(parts) == 2:
                            found.append("%s: '%s' includes the wiring of %s" %
                                         (where, own, layer))
                        elif rank.get(parts[1], -1) > rank.get(own, -1):
                            found.append("%s: '%s' is below '%s' in %s" %
                                         (where, own, parts[1], layer))
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    try:
        order = read_order(sys.argv[2])
    except ValueError as error:
        sys.exit(str(error))
    found = check(sys.argv[1], order, sys.argv[3:])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

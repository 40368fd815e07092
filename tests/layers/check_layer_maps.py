#!/usr/bin/env python3
"""Each layer maps itself in the opening comment of its layer header
(src/<layer>/<Layer>Layer.h, or <Layer>EntryPoints.h where a layer has no
wiring of its own): its sub-folders, lowest first, one `//   name/` line
each; the owner headers it holds of what compiled code, plug-ins or files
share; and the hooks it offers the layers above. This check keeps the maps
true to the tree:

  - the sub-folders the map names are those of tests/layers/subfolders.txt,
    in its order;
  - every owner header (the headers tests/headers/OwnerHeaders.c compiles
    as C) is named in its layer's map by its path inside the layer;
  - every hook a layer declares (QN_HOOK) is named by its setter.

    check_layer_maps.py SOURCE_FOLDER ORDER_FILE OWNER_HEADERS_FILE
"""
import os
import re
import sys

MAP_ENTRY = re.compile(r"^//\s{2,}([a-z0-9_]+)/(?=\s|$)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
HOOK = re.compile(r'\bQN_HOOK\s*\([^;]*?"(\w+)')
COMMENT = re.compile(r"//[^\n]*")
MAP_HEADER = re.compile(r"^[A-Z][A-Za-z]*(Layer|EntryPoints)\.h$")


def read_order(path):
    """{layer: [sub-folder, ...]} in the file's order."""
    order = {}
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                layer, _, rest = line.partition(":")
                order[layer.strip()] = rest.split()
    return order


def map_header(top):
    """The layer header that holds the map: <Layer>Layer.h, else the
    <Layer>EntryPoints.h of a layer without wiring; None when neither is
    there."""
    names = sorted(n for n in os.listdir(top) if MAP_HEADER.match(n))
    for suffix in ("Layer.h", "EntryPoints.h"):
        for name in names:
            if name.endswith(suffix):
                return os.path.join(top, name)
    return None


def opening_comment(path):
    lines = []
    with open(path) as f:
        for line in f:
            if not line.startswith("//"):
                break
            lines.append(line.rstrip("\n"))
    return "\n".join(lines)


def check(source, order, owner_headers):
    found = []
    owners = {}
    for include in owner_headers:
        layer, _, inside = include.partition("/")
        owners.setdefault(layer, []).append(inside)
    for layer, subfolders in order.items():
        top = os.path.join(source, layer)
        if not os.path.isdir(top):
            continue  # the sub-folder check reports it
        header = map_header(top)
        if not header:
            found.append("%s/: no layer header (<Layer>Layer.h) holds the layer's map" % layer)
            continue
        shown = os.path.relpath(header, source)
        comment = opening_comment(header)
        named = []
        for name in MAP_ENTRY.findall(comment):
            if name not in named:
                named.append(name)
        for name in subfolders:
            if name not in named:
                found.append("%s: the map does not name the sub-folder %s/" % (shown, name))
        for name in named:
            if name not in subfolders:
                found.append("%s: the map names %s/, which the layer does not have" %
                             (shown, name))
        kept = [n for n in named if n in subfolders]
        expected = [n for n in subfolders if n in named]
        if kept != expected:
            found.append("%s: the map's sub-folders are not in the layer's order (%s)" %
                         (shown, " ".join(subfolders)))
        for inside in owners.get(layer, []):
            if inside not in comment:
                found.append("%s: the map does not name the owner header %s" % (shown, inside))
        for folder, _, files in sorted(os.walk(top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, errors="replace") as f:
                    text = COMMENT.sub("", f.read())
                for setter in HOOK.findall(text):
                    if not re.search(r"\b%s\b" % re.escape(setter), comment):
                        found.append("%s: the map does not name the hook %s (%s)" %
                                     (shown, setter, os.path.relpath(path, source)))
    return found


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source, order_file, owner_file = argv[1:]
    with open(owner_file) as f:
        owner_headers = INCLUDE.findall(f.read())
    found = check(source, read_order(order_file), owner_headers)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

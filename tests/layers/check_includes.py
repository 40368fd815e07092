#!/usr/bin/env python3
"""A layer uses only the layers below it. Calls the wrong way are link
errors, but a header of a higher layer (inline code, a record, a constant)
can be included without one: this check finds such includes.

    check_includes.py SOURCE_FOLDER LAYER...   (the layers lowest first)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')


def wrong_way_includes(source, layers):
    rank = {layer: n for n, layer in enumerate(layers)}
    found = []
    for layer in layers:
        for folder, _, names in os.walk(os.path.join(source, layer)):
            for name in sorted(names):
                path = os.path.join(folder, name)
                with open(path, errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if match and rank.get(match.group(1), -1) > rank[layer]:
                            found.append("%s:%d: %s" % (os.path.relpath(path, source), number,
                                                        line.strip()))
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    found = wrong_way_includes(sys.argv[1], sys.argv[2:])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

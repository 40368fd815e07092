#!/usr/bin/env python3
"""The toolkit (GTK, GDK, GdkPixbuf, Pango, Cairo) stays in the files that
call it. Headers name its types through support/platform/GtkForward.h and include
none of its headers, so that a file including a pane or a drawing port does
not compile the toolkit; and the given top-level files include none of them,
directly or through any project header.

    check_toolkit_includes.py SOURCE_FOLDER [FILE...]
        (each FILE relative to SOURCE_FOLDER: checked through its includes)
"""
import os
import re
import sys

SYSTEM = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
PROJECT = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TOOLKIT = re.compile(r'^(gtk|gdk|gdk-pixbuf|pango|cairo)/|^cairo[-.]')


def includes(path):
    """(line number, system include or None, project include or None)."""
    with open(path, errors="replace") as f:
        for number, line in enumerate(f, 1):
            system, project = SYSTEM.match(line), PROJECT.match(line)
            if system or project:
                yield number, system and system.group(1), project and project.group(1)


def toolkit_headers(source):
    found = []
    for folder, _, names in os.walk(source):
        for name in sorted(names):
            if not name.endswith(".h"):
                continue
            path = os.path.join(folder, name)
            for number, system, _ in includes(path):
                if system and TOOLKIT.match(system):
                    found.append("%s:%d: a header includes <%s>" %
                                 (os.path.relpath(path, source), number, system))
    return found


def resolve(source, including, name):
    for candidate in (os.path.join(source, name),
                      os.path.join(os.path.dirname(including), name)):
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def toolkit_through_includes(source, start):
    """The first chain of project includes from start that reaches a toolkit
    header, or None."""
    seen = set()
    stack = [(os.path.normpath(os.path.join(source, start)), [start])]
    while stack:
        path, chain = stack.pop()
        if path in seen:
            continue
        seen.add(path)
        for number, system, project in includes(path):
            if system and TOOLKIT.match(system):
                return " -> ".join(chain) + ":%d: <%s>" % (number, system)
            if project:
                target = resolve(source, path, project)
                if target:
                    stack.append((target, chain + [os.path.relpath(target, source)]))
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    source = sys.argv[1]
    found = toolkit_headers(source)
    for start in sys.argv[2:]:
        chain = toolkit_through_includes(source, start)
        if chain:
            found.append(chain)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

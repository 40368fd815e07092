#!/usr/bin/env python3
"""Row flags are written by name (objects/classes/DefinitionRows.h), never as
numbers: a row's .Flags(...) that holds a number literal fails here, with
its file and line.

    check_row_flags.py SOURCE_FOLDER
"""
import pathlib
import re
import sys

FLAGS_CALL = re.compile(r"\.Flags\(")
NUMBER = re.compile(r"(?<![\w.])(0[xX][0-9a-fA-F]+|\d+)[uUlL]*(?![\w.])")


def arguments(text, start):
    """The text between the parenthesis at start and its match."""
    depth = 0
    for n in range(start, len(text)):
        if text[n] == "(":
            depth += 1
        elif text[n] == ")":
            depth -= 1
            if depth == 0:
                return text[start + 1:n]
    return text[start + 1:]


def check(source):
    found = []
    for path in sorted(pathlib.Path(source).rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        text = path.read_text(errors="replace")
        for match in FLAGS_CALL.finditer(text):
            inside = arguments(text, match.end() - 1)
            number = NUMBER.search(inside)
            if number:
                line = text.count("\n", 0, match.start()) + 1
                found.append("%s:%d: .Flags(%s): the flag %s is written as a number; name it "
                             "(objects/classes/DefinitionRows.h)" %
                             (path.relative_to(source), line, " ".join(inside.split()),
                              number.group(1)))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = check(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

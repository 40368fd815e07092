#!/usr/bin/env python3
"""Every hook a layer offers is a Hook (support/Hook.h), declared where it is
kept, so that the tests of the whole program see whether it is filled.

A hook here is a file-scope variable of a layer's source whose type is a
function pointer or a table of function pointers, stored by a function
named Set..., Register... or Install... This check finds such variables
that are not declared with QN_HOOK, and setters listed below as kept on
purpose that the sources no longer define.

    check_hooks.py SOURCE_FOLDER   (src/: its top-level files are the top
                                    of the tree, which offers no hooks)
"""
import pathlib
import re
import sys

# Setters that keep a raw variable on purpose, with the reason. A name that
# is no longer defined in the sources is reported, so the list only shrinks.
NOT_START_UP_HOOKS = {
    # Filled later than the start-up, or only in tests.
    "SetArrayFreedHook": "the debugger's, installed when a debugging session starts",
    "SetRaiseExceptionHook": "the debugger's, installed when a debugging session starts",
    "SetPluginClassFinder": "installed with the plug-ins, when the image registers its classes",
    "SetFailurePresenter": "a test seam in place of the failure dialog",
    "SetVariantAccess": "a test seam in place of the object model's variants",
}

FUNCTION_POINTER_TYPEDEF = re.compile(r"typedef [^;()]*\(\s*\*\s*(\w+)\s*\)\s*\(")
FUNCTION_POINTER_USING = re.compile(r"using (\w+) = [^;()]*\(\s*\*\s*\)\s*\(")
STRUCT = re.compile(r"struct (\w+) \{(.*?)\n\};", re.S)
FUNCTION_POINTER_MEMBER = re.compile(r"\(\s*\*\s*\w+\s*\)\s*\(")
FILE_SCOPE_VARIABLE = re.compile(r"^(?!QN_HOOK)[^\s/#][^\n;]*?\b(g[A-Z]\w*)\b[^\n]*", re.M)
SETTER = re.compile(r"^[\w:<>\*&\s]*?\b((?:Set|Register|Install)\w*)\s*\([^{;]*?\)\s*\{", re.M)


def function_types(texts):
    """Names of function-pointer types and of tables made only of them."""
    names = set()
    for text in texts:
        names |= set(FUNCTION_POINTER_TYPEDEF.findall(text))
        names |= set(FUNCTION_POINTER_USING.findall(text))
    for text in texts:
        for match in STRUCT.finditer(text):
            body = re.sub(r"//[^\n]*", "", match.group(2))
            members = [m.strip() for m in body.split(";") if m.strip()]
            if members and all(FUNCTION_POINTER_MEMBER.search(m) or m.split()[0] in names
                               for m in members):
                names.add(match.group(1))
    return names


def raw_hook_variables(text, types):
    found = {}
    for match in FILE_SCOPE_VARIABLE.finditer(text):
        name = match.group(1)
        declared = match.group(0).split(name)[0]
        if re.search(r"\(\s*\*\s*$", declared) or any(
                re.search(r"\b%s\b" % re.escape(t), declared) for t in types):
            found[name] = match.group(0)
    return found


def setter_body(text, start):
    close = text.find("}", start)
    if "\n" not in text[start:close]:
        return text[start:close]
    end = text.find("\n}", start)
    return text[start:end if end != -1 else len(text)]


def undeclared_hooks(source):
    files = [p for p in source.rglob("*") if p.suffix in (".h", ".cpp")]
    texts = {p: p.read_text(errors="replace") for p in files}
    types = function_types(texts.values())
    found = []
    defined = set()
    for path in sorted(files):
        if path.suffix != ".cpp" or path.parent == source:
            continue
        text = texts[path]
        variables = raw_hook_variables(text, types)
        for match in SETTER.finditer(text):
            setter = match.group(1)
            defined.add(setter)
            if setter in NOT_START_UP_HOOKS:
                continue
            body = setter_body(text, match.end())
            for name in sorted(variables):
                stored = r"\b%s\s*(=[^=]|\.push_back|\.emplace_back|\[[^]]*\]\s*=[^=])" % name
                if re.search(stored, body):
                    found.append("%s: %s stores %s, which is no QN_HOOK" %
                                 (path.relative_to(source), setter, name))
    for setter in sorted(set(NOT_START_UP_HOOKS) - defined):
        found.append("%s: kept on purpose, but no longer defined; remove its entry" % setter)
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = undeclared_hooks(pathlib.Path(sys.argv[1]))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

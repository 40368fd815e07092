#!/usr/bin/env python3
"""The hook check on small source trees: a setter that stores a raw
function pointer fails and names the file, setter and variable; a QN_HOOK
and a setter kept on purpose pass; an entry kept on purpose whose setter
the sources no longer define fails, so the list only shrinks."""
import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_hooks  # noqa: E402

RAW = """typedef void (*Notify)(int);
Notify gNotify = nullptr;
void %s(Notify notify) { gNotify = notify; }
"""


class HookCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.source = pathlib.Path(self.folder.name)
        self.kept = dict(check_hooks.NOT_START_UP_HOOKS)
        check_hooks.NOT_START_UP_HOOKS.clear()

    def tearDown(self):
        check_hooks.NOT_START_UP_HOOKS.clear()
        check_hooks.NOT_START_UP_HOOKS.update(self.kept)
        self.folder.cleanup()

    def write(self, name, text):
        path = self.source / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def test_a_raw_pointer_fails_a_hook_or_a_kept_setter_passes(self):
        self.write("lay/low/Raw.cpp", RAW % "SetNotify")
        self.write("lay/low/Declared.cpp",
                   "QN_HOOK(Notify, gOther, \"RegisterOther\");\n"
                   "void RegisterOther(Notify notify) { gOther.Set(notify); }\n")
        self.write("lay/low/Notify.h", "typedef void (*Notify)(int);\n")
        self.assertEqual(check_hooks.undeclared_hooks(self.source),
                         ["lay/low/Raw.cpp: SetNotify stores gNotify, which is no QN_HOOK"])
        check_hooks.NOT_START_UP_HOOKS["SetNotify"] = "a test seam"
        self.assertEqual(check_hooks.undeclared_hooks(self.source), [])

    def test_a_kept_setter_the_sources_no_longer_define_fails(self):
        self.write("lay/low/Raw.cpp", RAW % "SetNotify")
        check_hooks.NOT_START_UP_HOOKS.update({"SetNotify": "a test seam",
                                               "RegisterGone": "removed long ago"})
        self.assertEqual(check_hooks.undeclared_hooks(self.source),
                         ["RegisterGone: kept on purpose, but no longer defined; remove its entry"])


if __name__ == "__main__":
    unittest.main()

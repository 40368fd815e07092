#!/usr/bin/env python3
"""The layer-map check on a small tree: a map true to the layer passes; a
sub-folder left out, named out of order or no longer there, an owner header
or a hook not named, and a layer without a header each fail and say so."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layer_maps.py")

GOOD_MAP = """// What is where in this layer.
//
//   LayLayer (its registrations below);
//   low/         the records (low/Record.h, shared)
//   high/        what builds on them
//
// Hooks: SetLowHook (low/Hooks.h), filled from above.
#pragma once
"""


class LayerMapCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.write("order.txt", "# lowest first\nlay: low high\n")
        self.write("owners.c", '#include "lay/low/Record.h"\n')
        self.write("src/lay/low/Record.h", "#pragma once\n")
        self.write("src/lay/low/Hooks.cpp",
                   '// QN_HOOK(Old, gOld, "SetNamedOnlyInAComment");\n'
                   'QN_HOOK(LowHook, gLow, "SetLowHook");\n')
        self.write("src/lay/high/High.h", "#pragma once\n")
        self.write("src/lay/LayLayer.h", GOOD_MAP)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def run_check(self):
        base = self.folder.name
        result = subprocess.run([sys.executable, CHECK, os.path.join(base, "src"),
                                 os.path.join(base, "order.txt"), os.path.join(base, "owners.c")],
                                capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_a_true_map_passes(self):
        self.assertEqual(self.run_check(), (0, ""))

    def test_each_untrue_map_fails_with_its_reason(self):
        cases = [
            ("a sub-folder left out", GOOD_MAP.replace("//   high/        what builds on them\n", ""),
             "lay/LayLayer.h: the map does not name the sub-folder high/"),
            ("out of order", GOOD_MAP.replace("//   low/ ", "//   hold/").replace(
                "//   high/", "//   low/ ").replace("//   hold/", "//   high/"),
             "lay/LayLayer.h: the map's sub-folders are not in the layer's order (low high)"),
            ("a sub-folder gone", GOOD_MAP.replace("#pragma", "//   gone/        moved away\n#pragma"),
             "lay/LayLayer.h: the map names gone/, which the layer does not have"),
            ("an owner header", GOOD_MAP.replace("(low/Record.h, shared)", ""),
             "lay/LayLayer.h: the map does not name the owner header low/Record.h"),
            ("a hook", GOOD_MAP.replace("SetLowHook", "SetOtherHook"),
             "lay/LayLayer.h: the map does not name the hook SetLowHook (lay/low/Hooks.cpp)"),
        ]
        for what, text, line in cases:
            with self.subTest(what):
                self.write("src/lay/LayLayer.h", text)
                code, out = self.run_check()
                self.assertEqual(code, 1)
                self.assertIn(line, out.splitlines())

    def test_a_layer_without_a_header_fails(self):
        os.remove(os.path.join(self.folder.name, "src/lay/LayLayer.h"))
        self.assertEqual(self.run_check(),
                         (1, "lay/: no layer header (<Layer>Layer.h) holds the layer's map\n"))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The sub-folder check on small trees: a wrong-way include fails and names
the file, the line and both sub-folders; a right-way one passes; so do the
other rules (every sub-folder placed, only wiring at a layer's root)."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_subfolders.py")


class SubfolderCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.source = os.path.join(self.folder.name, "src")
        self.order = os.path.join(self.folder.name, "order.txt")
        self.write("order.txt", "# lowest first\nlay: low high\nflat:\n")
        self.write("src/lay/low/Low.h", "#pragma once\n")
        self.write("src/lay/high/High.h", '#pragma once\n#include "lay/low/Low.h"\n')
        self.write("src/lay/LayLayer.cpp", '#include "lay/high/High.h"\n')
        self.write("src/flat/Flat.cpp", '#include "lay/high/High.h"\n')

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def run_check(self, *layers):
        result = subprocess.run([sys.executable, CHECK, self.source, self.order] + list(layers),
                                capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_right_way_includes_pass(self):
        self.assertEqual(self.run_check(), (0, ""))

    def test_a_wrong_way_include_fails_naming_file_line_and_sub_folders(self):
        self.write("src/lay/low/Low.cpp", '#include "lay/low/Low.h"\n#include "lay/high/High.h"\n')
        status, output = self.run_check()
        self.assertEqual(status, 1)
        self.assertEqual(output, "lay/low/Low.cpp:2: #include \"lay/high/High.h\": "
                                 "'low' is below 'high' in lay\n")

    def test_other_rules(self):
        cases = [
            ("src/lay/odd/Odd.h", "", "lay/odd/: a sub-folder that the order file does not place"),
            ("src/lay/Helpers.h", "", "lay/Helpers.h: only the layer's wiring"),
            ("src/lay/low/Uses.cpp", '#include "lay/LayLayer.h"\n',
             "lay/low/Uses.cpp:1: #include \"lay/LayLayer.h\": 'low' includes the wiring of lay"),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                self.write(path, text)
                status, output = self.run_check()
                self.assertEqual(status, 1)
                self.assertIn(message, output)
                os.remove(os.path.join(self.folder.name, path))
                if path.startswith("src/lay/odd/"):
                    os.rmdir(os.path.join(self.folder.name, "src/lay/odd"))
        self.assertEqual(self.run_check("lay", "flat", "empty"), (0, ""))
        self.write("src/other/Other.h", "")
        self.assertEqual(self.run_check("lay", "other"),
                         (1, "other/: a layer that the order file does not list\n"))
        self.write("order.txt", "lay: low high gone\nflat:\nother:\n")
        self.assertEqual(self.run_check(),
                         (1, "lay/gone/: placed by the order file but not there\n"))


if __name__ == "__main__":
    unittest.main()

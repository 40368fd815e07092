#!/usr/bin/env python3
"""The symbol check on small objects compiled here: a call from a sub-folder
into a later one (or into the layer's wiring) fails and names both and the
symbol; calls the right way, into other layers, and to a symbol that the
caller's own sub-folder defines too pass; an allowance lets a pair through
only with a reason, and an allowance that matches nothing fails."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_symbols.py")
COMPILER = os.environ.get("CC", "cc")


class SymbolCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.order = self.path("order.txt")
        self.allow = self.path("allow.txt")
        self.write("order.txt", "lay: low high\nother: one\n")
        self.write("allow.txt", "# none\n")
        self.objects = []
        self.compile("lay/low/Low.c", "int low_value(void) { return 1; }\n")
        self.compile("lay/high/High.c",
                     "int low_value(void);\nint high_value(void) { return low_value(); }\n")

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def write(self, name, text):
        os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
        with open(self.path(name), "w") as f:
            f.write(text)

    def compile(self, source, text):
        """Compiles src/<source> to where the build puts it:
        qn_<layer>.dir/<layer>/<sub-folder>/<name>.c.o."""
        layer = source.split("/")[0]
        self.write("src/" + source, text)
        target = self.path("objects/qn_%s.dir/%s.o" % (layer, source))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run([COMPILER, "-c", "-o", target, self.path("src/" + source)], check=True)
        self.objects.append(target)

    def run_check(self):
        result = subprocess.run([sys.executable, CHECK, self.order, self.allow] + self.objects,
                                capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def test_right_way_calls_pass(self):
        self.assertEqual(self.run_check(), (0, ""))

    def test_wrong_way_calls_fail_naming_the_pair_and_symbol(self):
        cases = [
            ("a later sub-folder", "high_value", "lay/high/High.c", None, "'high'"),
            ("the layer's wiring", "wiring_value", "lay/LayLayer.c",
             "int wiring_value(void) { return 2; }\n", "'(root)'"),
        ]
        for what, symbol, source, definition, target in cases:
            with self.subTest(what):
                self.setUp()
                if definition:
                    self.compile(source, definition)
                self.compile("lay/low/Caller.c",
                             "int %s(void);\nint call(void) { return %s(); }\n" % (symbol, symbol))
                status, output = self.run_check()
                self.assertEqual(status, 1)
                self.assertIn("lay: 'low' uses 1 symbol(s) that only %s defines" % target, output)
                self.assertIn("Caller.c: %s" % symbol, output)
                self.tearDown()

    def test_calls_that_are_not_upward_pass(self):
        cases = [
            ("into another layer", "other/one/One.c", "int other_value(void) { return 3; }\n",
             "other_value"),
            ("to a symbol the caller's sub-folder defines too", "lay/low/Twin.c",
             "int high_value(void) { return 4; }\n", "high_value"),
        ]
        for what, source, definition, symbol in cases:
            with self.subTest(what):
                self.setUp()
                self.compile(source, definition)
                self.compile("lay/low/Caller.c",
                             "int %s(void);\nint call(void) { return %s(); }\n" % (symbol, symbol))
                self.assertEqual(self.run_check(), (0, ""))
                self.tearDown()

    def test_the_replaced_operator_new_and_delete_tie_no_sub_folders(self):
        # A later sub-folder replaces the allocation functions, as the
        # program's allocator does; a file below that uses new and delete
        # passes, while its call of an ordinary function there still fails.
        self.compile("lay/high/Allocator.cpp",
                     "#include <stddef.h>\n#include <stdlib.h>\n"
                     "void* operator new(size_t n) { return malloc(n); }\n"
                     "void operator delete(void* p) noexcept { free(p); }\n"
                     "void operator delete(void* p, size_t) noexcept { free(p); }\n"
                     "void* operator new[](size_t n) { return malloc(n); }\n"
                     "void operator delete[](void* p) noexcept { free(p); }\n"
                     "int allocator_count() { return 0; }\n")
        self.compile("lay/low/User.cpp",
                     "int* make() { return new int(1); }\n"
                     "void drop(int* p) { delete p; }\n"
                     "int* many() { return new int[4]; }\n"
                     "void drop_many(int* p) { delete[] p; }\n")
        self.assertEqual(self.run_check(), (0, ""))
        self.compile("lay/low/Counter.cpp",
                     "int allocator_count();\nint count() { return allocator_count(); }\n")
        status, output = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("lay: 'low' uses 1 symbol(s) that only 'high' defines", output)
        self.assertIn("allocator_count()", output)

    def test_allowances(self):
        self.compile("lay/low/Caller.c", "int high_value(void);\nint call(void) "
                                         "{ return high_value(); }\n")
        self.write("allow.txt", "lay: low -> high: the reason it stays\n")
        self.assertEqual(self.run_check(), (0, ""))
        self.write("allow.txt", "lay: low -> high\n")
        status, output = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("expected 'layer: from -> to: reason'", output)
        self.write("allow.txt", "lay: low -> high: the reason\nlay: high -> low: gone since\n")
        status, output = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("lay: high -> low: allowed but no longer used", output)

    def test_no_objects_is_an_error_not_a_pass(self):
        self.objects = []
        status, output = self.run_check()
        self.assertNotEqual(status, 0)


if __name__ == "__main__":
    unittest.main()

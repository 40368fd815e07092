#!/usr/bin/env python3
"""The file-call check on small objects compiled here: a call that looks a
path up (open, stat, dlopen, a GLib file function) outside the owner fails
and names the file, the function that makes it and the call; the owner's
own files (PlantedLinks.cpp and those that include its internal header)
and calls relative to a descriptor pass; an allowance lets a call through
only with a reason, and an allowance that matches nothing fails."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_file_calls.py")
COMPILER = os.environ.get("CC", "cc")

OPENS = "#include <fcntl.h>\nint opens(const char* p) { return open(p, O_RDONLY); }\n"


class FileCallCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.allow = self.path("allow.txt")
        self.write("allow.txt", "# none\n")
        self.objects = []
        self.compile("lay/sub/Relative.c",
                     "#include <fcntl.h>\n#include <unistd.h>\n"
                     "int relative(int d) { return openat(d, \"x\", O_RDONLY) + unlinkat(d, \"y\", 0); }\n")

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
        qn_<layer>.dir/<path under src>.o."""
        layer = source.split("/")[0]
        self.write("src/" + source, text)
        target = self.path("objects/qn_%s.dir/%s.o" % (layer, source))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run([COMPILER, "-x", "c", "-c", "-o", target, self.path("src/" + source)],
                       check=True)
        self.objects.append(target)

    def run_check(self):
        result = subprocess.run([sys.executable, CHECK, self.path("src"), self.allow] +
                                self.objects, capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def test_calls_relative_to_a_descriptor_pass(self):
        self.assertEqual(self.run_check(), (0, ""))

    def test_calls_that_look_a_path_up_fail_naming_file_function_and_call(self):
        cases = [
            ("open", OPENS, "open", "opens"),
            ("stat", "#include <sys/stat.h>\nint st(const char* p) { struct stat s; "
                     "return stat(p, &s); }\n", "stat", "st"),
            ("dlopen", "void* dlopen(const char*, int);\n"
                       "void* load(const char* p) { return dlopen(p, 1); }\n", "dlopen", "load"),
            ("a GLib file call", "int g_file_test(const char*, int);\n"
                                 "int probe(const char* p) { return g_file_test(p, 1); }\n",
             "g_file_test", "probe"),
        ]
        for what, text, call, function in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.compile("lay/sub/Caller.cpp", text)
                status, output = self.run_check()
                self.assertEqual(status, 1)
                self.assertIn("lay/sub/Caller.cpp calls what looks a path up itself", output)
                self.assertRegex(output, r"\b%s\w*, in %s\b" % (call, function))

    def test_the_owners_files_may_look_paths_up(self):
        self.compile("support/streams/PlantedLinks.cpp", OPENS)
        self.compile("support/streams/PlantedLinkOpens.cpp", OPENS)
        # The check reads the source for the owner's internal header.
        self.write("src/support/streams/PlantedLinkOpens.cpp",
                   '#include "support/streams/PlantedLinksInternal.h"\n' + OPENS)
        self.assertEqual(self.run_check(), (0, ""))
        self.compile("support/streams/Elsewhere.cpp", OPENS)
        status, output = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("support/streams/Elsewhere.cpp calls", output)

    def test_allowances_need_a_reason_and_a_call_to_match(self):
        self.compile("lay/sub/Caller.cpp", OPENS)
        call = [line.split(",")[0].strip() for line in self.run_check()[1].splitlines()
                if ", in opens" in line][0]
        self.write("allow.txt", "lay/sub/Caller.cpp: %s: a fixed device name\n" % call)
        self.assertEqual(self.run_check(), (0, ""))
        self.write("allow.txt", "lay/sub/Caller.cpp: %s\n" % call)
        status, output = self.run_check()
        self.assertNotEqual(status, 0)
        self.assertIn("expected 'PATH: CALL", output)
        self.write("allow.txt", "lay/sub/Caller.cpp: %s: a fixed device name\n"
                                "lay/sub/Gone.cpp: unlink: no longer there\n" % call)
        status, output = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("lay/sub/Gone.cpp: unlink: allowed but no longer called", output)


if __name__ == "__main__":
    unittest.main()

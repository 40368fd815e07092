#!/usr/bin/env python3
"""The file-call check on small objects compiled here: a call that looks a
path up (open, stat, dlopen, a GLib file function, exec, posix_spawn,
system, popen, tmpfile, an *at call given AT_FDCWD) outside the owner fails
and names the file, the function that makes it and the call; the owner's
own files (a fixed list: including its internal header does not make a
file the owner's) and calls relative to a descriptor pass; the plug-in's
objects, its own and its copies of the support library, are read as the
runtime's; an allowance lets a call through only with a reason, and an
allowance that matches nothing fails."""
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

    def compile(self, source, text, target=None, objects=None):
        """Compiles src/<source> (or <source> when it is under plugins/) to
        where the build puts it: qn_<layer>.dir/<path under src>.o, or the
        target given."""
        layer = source.split("/")[0]
        file = source if source.startswith("plugins/") else "src/" + source
        self.write(file, text)
        target = self.path(target or "objects/qn_%s.dir/%s.o" % (layer, source))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run([COMPILER, "-x", "c", "-c", "-I", self.path("src"), "-o", target,
                        self.path(file)], check=True)
        (self.objects if objects is None else objects).append(target)

    def run_check(self, *more):
        result = subprocess.run([sys.executable, CHECK, self.path("src"), self.allow] +
                                self.objects + list(more), capture_output=True, text=True)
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
            ("exec", "#include <unistd.h>\nint run(char** a) { return execvp(a[0], a); }\n",
             "execvp", "run"),
            ("posix_spawn", "#include <spawn.h>\nint spawn(pid_t* p, char** a) "
                            "{ return posix_spawn(p, a[0], 0, 0, a, 0); }\n", "posix_spawn", "spawn"),
            ("system", "#include <stdlib.h>\nint shell(const char* c) { return system(c); }\n",
             "system", "shell"),
            ("popen", "#include <stdio.h>\nvoid* pipe_to(const char* c) { return popen(c, \"r\"); }\n",
             "popen", "pipe_to"),
            ("tmpfile", "#include <stdio.h>\nvoid* scratch(void) { return tmpfile(); }\n",
             "tmpfile", "scratch"),
            ("a GLib spawn", "int g_spawn_command_line_async(const char*, void**);\n"
                             "int start(const char* c) { return g_spawn_command_line_async(c, 0); }\n",
             "g_spawn_command_line_async", "start"),
            ("openat with AT_FDCWD", "#include <fcntl.h>\nint here(const char* p) "
                                     "{ return openat(AT_FDCWD, p, O_RDONLY); }\n",
             r"openat\w*\(AT_FDCWD\)", "here"),
            ("fstatat with AT_FDCWD", "#include <fcntl.h>\n#include <sys/stat.h>\n"
                                      "int look(const char* p) { struct stat s; "
                                      "return fstatat(AT_FDCWD, p, &s, 0); }\n",
             r"\w*fstatat\w*\(AT_FDCWD\)", "look"),
            ("an *at call given AT_FDCWD by a helper",
             "#include <fcntl.h>\n#include <unistd.h>\n"
             "__attribute__((noinline)) int folder(int d) { return d < 0 ? AT_FDCWD : d; }\n"
             "int drop(int d, const char* p) { return unlinkat(folder(d), p, 0); }\n",
             "AT_FDCWD", "its source"),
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
        owner = "#include <fcntl.h>\nint cwd(const char* p) { return openat(AT_FDCWD, p, 0); }\n"
        self.compile("support/streams/PlantedLinks.cpp", OPENS)
        self.compile("support/streams/PlantedLinkOpens.cpp", owner)
        self.assertEqual(self.run_check(), (0, ""))
        # The owner is named by its files: including its internal header
        # does not make a file one of them.
        self.write("src/support/streams/PlantedLinksInternal.h", "")
        self.compile("support/streams/Includer.cpp",
                     '#include "support/streams/PlantedLinksInternal.h"\n' + OPENS)
        status, output = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("support/streams/Includer.cpp calls", output)

    def test_the_plug_ins_objects_are_read_as_the_runtimes(self):
        plugin = []
        # Its own file, and its copies of support sources ("__" for "..").
        self.compile("plugins/kit/Own.cpp", OPENS, "objects/plugins/CMakeFiles/Kit.dir/Own.cpp.o",
                     plugin)
        self.compile("support/streams/PlantedLinks.cpp", OPENS,
                     "objects/plugins/CMakeFiles/kit_support.dir/__/__/src/support/streams/"
                     "PlantedLinks.cpp.o", plugin)
        self.compile("support/sub/Copy.cpp", "#include <stdlib.h>\n"
                     "int shell(const char* c) { return system(c); }\n",
                     "objects/plugins/CMakeFiles/kit_support.dir/__/__/src/support/sub/Copy.cpp.o",
                     plugin)
        status, output = self.run_check("@plugins/kit", *plugin)
        self.assertEqual(status, 1)
        self.assertIn("plugins/kit/Own.cpp calls what looks a path up itself", output)
        self.assertRegex(output, r"\bopen\w*, in opens\b")
        self.assertIn("support/sub/Copy.cpp calls what looks a path up itself", output)
        self.assertRegex(output, r"\bsystem, in shell\b")
        self.assertNotIn("PlantedLinks.cpp", output)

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

#!/usr/bin/env python3
"""End-to-end test of the file-system side of FolderItems, reached as
plug-ins reach it (tests/apps/folder_items/folder_items.c): names that a shell would run
stay names, a tree is deleted, permissions round-trip, a relative path lands
beside the application (also when it was started through PATH), save
information has its stored layout, URLs and Launch.

    test_files.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import shutil
import stat
import struct
import sys
import time

from e2e import Runner, driver_main, expect_end, read_format, wait_until

SAVEINFO = read_format(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                                    "files", "unix", "SaveInfoFormat.h"))


def saveinfo(mode, records):
    """The bytes of save information: the header, the path records, the
    fixed records and the end."""
    out = struct.pack(">I", SAVEINFO["QN_SAVEINFO_MAGIC"]) + bytes(
        [SAVEINFO["QN_SAVEINFO_VERSION"], mode])
    records = records + [(SAVEINFO["QN_SAVEINFO_TAG_FIXED_A"],
                          bytes([SAVEINFO["QN_SAVEINFO_FIXED_A_VALUE"]])),
                         (SAVEINFO["QN_SAVEINFO_TAG_FIXED_B"],
                          bytes([SAVEINFO["QN_SAVEINFO_FIXED_B_VALUE"]])),
                         (SAVEINFO["QN_SAVEINFO_TAG_END"], b"")]
    for tag, data in records:
        out += struct.pack("<H", tag) + struct.pack(">I", len(data)) + data
    return out


def install(apps, folder):
    """The application in a folder of its own, bin/, and a working
    directory elsewhere."""
    bin_folder = os.path.join(folder, "bin")
    os.mkdir(bin_folder)
    app = os.path.join(bin_folder, "filesapp")
    shutil.copy(os.path.join(apps, "folder_items"), app)
    os.chmod(app, 0o755)
    elsewhere = os.path.join(folder, "elsewhere")
    os.mkdir(elsewhere)
    return app, elsewhere


def lines_of(result):
    return result.stdout.splitlines()


def expect_line(result, line):
    if line not in lines_of(result):
        raise AssertionError("stdout lacks %r\n%s" % (line, result.describe()))


def wait_for(path):
    """Waits until the file holds a whole record: its writer ends it with
    "|"."""
    def written():
        try:
            with open(path) as f:
                return f.read().endswith("|")
        except OSError:
            return False
    return wait_until(written, timeout=60, step=0.02)


def operations(runner, apps, folder):
    folder = os.path.realpath(folder)
    app, elsewhere = install(apps, folder)
    root = os.path.join(folder, "root")
    os.mkdir(root)
    # A three-level tree to delete.
    for sub in ("tree", "tree/one", "tree/one/two", "tree/one/two/three"):
        os.mkdir(os.path.join(root, sub))
        with open(os.path.join(root, sub, "file in " + os.path.basename(sub)), "w") as f:
            f.write(sub)
    # Save information of a/c/d/f relative to a/b.
    for sub in ("a", "a/b", "a/c", "a/c/d"):
        os.mkdir(os.path.join(root, sub))
    with open(os.path.join(root, "a/c/d/f"), "w") as f:
        f.write("f")
    os.mkdir(os.path.join(root, "x y"))
    script = os.path.join(root, "run $(touch x);'q'")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nsleep 1\nprintf '%s|' \"$@\" > \"$0.args\"\n")
    os.chmod(script, 0o755)

    started = time.time()
    result = runner.run(app, cwd=elsewhere, env={"QN_FILES_ROOT": root})
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failure Condition"])
    for line in ("created 1", "exists 1", "folder 1", "copied 1", "moved 1", "set 0644 1",
                 "permissions 644", "name [a b'c$(touch x).txt]", "deleted tree 1", "launched 1",
                 "written 1"):
        expect_line(result, line)
    hostile = os.path.join(root, "a b'c$(touch x).txt")
    moved = os.path.join(root, "moved;|*\n'\"\\ `touch x` name")
    for path in (hostile, moved):
        with open(path) as f:
            if f.read() != "hostile contents":
                raise AssertionError("contents changed in %r" % path)
    if os.path.exists(os.path.join(root, "copies", "a b'c$(touch x).txt")):
        raise AssertionError("the moved copy stayed")
    if stat.S_IMODE(os.stat(hostile).st_mode) != 0o644:
        raise AssertionError("permissions not 0644")
    if os.path.exists(os.path.join(root, "tree")):
        raise AssertionError("the tree is still there")

    # Save information in the stored layout.
    absolute = os.path.join(root, "a/c/d/f").encode()
    relative = b"..\\c\\d\\f"
    expected = {
        0: saveinfo(0, [(2, relative), (1, absolute)]),
        1: saveinfo(1, [(2, relative)]),
        2: saveinfo(2, [(1, absolute)]),
    }
    for mode, data in expected.items():
        expect_line(result, "saveinfo%d %s" % (mode, data.hex()))

    # The URL: every name from the root down, the root's empty one included.
    expect_line(result, "url [file:///%s/x%%20y/]" % root)

    # The launched program got its parameters as one argument, later.
    if not wait_for(script + ".args"):
        raise AssertionError("the launched program did not run\n" + result.describe())
    with open(script + ".args") as f:
        arguments = f.read()
    if arguments != "one; `touch x` \"two\" \\ *|":
        raise AssertionError("launched with %r" % arguments)
    if time.time() - started > 60:
        raise AssertionError("took too long")

    # No shell ran anything.
    for place in (root, elsewhere, os.path.join(folder, "bin"), os.path.join(root, "copies")):
        if os.path.exists(os.path.join(place, "x")):
            raise AssertionError("a shell ran a command in %s" % place)
    beside(result, folder)


def beside(result, folder):
    """docs/a.txt landed in the application's folder, not the working
    directory."""
    expected = os.path.join(folder, "bin", "docs", "a.txt")
    expect_line(result, "relative [%s]" % expected)
    with open(expected) as f:
        if f.read() != "beside the application":
            raise AssertionError("wrong contents")
    if os.path.exists(os.path.join(folder, "elsewhere", "docs")):
        raise AssertionError("docs/ made in the working directory")


def through_path(runner, apps, folder):
    # Started through a search of PATH, the first argument is the bare name;
    # the application still finds its own folder.
    folder = os.path.realpath(folder)
    app, elsewhere = install(apps, folder)
    # A file of that name in the working directory is not the program.
    with open(os.path.join(elsewhere, "filesapp"), "w") as f:
        f.write("not the program")
    env = {"QN_FILES_RELATIVE_ONLY": "1",
           "PATH": os.path.dirname(app) + os.pathsep + os.environ.get("PATH", "")}
    result = runner.run(app, cwd=elsewhere, argv0="filesapp", env=env)
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failure Condition"])
    expect_line(result, "written 1")
    beside(result, folder)


def cases(args):
    runner = Runner(args.emulator)
    return [
        ("operations", lambda folder: operations(runner, args.apps, folder)),
        ("through_path", lambda folder: through_path(runner, args.apps, folder)),
    ]


if __name__ == "__main__":
    sys.exit(driver_main(cases))

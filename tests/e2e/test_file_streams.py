#!/usr/bin/env python3
"""End-to-end test of FolderItem, the text streams and BinaryStream as a
compiled application calls them (tests/apps/file_streams/file_streams.c): the
application runs from a temporary folder; its output is compared line by
line and the files it wrote are checked byte by byte on disk.

    test_file_streams.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import shutil
import stat
import sys

from e2e import Runner, driver_parser, expect_end, run_cases

PSTRING = ("0123456789" * 30)[:255]


def expected_output(folder, home):
    return "\n".join([
        "path [%s/docs/a.txt]" % folder,
        "read 0 []",
        "read -1 []",
        "line [a] at 3 eof 0",
        "line [b] at 5 eof 0",
        "line [c] at 7 eof 0",
        "line [d] at 8 eof 1",
        "after the end []",
        "repositioned at 0",
        "all [a\r\nb\rc\nd]",
        "closed []",
        "short 258",
        "little short 258",
        "little long -2",
        "long -2",
        "pstring length 255",
        "cut pstring [xyz] length 3 eof 1",
        "long of three 0 at 272 of 272 eof 1",
        "closed long 0 eof 1 length 0",
        "permissions OwnerRead=1 OwnerWrite=1 OwnerExecute=1 GroupRead=1 GroupWrite=0"
        " GroupExecute=1 OthersRead=1 OthersWrite=0 OthersExecute=1 StickyBit=0",
        "file mode 675",
        "file mode 644",
        "user home [%s/]" % home,
        "desktop nil 1",
        "by code [/home/]",
        "short code nil 1",
        "shell path [Passing non-absolute shell paths is not currently supported]",
        "constructor [The path passed into new FolderItem was invalid]",
        "mode 3 nil 1",
        "missing nil 1 error 2",
        "missing binary nil 1 error 2",
        "folder nil 1 error 21",
        "small buffer 0 []",
        "large buffer 1",
        "mac type [????]",
    ]) + "\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def streams(runner, apps, folder):
    folder = os.path.realpath(folder)
    app_folder = os.path.join(folder, "app")
    os.mkdir(app_folder)
    app = os.path.join(app_folder, "file_streams")
    shutil.copy(os.path.join(apps, "file_streams"), app)
    os.chmod(app, 0o755)
    home = os.path.join(folder, "home")
    os.mkdir(home)
    elsewhere = os.path.join(folder, "elsewhere")
    os.mkdir(elsewhere)

    result = runner.run(app, cwd=elsewhere, env={"HOME": home})
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failure Condition"],
               exact_stdout=expected_output(app_folder, home))

    docs = os.path.join(app_folder, "docs")
    checks = {
        # Two lines with the platform ending, one with the Delimiter.
        "a.txt": b"one\ntwo\nthree\r\n",
        "lines.txt": b"a\r\nb\rc\nd",
        # The second stream was closed by its finalizer.
        "appended.txt": b"first\nsecond\n",
        # 258 big- then little-endian, -2 little- then big-endian, a PString
        # of 300 bytes cut to 255, a length byte of 10 before three bytes.
        "values.bin": bytes([1, 2, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 255])
        + PSTRING.encode() + bytes([10]) + b"xyz",
    }
    for name, data in checks.items():
        actual = read(os.path.join(docs, name))
        if actual != data:
            raise AssertionError("%s holds %r, expected %r" % (name, actual, data))
    mode = stat.S_IMODE(os.stat(os.path.join(docs, "values.bin")).st_mode)
    if mode != 0o644:
        raise AssertionError("values.bin has mode %o" % mode)
    if os.path.exists(os.path.join(elsewhere, "docs")):
        raise AssertionError("docs/ made in the working directory")


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    cases = [("streams", lambda folder: streams(runner, args.apps, folder))]
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

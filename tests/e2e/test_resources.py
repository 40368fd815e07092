#!/usr/bin/env python3
"""End-to-end tests of resources and options: the "resources" application
is linked by imagelink with 'TEXT' resources, icon files and a version
record from its command line, then run under a virtual display, where it
prints its texts, the Application's version properties and the default
window icons that GTK holds.

    test_resources.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                      --imagelink PATH --object PATH [CASE...]
"""
import os
import struct
import sys
import zlib

from e2e import (Runner, VirtualDisplay, driver_main, driver_parser, expect_end, link_image,
                 run_imagelink, write_file)

TEXT_BYTES = b"a\0\xe9\nz"
NO_VERSION = """MajorVersion -1
MinorVersion -1
BugVersion -1
StageCode -1
NonReleaseVersion -1
RegionCode -1
ShortVersion ""
LongVersion ""
PackageInfo ""
"""


def png(size, pixel):
    """A size x size PNG of one RGBA colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + pixel * size for _ in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + \
        chunk(b"IEND", b"")


class ResourceTests:
    def __init__(self, args):
        self.args = args
        self.runner = Runner(args.emulator)

    def link(self, folder, options, loose=False):
        return link_image(self.args, folder, "loose" if loose else "app", options, loose=loose)

    def run(self, program, cwd):
        with VirtualDisplay() as display:
            return self.runner.run(program, cwd=cwd, display=display)

    def text_files(self, folder):
        write_file(os.path.join(folder, "text.bin"), TEXT_BYTES, 0o644)
        write_file(os.path.join(folder, "later.bin"), b"not this one", 0o644)
        return ["--rsrc", "TEXT:128:text.bin", "--rsrc", "TEXT:128:later.bin"]

    def everything(self, folder):
        # Exact bytes of a 'TEXT' resource (the first of an id wins), the
        # version record's fields, and four icons, each of its own colour.
        options = self.text_files(folder)
        for size in (16, 32, 48, 128):
            name = "icon%d.png" % size
            write_file(os.path.join(folder, name), png(size, bytes([size, 20, 30, 0xC0])), 0o644)
            options += ["--icon", name]
        options += ["--version", "3.14.15", "--stage-code", "2", "--non-release", "7",
                    "--region-code", "9", "--short-version", "3.14",
                    "--long-version", "Version 3.14 \xe9t\xe9", "--package-info", "QNAP"]
        expected = ("TEXT 128: 5 bytes, 61 00 e9 0a 7a\nTEXT 129: 0 bytes,\n"
                    "MajorVersion 3\nMinorVersion 14\nBugVersion 15\nStageCode 2\n"
                    "NonReleaseVersion 7\nRegionCode 9\nShortVersion \"3.14\"\n"
                    "LongVersion \"Version 3.14 \xc3\xa9t\xc3\xa9\"\nPackageInfo \"QNAP\"\n"
                    # GTK gets the icons in reverse record order.
                    "icons: 128x128/80141ec0 48x48/30141ec0 32x32/20141ec0 16x16/10141ec0\n")
        result = self.run(self.link(folder, options), folder)
        expect_end(result, 0)
        if result.stdout != expected:
            raise AssertionError("unexpected output\n" + result.describe())
        # The loose block files carry the same resources and options.
        loose = self.link(folder, options, loose=True)
        result = self.run(self.args.apprunner, loose)
        expect_end(result, 0)
        if result.stdout != expected:
            raise AssertionError("unexpected output (loose files)\n" + result.describe())

    def without_version_or_icons(self, folder):
        result = self.run(self.link(folder, self.text_files(folder)), folder)
        expect_end(result, 0)
        expected = ("TEXT 128: 5 bytes, 61 00 e9 0a 7a\nTEXT 129: 0 bytes,\n" + NO_VERSION +
                    "icons:\n")
        if result.stdout != expected:
            raise AssertionError("unexpected output\n" + result.describe())

    def bad_icon_is_refused(self, folder):
        write_file(os.path.join(folder, "big.png"), png(256, b"\0\0\0\xff"), 0o644)
        write_file(os.path.join(folder, "junk.png"), b"not a picture", 0o644)
        for name in ("big.png", "junk.png", "missing.png"):
            result = run_imagelink(self.args.emulator, self.args.imagelink,
                                   ["--runner", self.args.apprunner, "-o",
                                    os.path.join(folder, "app"), "--icon", name, self.args.object],
                                   folder, check=False)
            if result.status != 1 or "icon" not in result.stderr:
                raise AssertionError("imagelink took %s\n%s" % (name, result.describe()))


def cases(args):
    tests = ResourceTests(args)
    return [(name, getattr(tests, name))
            for name in ("everything", "without_version_or_icons", "bad_icon_is_refused")]


if __name__ == "__main__":
    sys.exit(driver_main(cases, driver_parser(imagelink=True)))

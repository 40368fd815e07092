#!/usr/bin/env python3
"""End-to-end tests of the application image: how apprunner finds, reads,
checks, links and runs an image, appended or as loose block files.

    test_image.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [--groups GROUP...]
                  [CASE...]
"""
import os
import shutil
import sys
import time

from e2e import (driver_main, driver_parser, read_format, BLOCK_NAMES, IMAGE, MAGIC, Runner,
                 block_sequence, expect_end, icon_record, read_file, resource_row, split_image, u32,
                 version_record, with_trailer, write_file)
from test_apps import Case as AppCase, check as check_app

STRING_RECORD_SIZE = read_format(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                              "..", "src", "support", "strings", "StringRecord.h"))[
    "QN_STRING_RECORD_SIZE"]
HELLO_LINE = "Hello from the application image (calls 2, answer 42, length 26)\n"
DAMAGED = "damaged application image: "


class ImageTests:
    def __init__(self, runner, apprunner, apps):
        self.runner = runner
        self.apprunner = apprunner
        self.apps = apps

    def app(self, name):
        return os.path.join(self.apps, name)

    def copy_loose(self, name, folder):
        source = self.app(name) + ".loose"
        for entry in os.listdir(source):
            shutil.copy(os.path.join(source, entry), folder)

    def run_image(self, folder, data, **kwargs):
        path = os.path.join(folder, "app")
        write_file(path, data)
        return self.runner.run(path, cwd=folder, **kwargs), path

    # --- an image appended to apprunner

    def appended_returns(self, folder):
        result = self.runner.run(self.app("hello"), cwd=folder)
        expect_end(result, 0, stdout=HELLO_LINE)

    def appended_exit_status(self, folder):
        result = self.runner.run(self.app("hello"), cwd=folder, env={"QN_APP_EXIT": "7"})
        expect_end(result, 7, stdout=HELLO_LINE)
        expect_end(self.runner.run(self.app("exit_three"), cwd=folder), 3,
                   stdout="exit_three: leaving with 3")

    def started_through_path(self, folder):
        # The first argument is a bare name that does not exist in the
        # working directory, as when a shell finds the program on PATH.
        result = self.runner.run(self.app("hello"), cwd=folder, argv0="hello")
        expect_end(result, 0, stdout=HELLO_LINE)
        # Nor is a folder or another file of that name in the working
        # directory the program: the search of PATH never looks there.
        os.mkdir(os.path.join(folder, "hello"))
        result = self.runner.run(self.app("hello"), cwd=folder, argv0="hello")
        expect_end(result, 0, stdout=HELLO_LINE)
        os.rmdir(os.path.join(folder, "hello"))
        write_file(os.path.join(folder, "hello"), b"#!/bin/sh\necho not the program\n")
        result = self.runner.run(self.app("hello"), cwd=folder, argv0="hello")
        expect_end(result, 0, stdout=HELLO_LINE)

    # --- loose block files in the working directory

    def loose_files(self, folder):
        self.copy_loose("hello", folder)
        expect_end(self.runner.run(self.apprunner, cwd=folder), 0, stdout=HELLO_LINE)

    def loose_application(self, folder):
        # A whole application (arrays: its data relocations, handlers and
        # class records) from loose block files read by a bare apprunner
        # ends as its appended image does (tests/apps/arrays/arrays.*).
        self.copy_loose("arrays", folder)
        check_app(AppCase("arrays"), self.runner.run(self.apprunner, cwd=folder))

    def trailer_differs_in_one_byte(self, folder):
        self.copy_loose("exit_three", folder)
        good = read_file(self.app("hello"))
        for position, replacement in [(0, b"d"), (3, b"o"), (8, b"D"), (4, b"\0")]:
            data = bytearray(good)
            data[len(data) - 9 + position] = replacement[0]
            result, _ = self.run_image(folder, bytes(data))
            expect_end(result, 3, stdout="exit_three: leaving with 3")

    def no_image_at_all(self, folder):
        result = self.runner.run(self.apprunner, cwd=folder)
        expect_end(result, 1, stderr=["no application image", "code.dat"])

    def loose_files_that_cannot_be_read(self, folder):
        # A block file that is there but cannot be opened or read is named
        # with the reason, never taken for a missing one; a file larger than
        # a block may be is refused before it is read (a sparse file: at
        # once, not after reading gigabytes).
        self.copy_loose("hello", folder)
        code = os.path.join(folder, "code.dat")
        rsrc = os.path.join(folder, "rsrc.dat")
        with open(rsrc, "wb") as f:
            f.truncate(3 << 30)
        started = time.monotonic()
        result = self.runner.run(self.apprunner, cwd=folder)
        expect_end(result, 1, stderr=['"rsrc.dat" is larger than a block of the image may be '
                                      '(3221225472 bytes, at most 2147483647)'])
        if time.monotonic() - started > 20:
            raise AssertionError("the large file was read\n" + result.describe())
        os.remove(rsrc)
        saved = read_file(code)
        os.remove(code)
        cases = [("a folder", lambda: os.mkdir(code), 'cannot read "code.dat": Is a directory'),
                 ("a link to itself", lambda: os.symlink("code.dat", code),
                  'cannot open "code.dat": Too many levels of symbolic links')]
        if os.geteuid() != 0:
            cases.append(("mode 000", lambda: write_file(code, saved, 0),
                          'cannot open "code.dat": Permission denied'))
        else:
            print("root reads a file of mode 000: that case is left out")
        for name, make, message in cases:
            make()
            result = self.runner.run(self.apprunner, cwd=folder)
            try:
                expect_end(result, 1, stderr=["cannot read the application image: " + message],
                           stderr_absent=["no application image"])
            except AssertionError as e:
                raise AssertionError("%s: %s" % (name, e))
            if os.path.isdir(code) and not os.path.islink(code):
                os.rmdir(code)
            else:
                os.remove(code)

    # --- checked images

    def hello_blocks(self):
        runtime, blocks = split_image(read_file(self.app("hello")))
        blocks[4] = resource_row("TEXT", 128, b"hello") + resource_row("WAVE", 1, b"")
        blocks[5] = icon_record(2, 2) + icon_record(1, 1) + version_record(b"1.2", b"1.2.3", b"x")
        return runtime, blocks

    def sound_optional_blocks(self, folder):
        runtime, blocks = self.hello_blocks()
        result, _ = self.run_image(folder, with_trailer(runtime, block_sequence(blocks)))
        expect_end(result, 0, stdout=HELLO_LINE)
        # Optional blocks whose size is 0 or negative are absent.
        for size in (0, 0xFFFFFFFF, 0x80000000):
            sequence = block_sequence(blocks[:3]) + u32(size) * 3
            result, _ = self.run_image(folder, with_trailer(runtime, sequence))
            expect_end(result, 0, stdout=HELLO_LINE)

    def damaged_images(self, folder):
        runtime, blocks = self.hello_blocks()
        whole = block_sequence(blocks)

        def cut_in(index):
            head = block_sequence(blocks[:index])
            return head + u32(len(blocks[index])) + blocks[index][:len(blocks[index]) // 2]

        def replace(index, block, size=None):
            changed = list(blocks)
            changed[index] = block
            sizes = [None] * 6
            sizes[index] = size
            return with_trailer(runtime, block_sequence(changed, sizes))

        cases = [(f"truncated in the {name} block",
                  with_trailer(runtime, cut_in(index)),
                  f"the {'resource' if name == 'rsrc' else name} block's size")
                 for index, name in enumerate(BLOCK_NAMES)]
        cases += [
            ("cut inside a size field", with_trailer(runtime, block_sequence(blocks[:1]) + b"\1\0"),
             "ends inside the size of its data block"),
            ("length in the trailer too large",
             with_trailer(runtime, whole, len(runtime) + len(whole) + 1),
             "image length in the trailer"),
            ("length in the trailer negative", with_trailer(runtime, whole, 0xFFFFFFF0),
             "image length in the trailer (4294967280 bytes)"),
            ("negative code size", replace(0, blocks[0], 0xFFFFFFF0),
             "code block's size (4294967280 bytes)"),
            ("negative import size", replace(2, blocks[2], 0x80000000),
             "import block's size (2147483648 bytes)"),
            ("bytes after the last block", with_trailer(runtime, whole + b"\0\0"),
             "2 bytes follow the last block"),
            ("empty code block", replace(0, b""), "code block is empty"),
            ("resource row past its block",
             replace(4, resource_row("TEXT", 128, b"hello")[:-2]),
             "resource row at offset 0 ('TEXT' 128) holds 5 bytes but only 3"),
            ("resource head cut off", replace(4, resource_row("TEXT", 1, b"ab") + b"TXET\1\0"),
             "resource row at offset 16 is cut off"),
            ("resource length huge",
             replace(4, resource_row("WAVE", 2, b"")[:IMAGE["QN_RESOURCE_LENGTH_OFFSET"]] +
                     u32(0xFFFFFFFF)),
             "holds 4294967295 bytes"),
            ("unknown option record", replace(5, icon_record(1, 1) + b"\x07\0\0"),
             "option record at offset 7 has the unknown type 7"),
            ("icon record past its block", replace(5, icon_record(16, 16, b"\0" * 40)),
             "icon record at offset 0 needs 1024 bytes of pixels but only 40"),
            ("version record cut off", replace(5, version_record(b"1", b"22", b"333")[:-2]),
             "version record at offset 0 runs past the end"),
            ("symbols count too large", replace(3, u32(1000) + u32(0) * 2 + b"x\0"),
             "symbols block's 1000 symbols do not fit"),
            ("symbol name outside its block", replace(3, u32(1) + u32(0) + u32(50) + b"x\0"),
             "name of symbol 0"),
        ]
        failures = []
        for name, data, message in cases:
            result, path = self.run_image(folder, data)
            try:
                expect_end(result, 1, stderr=[path + ": " + DAMAGED, message],
                           stderr_absent=["Hello"])
                if result.stdout:
                    raise AssertionError("output from a damaged image: " + result.stdout)
            except AssertionError as e:
                failures.append("%s: %s" % (name, e))
        if failures:
            raise AssertionError("\n\n".join(failures))

    # --- linking

    def link_records(self, folder):
        result = self.runner.run(self.app("link_cases"), cwd=folder)
        expect_end(result, 0,
                   stdout="case-blind 0, by address 0, sqrt 7, floor 2\n",
                   stderr=["Failure Condition: foundFunction\nFunction 'NoSuchEntryPoint' "
                           "was not exported",
                           "Failure Condition: lib->mLibraryHandle\nMissing shared library "
                           "libqnmissing",
                           "Failure Condition: functionEntry\nCould not resolve function "
                           "'qnNothing' in libqnmissing",
                           "loaderX86"])
        if result.stderr.count("Missing shared library") != 1:
            raise AssertionError("the missing library was tried more than once\n" +
                                 result.describe())

    def damaged_link_records(self, folder):
        runtime, blocks = split_image(read_file(self.app("hello")))
        code_size = len(blocks[0])
        # Records that must be refused: each is reported and never written,
        # and the image's own records (applied after them) still work.
        def op(name, *more):
            return bytes([IMAGE["QN_LINK_" + name]] + list(more))
        bad = b"".join([
            op("DATA_ADDRESS") + u32(code_size - 3),      # site past the code end
            op("CODE_ADDRESS") + u32(0),                  # site 0 is the entry
            op("STRING_CONSTANT") + u32(0xFFFFFFF0),      # site far outside
            op("ENTRY_POINT", IMAGE["QN_LINK_RELATIVE"]) + u32(code_size + 64) +
            b"\x0bRuntimeInit\0",
        ])
        blocks[2] = bad + blocks[2] + op("LIBRARY_FUNCTION") + u32(1)  # last record cut off
        result, _ = self.run_image(folder, with_trailer(runtime, block_sequence(blocks)))
        expect_end(result, 0, stdout=HELLO_LINE,
                   stderr=["siteInCode", "lies outside the code block", "recordInBlock",
                           "is cut off by the end of the import block"])
        if result.stderr.count("Failure Condition: siteInCode") != 4:
            raise AssertionError("expected four refused sites\n" + result.describe())

    def damaged_string_constants(self, folder):
        # A constant record whose length, buffer pointer or count cannot be
        # trusted is refused by the linker: reported, and its site bound to
        # the empty string, so Print shows an empty line (no heap bytes on
        # standard output, no signal) and the application goes on.
        runtime, blocks = split_image(read_file(self.app("constant_records")))
        marker = b"<constant record under test>"
        text = blocks[1].index(marker)
        record = text - 1 - STRING_RECORD_SIZE
        cases = [("length 0x10000", 12, 0x10000, "has the length 65536"),
                 ("buffer 0x41414140", 4, 0x41414140, "bytes at 0x41414140 that does not lie"),
                 ("count 0", 0, 0, "has the reference count 0"),
                 ("count at the limit", 0, 0x7FFFFFFF,
                  "has the reference count 2147483647, not that of a constant")]
        failures = []
        for name, field, value, problem in cases:
            data = bytearray(blocks[1])
            data[record + field:record + field + 4] = u32(value)
            changed = list(blocks)
            changed[1] = bytes(data)
            result, _ = self.run_image(folder, with_trailer(runtime, block_sequence(changed)))
            try:
                expect_end(result, 0, stdout="\ndone\n",
                           stderr=["Failure Condition: stringInData", problem])
                if result.stdout != "\ndone\n":
                    raise AssertionError("unexpected output\n" + result.describe())
            except AssertionError as e:
                failures.append("%s: %s" % (name, e))
        if failures:
            raise AssertionError("\n\n".join(failures))
        # The sound image prints its constant.
        result = self.runner.run(self.app("constant_records"), cwd=folder)
        expect_end(result, 0, stdout=marker.decode() + "\ndone\n")

    def missing_functions(self, folder):
        # Sites of functions that cannot be bound raise FunctionNotFoundException
        # when called, naming the function and where it was looked for (the
        # runtime itself for an entry point); the application's handlers
        # catch it, and the calls return 0.
        app = self.app("missing_functions")
        result = self.runner.run(app, cwd=folder)
        expect_end(result, 0, exact_stdout=(
            "entry point: FunctionNotFoundException "
            "'Could not load NoSuchEntryPoint from apprunner'\n"
            "library function: FunctionNotFoundException "
            "'Could not load qnNothing from libqnmissing'\n"
            "entry point by address: FunctionNotFoundException "
            "'Could not load NoSuchEntryPoint from apprunner'\n"
            "result seen: 0\n"),
            stderr=["Function 'NoSuchEntryPoint' was not exported",
                    "Could not resolve function 'qnNothing' in libqnmissing"])
        # Without a handler: the unhandled-exception report, a status that
        # is not 0, and no signal; the call returns 0 and the code goes on.
        result = self.runner.run(app, cwd=folder, env={"QN_MISSING_UNHANDLED": "1"})
        if result.status <= 0 or "uncaught target signal" in result.stderr:
            raise AssertionError("expected a failure status without a signal\n" +
                                 result.describe())
        expect_end(result, result.status,
                   exact_stdout="went on after the unhandled exception, result 0\n",
                   stderr=["An exception of class FunctionNotFoundException was not handled.",
                           "Could not load NoSuchEntryPoint from apprunner"])

    def nothing_to_wait_for(self, folder):
        # Nothing could ever wake the main loop: reported, and the program
        # ends (status 1) instead of waiting for ever.
        result = self.runner.run(self.app("nothing_to_wait_for"), cwd=folder, timeout=120)
        expect_end(result, 1, exact_stdout="RuntimeRun returned\n",
                   stderr=["Failure Condition: MainLoopCanWake()",
                           "nothing could ever wake its main loop"])


GROUPS = {
    "appended": ["appended_returns", "appended_exit_status", "started_through_path"],
    "loose": ["loose_files", "loose_application", "trailer_differs_in_one_byte",
              "no_image_at_all", "loose_files_that_cannot_be_read"],
    "checked": ["sound_optional_blocks", "damaged_images"],
    "linking": ["link_records", "damaged_link_records", "damaged_string_constants",
                "missing_functions", "nothing_to_wait_for"],
}


def cases(args):
    tests = ImageTests(Runner(args.emulator), args.apprunner, args.apps)
    return [(name, getattr(tests, name)) for group in args.groups for name in GROUPS[group]]


if __name__ == "__main__":
    parser = driver_parser()
    parser.add_argument("--groups", nargs="+", choices=sorted(GROUPS), default=sorted(GROUPS))
    sys.exit(driver_main(cases, parser))

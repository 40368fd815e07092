#!/usr/bin/env python3
"""End-to-end tests of plug-ins: the "plugin_host" application is linked by
imagelink with the test plug-in (and other libraries) as 'QNPl' resources,
then run without a display. It uses the plug-in's class, module, global
methods and control through their composite names, and has the plug-in
report what the plug-in interface shows it of an object and its class
(properties by name, methods by declaration, the class's members); the
tests check its output, that the library was loaded from memory (nothing
on disk) and that QNPLUGINPATH reads it, and how an image whose plug-in
cannot be installed ends. The "plugin_database" application opens a
database of the plug-in's engine from a DBAS resource and reads its rows.

    test_plugins.py --emulator QEMU_OR_EMPTY --apprunner PATH --imagelink PATH
                    --object PATH --plugin PATH --nomain PATH
                    --database-object PATH [CASE...]
"""
import argparse
import os
import re
import struct
import sys

from e2e import (Runner, driver_main, driver_parser, expect_end, link_image, read_file,
                 write_file)

PLUGIN_NAME = b"libQN_testplugin.so"
INSTALL_FAILURE = "The application cannot continue because a needed file cannot be installed. "

EXPECTED_AFTER_MAIN = """plugin: unknown name resolves to (nil)
plugin: GTK not mapped before a GUI entry point, mapped after; 1 screen(s)
plugin: gauge record: data offset 104, Level flags 0x2001, Label flags 0x2000, event bound
plugin: version 2 record: data offset -1
plugin: registered
QNPLUGINPATH after loading: (unset)
plugin: constructor (data at 24)
Add(2, 3) = 6
Count = 40
Add(2, 3) = 45
Name = "Rex"
Name (property table) = "Rex"
Changed event: 45
QNPLUGINPATH in the plug-in: "{path}"
Twice(21) = 42
PluginGreeting = "hello from the plug-in"
"_" looks up (nil)
plugin: Ratio set to 2.9 (1), read as Integer 2 (1)
plugin: Ratio set to -2.9 (1), read as Integer -2 (1)
plugin: Serial refuses the setter (1), reads 17 (1)
plugin: Add found by its declaration: Add(2, 3) = 50
plugin: Add with a Double parameter: not found
plugin: global Mid found by its declaration: Mid("plug-in", 6) = "in"
plugin: PluginCounter has 3 methods
plugin:   Function PathSeen(param0 As PluginCounter) As String
plugin:   Sub Bump(param0 As PluginCounter, param1 As Integer)
plugin:   Function Add(param0 As PluginCounter, param1 As Integer, param2 As Integer) As Integer
plugin: PluginCounter has 4 properties
plugin:   Serial As Integer (read-only)
plugin:   Ratio As Double
plugin:   Name As String
plugin:   Count As Integer
plugin: C has 2 methods
plugin:   Function Text(param0 As C) As String
plugin:   Sub Text(param0 As C, Assigns param1 As String)
plugin: C has 0 properties
plugin: destructor
plugin: socket listens on a port of its own: 1
plugin: socket connected: 1
plugin: socket DataAvailable seen: 1
plugin: socket lookahead "hello plug-in"
plugin: socket read 5 "hello"
plugin: socket read all " plug-in"
plugin: socket errors 0 0
PluginBroken is no class
gauge: constructor (data at 104)
Level = 3
Next after Level = 7: 8
Level after Reset: 0
gauge: destructor
done
plugin: closed libQN_testplugin.so
"""

# The carried library is loaded from an anonymous memory file: the plug-in
# reads its bytes through the descriptor's /proc entry.
WRITTEN_PATH = re.compile(r"plugin: main sees QNPLUGINPATH=(/proc/self/fd/\d+)\n"
                          r"plugin: its library libQN_testplugin\.so, in memory, an ELF file\n")
IN_MEMORY = re.compile(r"plugin: its library (\S+), in memory, an ELF file\n")


PT_LOAD, PT_DYNAMIC, PT_NULL, PT_GNU_STACK = 1, 2, 0, 0x6474E551
PF_X, PF_R = 1, 4
DT_PLTRELSZ, DT_JMPREL, DT_REL, DT_RELSZ = 2, 23, 17, 18
DT_INIT_ARRAY, DT_FINI_ARRAY, DT_INIT_ARRAYSZ, DT_FINI_ARRAYSZ = 25, 26, 27, 28
DT_GNU_HASH = 0x6FFFFEF5
R_386_RELATIVE, R_386_JMP_SLOT = 8, 7


class Elf:
    """The parts of an i386 shared library that the damaged copies change:
    its program headers (offset in the file of each, and fields), its
    dynamic entries, and file offsets of loaded addresses."""

    def __init__(self, data):
        self.data = data
        phoff, = struct.unpack_from("<I", data, 28)
        phnum, = struct.unpack_from("<H", data, 44)
        self.headers = [(phoff + 32 * i,) + struct.unpack_from("<8I", data, phoff + 32 * i)
                        for i in range(phnum)]
        dynamic = self.header(PT_DYNAMIC)
        self.dynamic = []  # (offset of the entry in the file, tag, value)
        for at in range(dynamic[2], dynamic[2] + dynamic[5], 8):
            tag, value = struct.unpack_from("<iI", data, at)
            if tag == 0:
                break
            self.dynamic.append((at, tag, value))

    def header(self, kind):
        """The first program header of the kind: (its offset, type, offset,
        vaddr, paddr, filesz, memsz, flags, align)."""
        return next(h for h in self.headers if h[1] == kind)

    def value(self, tag):
        return next(value for _, t, value in self.dynamic if t == tag)

    def entry(self, tag):
        return next(at for at, t, _ in self.dynamic if t == tag)

    def offset(self, address):
        for h in self.headers:
            if h[1] == PT_LOAD and h[3] <= address < h[3] + h[5]:
                return h[2] + address - h[3]
        raise AssertionError("address %#x is not in the file" % address)

    def relocations(self, tag, size_tag):
        """(file offset, target, type) of each entry of a relocation table."""
        at = self.offset(self.value(tag))
        entries = []
        for i in range(0, self.value(size_tag), 8):
            target, info = struct.unpack_from("<II", self.data, at + i)
            entries.append((at + i, target, info & 0xFF))
        return entries

    def patched(self, offset, fmt, value):
        data = bytearray(self.data)
        struct.pack_into(fmt, data, offset, value)
        return bytes(data)


def plugin_resource(name, library):
    return bytes([len(name) & 0xFF]) + name + library


def database_resource(engine, data, engine_length=None):
    """A DBAS resource: the engine's name and the connection data, each
    after its 32-bit little-endian length."""
    length = len(engine) if engine_length is None else engine_length
    return struct.pack("<I", length) + engine + struct.pack("<I", len(data)) + data


# What plugin_database prints after the plug-in's main entry, and what the
# plug-in's engine prints as the runtime calls it: the cursor and the
# database the application left open are closed at quit, the cursor first,
# before the library is closed.
EXPECTED_DATABASE = """plugin-db: opened people.db
database 128: opened
database 129: nil
database 130: nil
plugin-db: select "select * from people" on people.db at db.example
RecordSet: made, BOF 0, EOF 0, 3 fields, 2 records
Field("nosuch"): nil, IdxField(0): nil, IdxField(4): nil
row: id="1" name="Ada" price="12.5" (price as Integer 12)
row: id="2" name="O'Hara" price="-2.7" (price as Integer -2)
after the rows: EOF 1, BOF 0, ErrorCode 0
quitting with the RecordSet and the Database open
plugin-db: cursor closed
plugin-db: database people.db closed
plugin: closed libQN_testplugin.so
"""


class PluginTests:
    def __init__(self, args):
        self.args = args
        self.runner = Runner(args.emulator)
        self.plugin = read_file(args.plugin)
        self.nomain = read_file(args.nomain)

    def link(self, folder, resources, databases=(), args=None):
        """An image carrying the plug-in resources (raw bytes), in table
        order, and the DBAS resources (id, raw bytes)."""
        options = []
        for index, data in enumerate(resources):
            name = "plugin%d.rsrc" % index
            write_file(os.path.join(folder, name), data, 0o644)
            options += ["--rsrc", "QNPl:65535:" + name]
        for number, data in databases:
            name = "database%d.rsrc" % number
            write_file(os.path.join(folder, name), data, 0o644)
            options += ["--rsrc", "DBAS:%d:%s" % (number, name)]
        return link_image(args or self.args, folder, options=options)

    def written_path(self, result):
        match = WRITTEN_PATH.match(result.stdout)
        if not match:
            raise AssertionError("the plug-in's library was not loaded from memory\n" +
                                 result.describe())
        return match.group(1)

    def uses_the_plugin(self, folder):
        # The class's method, properties and event, the module, the global
        # methods and the control all work; the plug-in reads a Double
        # property as Integer, is refused by a read-only property, finds a
        # method of the object and a global one by their declarations, and
        # lists the classes' members (a setter shown with Assigns); the
        # control record gets its data offset, property flags and event
        # binding, a version 2 record is left alone and makes no class; the
        # plug-in connects two TCPSockets of its own and writes and reads
        # through the socket services of the plug-in interface. The
        # plug-in's library lay in memory, QNPLUGINPATH read its bytes while
        # its main entry ran, and the application sees no QNPLUGINPATH.
        app = self.link(folder, [plugin_resource(PLUGIN_NAME, self.plugin)])
        result = self.runner.run(app, cwd=folder)
        expect_end(result, 0, stderr_absent=["Runtime Error"])
        path = self.written_path(result)
        rest = result.stdout[WRITTEN_PATH.match(result.stdout).end():]
        if rest != EXPECTED_AFTER_MAIN.format(path=path):
            raise AssertionError("unexpected output\n" + result.describe())

    def database_of_the_plugins_engine(self, folder):
        # The plug-in registers its engine tables and a data source; the
        # application's DBAS resource names it, the runtime opens it, the
        # SELECT goes to the engine unparsed and the rows come back through
        # the field conversions. A resource whose engine name runs past its
        # end, and one naming no engine, open nothing.
        args = argparse.Namespace(**vars(self.args))
        args.object = self.args.database_object
        app = self.link(folder, [plugin_resource(PLUGIN_NAME, self.plugin)], databases=[
            (128, database_resource(b"PlugDB", b"people.db")),
            (129, database_resource(b"PlugDB", b"people.db", engine_length=200)),
            (130, database_resource(b"NoSuchEngine", b"people.db"))], args=args)
        result = self.runner.run(app, cwd=folder)
        expect_end(result, 0, stderr_absent=["Runtime Error"])
        marker = "plugin: registered\n"
        if marker not in result.stdout or \
                result.stdout.split(marker, 1)[1] != EXPECTED_DATABASE:
            raise AssertionError("unexpected output\n" + result.describe())

    def working_folder_is_not_looked_at(self, folder):
        # A library of the stored name in the folder the application runs
        # from is foreign code: the image's own library is used.
        write_file(os.path.join(folder, PLUGIN_NAME.decode()), self.nomain)
        app = self.link(folder, [plugin_resource(PLUGIN_NAME, self.plugin)])
        result = self.runner.run(app, cwd=folder)
        expect_end(result, 0, stdout="PluginGreeting = \"hello from the plug-in\"",
                   stderr_absent=["Runtime Error"])
        self.written_path(result)

    def development_folder_is_explicit(self, folder):
        # QNPLUGINDIR names a folder whose library replaces the carried one
        # (here the carried one is no plug-in at all); nothing is written.
        dev = os.path.join(folder, "dev")
        os.mkdir(dev)
        write_file(os.path.join(dev, PLUGIN_NAME.decode()), self.plugin)
        app = self.link(folder, [plugin_resource(PLUGIN_NAME, self.nomain)])
        result = self.runner.run(app, cwd=folder, env={"QNPLUGINDIR": dev})
        expect_end(result, 0, stdout=[
            "plugin: main sees QNPLUGINPATH=%s/%s\n" % (dev, PLUGIN_NAME.decode()),
            "plugin: its library %s, on disk, an ELF file\n" % PLUGIN_NAME.decode(),
            "Twice(21) = 42\n"])
        if not os.path.exists(os.path.join(dev, PLUGIN_NAME.decode())):
            raise AssertionError("the developer's library was removed")

    def plugins_load_in_order_and_close_in_reverse(self, folder):
        # Two libraries (the same plug-in under two names: the second's class
        # is a duplicate and is ignored) start in resource order, each from a
        # memory file of its own, and are closed at quit, the later one first.
        app = self.link(folder, [plugin_resource(b"libQN_first.so", self.plugin),
                                 plugin_resource(b"libQN_second.so", self.plugin)])
        result = self.runner.run(app, cwd=folder)
        expect_end(result, 0, stdout="Twice(21) = 42\n", stderr_absent=["Runtime Error"])
        paths = re.findall(r"plugin: main sees QNPLUGINPATH=(\S+)\n", result.stdout)
        names = IN_MEMORY.findall(result.stdout)
        closed = re.findall(r"plugin: closed (\S+)\n", result.stdout)
        if names != ["libQN_first.so", "libQN_second.so"] or \
                closed != ["libQN_second.so", "libQN_first.so"]:
            raise AssertionError("unexpected order\n" + result.describe())
        if len(paths) != 2 or paths[0] == paths[1]:
            raise AssertionError("the two libraries share a path\n" + result.describe())

    def ending_inside_the_main_entry(self, folder):
        # The process ends in the middle of start-up (the plug-in calls
        # exit): no shutdown task runs, and nothing was on disk to remove.
        app = self.link(folder, [plugin_resource(PLUGIN_NAME, self.plugin)])
        result = self.runner.run(app, cwd=folder, env={"QN_TEST_PLUGIN_EXIT": "1"})
        expect_end(result, 3, stdout="plugin: registered\n")
        self.written_path(result)

    def missing_main_entry_ends_the_application(self, folder):
        # The first plug-in loads and runs its main entry; the second lacks
        # QUILPluginMain: the loader's reason is shown on standard error,
        # the status is 1, the application's code never runs, and neither
        # library file is left.
        app = self.link(folder, [plugin_resource(PLUGIN_NAME, self.plugin),
                                 plugin_resource(b"libQN_nomain.so", self.nomain)])
        result = self.runner.run(app, cwd=folder)
        expect_end(result, 1, stdout="plugin: registered\n",
                   stderr=[INSTALL_FAILURE, "libQN_nomain.so: undefined symbol: QUILPluginMain"])
        if "QNPLUGINPATH after loading" in result.stdout:
            raise AssertionError("the application ran\n" + result.describe())
        self.written_path(result)

    def nothing_is_left_after_sigkill(self, folder):
        # The library lies in memory only, so a process killed at any time
        # leaves nothing behind.
        app = self.link(folder, [plugin_resource(PLUGIN_NAME, self.plugin)])
        process = self.runner.start(app, folder, env={"QN_TEST_WAIT": "1"})
        seen = []
        try:
            for line in process.stdout:
                seen.append(line.decode("latin-1"))
                if line == b"started\n":
                    break
        finally:
            process.kill()
            process.wait(timeout=60)
        output = "".join(seen)
        if not output.endswith("started\n"):
            raise AssertionError("the application did not start\n" + output)
        if not WRITTEN_PATH.match(output):
            raise AssertionError("the plug-in's library was not loaded from memory\n" + output)

    def damaged_libraries_are_refused(self, folder):
        # A library whose ELF header or program headers do not fit the file,
        # whose symbol hash table or relocations the loader would trip
        # over, that asks for an executable stack (the loader would make
        # every thread's stack executable) or maps its constants without
        # access, is refused before the dynamic loader maps it: the install
        # failure naming the library, status 1, no signal. Offsets are
        # those of the ELF32 header and program-header entry.
        elf = Elf(self.plugin)
        first_load = elf.header(PT_LOAD)[0]
        slot = next(r for r in elf.relocations(DT_JMPREL, DT_PLTRELSZ) if r[2] == R_386_JMP_SLOT)
        # A Bloom filter whose word count is no power of two (the loader
        # stops on an assertion), the buckets behind it read as empty ones
        # (as the null symbol's zeros), so that nothing else is amiss.
        gnu_hash = elf.offset(elf.value(DT_GNU_HASH))
        buckets, = struct.unpack_from("<I", self.plugin, gnu_hash)
        bloom = next(n for n in range(3, 64) if n & (n - 1) and not any(
            self.plugin[gnu_hash + 16 + 4 * n:gnu_hash + 16 + 4 * (n + buckets)]))
        # Two relative relocations of words side by side, the second moved
        # onto the first; neither is a slot of the start or end functions'
        # arrays, which are checked apart.
        arrays = [range(elf.value(a), elf.value(a) + elf.value(size))
                  for a, size in ((DT_INIT_ARRAY, DT_INIT_ARRAYSZ),
                                  (DT_FINI_ARRAY, DT_FINI_ARRAYSZ))]
        relative = [r for r in elf.relocations(DT_REL, DT_RELSZ)
                    if r[2] == R_386_RELATIVE and not any(r[1] in a for a in arrays)]
        side = next(b for a, b in zip(relative, relative[1:]) if b[1] == a[1] + 4)
        # The word the loader reads for the functions it calls at start.
        dynamic = elf.header(PT_DYNAMIC)
        start_functions = dynamic[3] + elf.entry(DT_INIT_ARRAY) - dynamic[2] + 4
        stack = elf.header(PT_GNU_STACK)
        readonly = [h for h in elf.headers if h[1] == PT_LOAD and h[7] == PF_R][-1]
        cases = [
            ("a Bloom filter of %d words" % bloom, elf.patched(gnu_hash + 8, "<I", bloom),
             "has a damaged symbol hash table"),
            ("a lazy slot's relocation moved down 3 bytes",
             elf.patched(slot[0], "<I", slot[1] - 3),
             "has a misaligned relocation of a table slot"),
            ("a relocation over the one before it", elf.patched(side[0], "<I", side[1] - 2),
             "has relocations that write over each other"),
            ("a relocation of the dynamic section", elf.patched(side[0], "<I", start_functions),
             "has a relocation that writes over what the loader reads"),
            ("an executable stack", elf.patched(stack[0] + 24, "<I", stack[7] | PF_X),
             "asks for an executable stack"),
            ("no stack header", elf.patched(stack[0], "<I", PT_NULL),
             "asks for an executable stack"),
            ("constants that cannot be read", elf.patched(readonly[0] + 24, "<I", 0),
             "has a loaded segment that cannot be read"),
            ("program headers past the end", elf.patched(28, "<I", len(self.plugin) - 8),
             "has program headers past the end of the file"),
            ("too many program headers", elf.patched(44, "<H", 0xFFFF),
             "has program headers past the end of the file"),
            ("a segment past the end", elf.patched(first_load + 16, "<I", 0x7FFFFFF0),
             "has a segment that runs past the end of the file"),
            ("cut short", self.plugin[:len(self.plugin) // 3],
             "runs past the end of the file"),
        ]
        failures = []
        for name, library, message in cases:
            app = self.link(folder, [plugin_resource(PLUGIN_NAME, library)])
            result = self.runner.run(app, cwd=folder)
            try:
                expect_end(result, 1, stderr=[INSTALL_FAILURE + PLUGIN_NAME.decode() + " ",
                                              message])
            except AssertionError as e:
                failures.append("%s: %s" % (name, e))
        if failures:
            raise AssertionError("\n\n".join(failures))

    def unsafe_names_are_refused(self, folder):
        # Names that would leave the private folder, and a name longer than
        # the resource, are install failures; nothing is written anywhere.
        cases = [
            plugin_resource(b"../escape.so", self.plugin),
            plugin_resource(b"sub/dir.so", self.plugin),
            plugin_resource(b"..", self.plugin),
            plugin_resource(b"", self.plugin),
            bytes([60]) + b"short.so",
            b"\xff" + self.plugin,  # a negative length
        ]
        for data in cases:
            app = self.link(folder, [data])
            result = self.runner.run(app, cwd=folder)
            expect_end(result, 1, stderr=[
                INSTALL_FAILURE + "The plug-in resource does not hold a valid library name."])
            if os.path.exists("/tmp/escape.so"):
                raise AssertionError("a library was written outside its folder")


def cases(args):
    tests = PluginTests(args)
    return [(name, getattr(tests, name)) for name in (
        "uses_the_plugin", "database_of_the_plugins_engine", "working_folder_is_not_looked_at", "development_folder_is_explicit",
        "plugins_load_in_order_and_close_in_reverse", "ending_inside_the_main_entry",
        "missing_main_entry_ends_the_application", "nothing_is_left_after_sigkill",
        "damaged_libraries_are_refused", "unsafe_names_are_refused")]


if __name__ == "__main__":
    parser = driver_parser(imagelink=True)
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--nomain", required=True)
    parser.add_argument("--database-object", required=True)
    sys.exit(driver_main(cases, parser))

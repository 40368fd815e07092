#!/usr/bin/env python3
"""End-to-end tests of imagelink on damaged input objects: each is refused
with a message naming the fault, never followed past its buffers.

    test_imagelink.py --emulator QEMU_OR_EMPTY --apprunner PATH --imagelink PATH --object PATH
                      [CASE...]
"""
import os
import struct
import sys

from e2e import driver_main, driver_parser, expect_end, read_file, run_imagelink, write_file

SHT_REL = 9
SHF_ALLOC = 0x2
SHF_EXECINSTR = 0x4


def section_headers(elf):
    """(offset of the header, sh_type, sh_flags, sh_offset, sh_size, sh_info) of each
    section of an ELF32 object."""
    shoff, = struct.unpack_from("<I", elf, 0x20)
    shentsize, shnum = struct.unpack_from("<HH", elf, 0x2E)
    headers = []
    for i in range(shnum):
        at = shoff + i * shentsize
        _, sh_type, sh_flags, _, sh_offset, sh_size, _, sh_info = struct.unpack_from(
            "<8I", elf, at)
        headers.append((at, sh_type, sh_flags, sh_offset, sh_size, sh_info))
    return headers


def with_first_code_relocation_at(elf, r_offset):
    """The object with the first relocation of its code moved to r_offset."""
    headers = section_headers(elf)
    for _, sh_type, _, sh_offset, sh_size, sh_info in headers:
        if sh_type != SHT_REL or sh_size < 8:
            continue
        target_flags = headers[sh_info][2]
        if target_flags & SHF_ALLOC and target_flags & SHF_EXECINSTR:
            damaged = bytearray(elf)
            struct.pack_into("<I", damaged, sh_offset, r_offset)
            return bytes(damaged)
    raise AssertionError("the sample object has no relocation of its code")


class ImagelinkTests:
    def __init__(self, args):
        self.args = args
        self.object = read_file(args.object)

    def link(self, folder, data):
        path = os.path.join(folder, "damaged.o")
        write_file(path, data, 0o644)
        return run_imagelink(self.args.emulator, self.args.imagelink,
                             ["--runner", self.args.apprunner, "-o", os.path.join(folder, "app"),
                              path], folder, check=False)

    def relocation_outside_its_section(self, folder):
        code_size = next(h[4] for h in section_headers(self.object)
                         if h[2] & SHF_ALLOC and h[2] & SHF_EXECINSTR)
        for r_offset in (0xFFFFFFF0, 0x40000000, code_size - 3, code_size):
            result = self.link(folder, with_first_code_relocation_at(self.object, r_offset))
            expect_end(result, 1, stderr="the relocation lies outside its section")
            if os.path.exists(os.path.join(folder, "app")):
                raise AssertionError("an image was written from a damaged object")


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("relocation_outside_its_section", ImagelinkTests(args).relocation_outside_its_section),
    ], driver_parser(imagelink=True)))

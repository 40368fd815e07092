#!/usr/bin/env python3
"""End-to-end test of Blowfish on MemoryBlocks: an application keys a
_Blowfish object, enciphers a little-endian 16-byte MemoryBlock and
deciphers it again, and enciphers a big-endian block with a published test
key; it prints every block as hex. A 7-byte block and a Long read past a
block's end raise exceptions that the application's own handlers catch. The enciphered bytes are those of the
published cipher (checked against libnettle when the test was written).

    test_blowfish.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

EXPECTED = """\
plain: 48 65 6C 6C 6F 2C 20 42 6C 6F 77 66 69 73 68 21
enciphered: E8 84 5D 50 6B 2D 05 8D 6D FB AE F8 4A C0 13 C1
deciphered: 48 65 6C 6C 6F 2C 20 42 6C 6F 77 66 69 73 68 21
text: Hello, Blowfish!
vector plain: 01 23 45 67 89 AB CD EF
vector enciphered: 0A CE AB 0F C6 A0 A2 8D
7 bytes: UnsupportedFormatException 'The data being encrypted must be in multiples of 8 bytes'
7 bytes after: 00 00 00 00 00 00 00
Long(1) of 4 bytes: OutOfBoundsException ''
done
"""


def round_trip(runner, apps, folder, image):
    result = runner.run(os.path.join(apps, image), cwd=folder)
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failed Assertion", "not found"],
               exact_stdout=EXPECTED)


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    return run_cases(
        [("round_trip", lambda folder: round_trip(runner, args.apps, folder, "blowfish"))],
        args.cases)


if __name__ == "__main__":
    sys.exit(main())

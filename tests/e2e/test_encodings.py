#!/usr/bin/env python3
"""End-to-end test of text encodings: an application converts a text from
UTF-8 to UTF-16, on to ISO Latin-9 and back through TextConverter objects
made from Encodings module properties, and prints the bytes of each result,
with Chr, Equals, GetFromCode, internetName and GuessJapaneseEncoding; a
second silent round must give back every byte it allocated.

    test_encodings.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

TEXT = "Grüße € café"


def hex_bytes(data):
    return " ".join("%02X" % b for b in data)


def expected_output():
    lines = ["class TextEncoding: found", "class TextConverter: found", "class _Encodings: found"]
    lines.append("source (08000100): " + hex_bytes(TEXT.encode("utf-8")))
    lines.append("UTF-8 to UTF-16 (00000100): " + hex_bytes(TEXT.encode("utf-16-le")))
    lines.append("UTF-16 to ISO Latin-9 (0000020F): " + hex_bytes(TEXT.encode("iso8859-15")))
    lines.append("ISO Latin-9 to UTF-8 (08000100): " + hex_bytes(TEXT.encode("utf-8")))
    lines.append("round trip: same bytes")
    # ISO Latin-1 has no euro sign: it becomes "?".
    lines.append("UTF-8 to ISO Latin-1 (00000201): "
                 + hex_bytes(TEXT.replace("€", "?").encode("latin-1")))
    lines.append("ConvertEncoding to UTF-16: as the converter")
    lines.append("Chr(&hE9) in UTF-8 (08000100): C3 A9")
    lines.append("Chr(&hE9) in UTF-16 (00000100): E9 00")
    lines.append("Encodings.UTF8 twice: same object")
    lines.append("Encodings.ISOLatin1 twice: two objects, Equals")
    lines.append("GetFromCode(&h8000100): Encodings.UTF8")
    lines.append("Encoding of the Latin-9 text: 0000020F")
    lines.append("Encodings.ShiftJIS.internetName: Shift_JIS")
    lines.append("GuessJapaneseEncoding(82 A0): 2561")
    lines.append("second round: every byte given back")
    lines.append("done")
    return "".join(line + "\n" for line in lines)


def three_encodings(runner, apps, folder):
    result = runner.run(os.path.join(apps, "encodings"), cwd=folder)
    expect_end(result, 0, stderr_absent=["Failed Assertion", "cannot be found", "not found",
                                         "Runtime Error"])
    if result.stdout != expected_output():
        raise AssertionError("unexpected output, expected\n%s\n%s"
                             % (expected_output(), result.describe()))


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    return run_cases(
        [("three_encodings", lambda folder: three_encodings(runner, args.apps, folder))],
        args.cases)


if __name__ == "__main__":
    sys.exit(main())

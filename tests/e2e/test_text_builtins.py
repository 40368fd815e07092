#!/usr/bin/env python3
"""End-to-end test of the text built-ins: an application calls the string
functions, Split and Join on String arrays, Str, Val, Format, the radix
texts, the line endings and the EndOfLine object by their link names on
constant string records of its image (UTF-8, UTF-16, ASCII, unset encoding,
and a record of length 0) and prints the results.

    test_text_builtins.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
"""
import os
import sys

from e2e import driver_parser, Runner, expect_end, run_cases

EXPECTED = b"".join([
    b'Left(hello, 2): [h\xc3\xa9] 8000100\n',
    b'LeftB(hello, 2): [h\xc3] 8000100\n',
    b'Left(hello16, 2): [68 00 e9 00] 100\n',
    b'Right(hello, 4): [\xc3\xa9llo] 8000100\n',
    b'Mid(abcdef, 0, 3): [ab] 600\n',
    b'Mid(hello16, 2, 2): [e9 00 6c 00] 100\n',
    b'Mid(abcdef, 1) is the same record: ok\n',
    b'arguments keep their counts: ok\n',
    b'Len(hello): 5\n',
    b'LenB(hello): 6\n',
    b'Len(hello16): 5\n',
    b'LenB(hello16): 10\n',
    b'Asc(e): 233\n',
    b'InStr(1, Hello, LL): 3\n',
    b'InStrB(1, Hello, LL): 0\n',
    b'InStr(2, a\xc3\xa9 \xc3\xa9, \xc3\xa9): 2\n',
    b'hello16.InStr(1, LL): 3\n',
    b'StrComp(a, B, 0): 1\n',
    b'StrComp(abc, ABC, 1): 1\n',
    b'abc = ABC: 0\n',
    b'CountFields(a,b,,c): 4\n',
    b'NthField(a,b,,c, 4): [c] 600\n',
    b'ReplaceAll(aaa, a, aa): [aaaaaa] 600\n',
    b'ReplaceAll(\xc3\xa9\xc3\x89e): [xxe] 8000100\n',
    b'Replace(a.a.a): [a-a.a] 600\n',
    b'ReplaceAll(hello16, L, L): [68 00 e9 00 4c 00 4c 00 6f 00] 100\n',
    b'Uppercase(hello): [H\xc3\x89LLO] 8000100\n',
    b'Titlecase(hello world): [Hello World] 8000100\n',
    b'Trim: [x] 600\n',
    b'Str(1234567): [1.234567e+6] 600\n',
    b'Str(1/3): [0.3333333] 600\n',
    b'Str(0.000001): [1.000000e-06] 600\n',
    b'Str(NaN): [NaN] 600\n',
    b'Val(&hFFFFFFFF): -1\n',
    b'Val(1,234): 1\n',
    b'CDbl(1,234.5): 1234.5\n',
    b'Format(1234.5): [1,234.50] 600\n',
    b'Format(-5): [(5)] 600\n',
    b'Format(12345, Scientific): [1.234500E+4] 600\n',
    b'Format(0.256): [25.6%] 600\n',
    b'ChrB(65): [A] 600\n',
    b'Hex(-1): [FFFFFFFF] 600\n',
    b'Bin(0): [0] 600\n',
    b'Oct(8): [10] 600\n',
    b'_NumericType(3e2): 2\n',
    b'_NumericType(&hFF): 1\n',
    b'_NumericType(12a): 0\n',
    b'StringFindByte(-5, abc, a): 0\n',
    b'ReplaceAll(abc16, raw comma, x): [61 00 78 00 62 00 78 00 63 00] 100\n',
    b'Replace(abc16, raw comma, x): [61 00 78 00 62 00 2c 00 63 00] 100\n',
    b'CountFields(abc16, raw comma): 3\n',
    b'InStr(1, abc16, raw comma): 2\n',
    b'RTrim(3 blanks): [] 600\n',
    b'RTrim(hello16 + blanks): [68 00 69 00] 100\n',
    b'Format(Inf, e + 40 zeros): [inf] 600\n',
    b'Format(-Inf, -#,##0.00): [-inf.] 600\n',
    b'Format(1e307, 0%): [inf%] 600\n',
    b'"" = nil: 0\n',
    b'StrComp(nil, "", 1): 0\n',
    b'CountFields(a,b, ""): 1\n',
    b'CountFields("", ,): 0\n',
    b'ReplaceAll(a,b, "", x): [a,b] 600\n',
    b'Split gives a String array of one reference: ok\n',
    b'UBound(Split(a,e,,c)): 3\n',
    b'Split(a,e,,c)(1): [\xc3\xa9] 8000100\n',
    b'Join(Split(a,e,,c), -): [a-\xc3\xa9--c] 8000100\n',
    b'EndOfLine is a registered class: ok\n',
    b'EndOfLine object of that class: ok\n',
    b'ReplaceLineEndings(Windows): [a\\r\\nb\\r\\nc\\r\\nd] 600\n',
    b'ReplaceLineEndings(LF): [a\\n\\nb] 600\n',
    b'EndOfLine: [\\n] 600\n',
    b'EndOfLine + x: [\\nx] 600\n',
    b'RuntimeBackgroundTask answers the ticks: ok\n',
    b'done, 0 wrong\n',])


def calls(runner, apps, folder):
    result = runner.run(os.path.join(apps, "text_builtins"), cwd=folder)
    expect_end(result, 0, stderr_absent=["Failed Assertion", "cannot be found", "not found"])
    output = result.stdout.encode("latin-1")
    if output != EXPECTED:
        got = output.splitlines(True)
        wanted = EXPECTED.splitlines(True)
        differences = [(w, g) for w, g in zip(wanted, got) if w != g]
        raise AssertionError("unexpected output; first differences (expected, got): %r\n%s"
                             % (differences[:5], result.describe()))


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    runner = Runner(args.emulator)
    return run_cases([("calls", lambda folder: calls(runner, args.apps, folder))], args.cases)


if __name__ == "__main__":
    sys.exit(main())

"""Shared machinery of the end-to-end tests: running i386 programs (through
the emulator when the build found one), checking how they ended, and taking
application images apart and putting them together again."""
import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import traceback


def read_format(header):
    """The #define lines of a format header, as a dict of ints and bytes."""
    values = {}
    with open(header) as f:
        for name, value in re.findall(r"^#define (QN_\w+) (\S.*)$", f.read(), re.M):
            value = value.strip()
            if value.startswith('"'):
                values[name] = value[1:-1].encode("ascii")
            elif value.startswith("'"):
                values[name] = value[1:-1].encode("ascii")
            else:
                values[name] = int(value, 0)
    return values


# The image layout comes from its one owner header, never from a copy.
IMAGE = read_format(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                                 "runtime", "image", "ImageFormat.h"))
MAGIC = IMAGE["QN_IMAGE_MAGIC"]
TRAILER = IMAGE["QN_IMAGE_TRAILER_LENGTH"]
BLOCK_COUNT = IMAGE["QN_IMAGE_BLOCK_COUNT"]
BLOCK_NAMES = [None] * BLOCK_COUNT
for _key, _index in IMAGE.items():
    if _key.startswith("QN_IMAGE_BLOCK_") and _key[15:] not in ("COUNT", "SIZE_FIELD"):
        BLOCK_NAMES[_index] = _key[15:].lower()
assert None not in BLOCK_NAMES, "ImageFormat.h names every block"


class Result:
    def __init__(self, completed):
        self.status = completed.returncode
        self.stdout = completed.stdout.decode("latin-1")
        self.stderr = completed.stderr.decode("latin-1")

    def describe(self):
        return "status %s\n--- stdout\n%s--- stderr\n%s" % (self.status, self.stdout, self.stderr)


class Runner:
    """Runs programs of the build, natively or through the emulator."""

    def __init__(self, emulator):
        self.emulator = emulator or None

    def command(self, program, argv0=None, env=None, args=()):
        """The command line, executable and environment of a run."""
        environment = dict(os.environ)
        # Without a display GTK stays uninitialised and failures go to
        # standard error only, so no run waits for a dialog.
        environment.pop("DISPLAY", None)
        environment.update(env or {})
        if self.emulator:
            command = [self.emulator] + (["-0", argv0] if argv0 else []) + [program] + list(args)
            return command, None, environment
        return [argv0 or program] + list(args), program, environment

    def run(self, program, cwd, argv0=None, env=None, args=(), timeout=120):
        command, executable, environment = self.command(program, argv0, env, args)
        completed = subprocess.run(command, executable=executable, cwd=cwd, env=environment,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return Result(completed)

    def start(self, program, cwd, env=None):
        """Starts the program with its standard output on a pipe; the caller
        reads it, ends the process and waits for it."""
        command, executable, environment = self.command(program, env=env)
        return subprocess.Popen(command, executable=executable, cwd=cwd, env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)


def expect_end(result, status, stdout=None, stderr=None, stderr_absent=(), exact_stdout=None):
    """Checks the exit status (and that no signal ended the program), and
    that stdout / stderr contain the given texts; with exact_stdout, that
    stdout is that text and nothing else."""
    problems = []
    if result.status < 0 or "uncaught target signal" in result.stderr:
        problems.append("ended by a signal")
    if result.status != status:
        problems.append("exit status %s, expected %s" % (result.status, status))
    for text in ([stdout] if isinstance(stdout, str) else stdout or []):
        if text not in result.stdout:
            problems.append("stdout lacks %r" % text)
    for text in ([stderr] if isinstance(stderr, str) else stderr or []):
        if text not in result.stderr:
            problems.append("stderr lacks %r" % text)
    for text in stderr_absent:
        if text in result.stderr:
            problems.append("stderr holds %r" % text)
    if exact_stdout is not None and result.stdout != exact_stdout:
        problems.append("unexpected output, expected\n" + exact_stdout)
    if problems:
        raise AssertionError("; ".join(problems) + "\n" + result.describe())


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def split_image(executable_bytes):
    """The runtime part and the six blocks of an executable carrying an image."""
    assert executable_bytes[-len(MAGIC):] == MAGIC, "no image trailer"
    length = struct.unpack("<I", executable_bytes[-TRAILER:-len(MAGIC)])[0]
    sequence = executable_bytes[-TRAILER - length:-TRAILER]
    runtime = executable_bytes[:-TRAILER - length]
    blocks, at = [], 0
    for index in range(BLOCK_COUNT):
        size = struct.unpack("<I", sequence[at:at + 4])[0]
        at += 4
        if index >= IMAGE["QN_IMAGE_FIRST_OPTIONAL_BLOCK"] and \
                struct.unpack("<i", sequence[at - 4:at])[0] <= 0:
            blocks.append(b"")
            continue
        blocks.append(sequence[at:at + size])
        at += size
    assert at == len(sequence), "blocks do not fill the image"
    return runtime, blocks


def block_sequence(blocks, sizes=None):
    """Six blocks, each behind its u32 size (sizes may override a size)."""
    out = b""
    for index, block in enumerate(blocks):
        size = len(block) if sizes is None or sizes[index] is None else sizes[index]
        out += u32(size) + block
    return out


def with_trailer(runtime, sequence, length=None):
    return runtime + sequence + u32(len(sequence) if length is None else length) + MAGIC


def resource_row(code, rid, data):
    """A resource row; code is the four characters, e.g. 'TEXT'."""
    value = struct.unpack(">I", code.encode("latin-1"))[0]
    head = bytearray(IMAGE["QN_RESOURCE_HEAD_LENGTH"])
    struct.pack_into("<I", head, IMAGE["QN_RESOURCE_TYPE_OFFSET"], value)
    struct.pack_into("<H", head, IMAGE["QN_RESOURCE_ID_OFFSET"], rid)
    struct.pack_into("<I", head, IMAGE["QN_RESOURCE_LENGTH_OFFSET"], len(data))
    return bytes(head) + data


def icon_record(width, height, pixels=None):
    pixels = pixels if pixels is not None else b"\x10\x20\x30\xff" * (width * height)
    return bytes([IMAGE["QN_OPTION_ICON"], width, height]) + pixels


def version_record(short, long, info):
    def pascal(text):
        return bytes([len(text)]) + text
    return bytes([IMAGE["QN_OPTION_VERSION"]]) + b"".join(u32(v) for v in (1, 2, 3, 0, 4, 0)) + \
        pascal(short) + pascal(long) + pascal(info)


def write_file(path, data, mode=0o755):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def run_cases(cases, selected):
    """Runs the named cases (all when selected is empty); exit status 1 when
    one fails."""
    failures = 0
    for name, case in cases:
        if selected and name not in selected:
            continue
        with tempfile.TemporaryDirectory(prefix="qn-e2e-") as folder:
            try:
                case(folder)
                print("PASS %s" % name)
            except Exception:
                failures += 1
                print("FAIL %s\n%s" % (name, traceback.format_exc()))
    sys.stdout.flush()
    return 1 if failures else 0


def driver_parser():
    """The arguments every driver takes (tests/e2e/CMakeLists.txt passes
    them); drivers add their own."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", default="")
    parser.add_argument("--apprunner", required=True)
    parser.add_argument("--apps", default="")
    # A build with the address sanitizer: freed blocks wait in its
    # quarantine, so the process's size says nothing about its own frees.
    parser.add_argument("--sanitized", action="store_true")
    return parser


def run_imagelink(emulator, imagelink, arguments, cwd):
    """Links an image with tools/imagelink (through the emulator when the
    build needs one); a failure of the tool fails the test."""
    command = ([emulator] if emulator else []) + [imagelink] + arguments
    completed = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if completed.returncode != 0:
        raise AssertionError("imagelink failed: " + completed.stderr.decode("latin-1"))

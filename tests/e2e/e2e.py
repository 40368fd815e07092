"""Shared machinery of the end-to-end tests: running i386 programs (through
the emulator when the build found one), checking how they ended, linking
images, taking them apart and putting them together again, and the virtual
display with its pointer, keyboard and screenshots."""
import argparse
import os
import queue
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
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


# Every wait of the tests is scaled by QN_TIMEOUT_SCALE (a number, 1 by
# default) for machines slower than the ones the limits were chosen on.
TIMEOUT_SCALE = float(os.environ.get("QN_TIMEOUT_SCALE") or 1)


def scaled(seconds):
    """A time limit of the tests, scaled for slow machines."""
    return seconds * TIMEOUT_SCALE


class Result:
    def __init__(self, completed):
        self.status = completed.returncode
        self.stdout_bytes = completed.stdout or b""
        self.stderr_bytes = completed.stderr or b""
        self.stdout = self.stdout_bytes.decode("latin-1")
        self.stderr = self.stderr_bytes.decode("latin-1")

    def describe(self):
        return "status %s\n--- stdout\n%s--- stderr\n%s" % (self.status, self.stdout, self.stderr)


class Runner:
    """Runs programs of the build, natively or through the emulator. A
    program sees no display unless it is given one (display=, a
    VirtualDisplay): without one GTK stays uninitialised and failures go to
    standard error only, so no run waits for a dialog."""

    def __init__(self, emulator):
        self.emulator = emulator or None

    def command(self, program, argv0=None, env=None, args=(), display=None):
        """The command line, executable and environment of a run."""
        environment = dict(os.environ)
        environment.pop("DISPLAY", None)
        if display:
            environment.update(display.env())
        environment.update(env or {})
        if self.emulator:
            command = [self.emulator] + (["-0", argv0] if argv0 else []) + [program] + list(args)
            return command, None, environment
        return [argv0 or program] + list(args), program, environment

    def run(self, program, cwd, argv0=None, env=None, args=(), timeout=120, stdin=None,
            display=None):
        """Runs the program to its end; stdin is the bytes of its standard
        input (none when omitted)."""
        command, executable, environment = self.command(program, argv0, env, args, display)
        completed = subprocess.run(command, executable=executable, cwd=cwd, env=environment,
                                   input=stdin,
                                   stdin=subprocess.DEVNULL if stdin is None else None,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return Result(completed)

    def start(self, program, cwd, env=None, display=None, stdout=subprocess.PIPE,
              stderr=subprocess.DEVNULL, args=(), stdin=subprocess.DEVNULL):
        """Starts the program (by default with its standard output on a pipe);
        the caller reads it, ends the process and waits for it."""
        command, executable, environment = self.command(program, env=env, display=display,
                                                        args=args)
        return subprocess.Popen(command, executable=executable, cwd=cwd, env=environment,
                                stdin=stdin, stdout=stdout, stderr=stderr)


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


class Skipped(Exception):
    """A case that cannot run on this machine (a program it needs is
    missing)."""


# The exit status that tells CTest a test was skipped (SKIP_RETURN_CODE).
SKIPPED_STATUS = 77


def run_cases(cases, selected):
    """Runs the named cases (all when selected is empty), each in a
    temporary folder of its own; exit status 1 when one fails or a name
    names no case, SKIPPED_STATUS when none failed and one was skipped."""
    failures = skips = 0
    unknown = set(selected or ()) - {name for name, _ in cases}
    if unknown:
        print("FAIL no such cases: %s" % ", ".join(sorted(unknown)))
        return 1
    for name, case in cases:
        if selected and name not in selected:
            continue
        with tempfile.TemporaryDirectory(prefix="qn-e2e-") as folder:
            try:
                case(folder)
                print("PASS %s" % name)
            except Skipped as reason:
                skips += 1
                print("SKIP %s: %s" % (name, reason))
            except Exception:
                failures += 1
                print("FAIL %s\n%s" % (name, traceback.format_exc()))
    sys.stdout.flush()
    return 1 if failures else SKIPPED_STATUS if skips else 0


def driver_parser(imagelink=False):
    """The arguments every driver takes (tests/e2e/CMakeLists.txt passes
    them); with imagelink, also the image builder and the sample object the
    driver links its own images from. Drivers add their own."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", default="")
    parser.add_argument("--apprunner", required=True)
    parser.add_argument("--apps", default="")
    # Where GUI tests leave their screenshots for people to look at.
    parser.add_argument("--screenshots", default="")
    # A build with the address sanitizer: freed blocks wait in its
    # quarantine, so the process's size says nothing about its own frees.
    parser.add_argument("--sanitized", action="store_true")
    if imagelink:
        parser.add_argument("--imagelink", required=True)
        parser.add_argument("--object", required=True)
    return parser


def driver_main(make_cases, parser=None):
    """The whole main of a driver: parses the arguments (the given parser, or
    the common one) plus the names of the cases to run, and runs the cases
    make_cases(args) lists as (name, function of a folder) pairs."""
    parser = parser or driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    # Cases run in folders of their own: paths given relative to this one
    # are taken here.
    for name in ("apprunner", "apps", "screenshots", "imagelink", "object"):
        if getattr(args, name, ""):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    return run_cases(make_cases(args), args.cases)


def machine_lock(name):
    """Holds the machine-wide lock of that name until the process ends (or
    the answered file is closed): CTest's resource locks keep tests of one
    run apart, this keeps apart the runs of several build folders on one
    machine that use one fixed path or port."""
    import fcntl
    lock = open(os.path.join(tempfile.gettempdir(), "qn-%s.lock" % name), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    return lock


def run_imagelink(emulator, imagelink, arguments, cwd, check=True):
    """Runs tools/imagelink (through the emulator when the build needs one);
    with check, a failure of the tool fails the test."""
    command = ([emulator] if emulator else []) + [imagelink] + arguments
    result = Result(subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120))
    if check and result.status != 0:
        raise AssertionError("imagelink failed: " + result.stderr)
    return result


def link_image(args, folder, name="app", options=(), loose=False, debug=False):
    """Links the driver's sample object (args.object) with the imagelink
    options into folder/name: appended to a copy of apprunner, or as loose
    block files in that folder; answers the path."""
    out = os.path.join(folder, name)
    target = ["--loose"] if loose else ["--runner", args.apprunner]
    run_imagelink(args.emulator, args.imagelink,
                  (["--debug"] if debug else []) + target + ["-o", out] + list(options) +
                  [args.object], folder)
    return out


# --- the virtual display

DEFAULT_GEOMETRY = "1280x1024x24"


class VirtualDisplay:
    """An X server of its own (Xvfb) for programs that open windows, with a
    window manager (openbox) where focus or window state matters. The server
    picks a free display number itself, so tests started together never race
    for one. Use it in a with statement; env() is what a program run on it
    needs."""

    def __init__(self, geometry=DEFAULT_GEOMETRY, window_manager=False):
        self.geometry = geometry
        self.window_manager = window_manager
        self.name = None
        self.processes = []
        self.manager_sync = None

    def __enter__(self):
        need("Xvfb")
        if self.window_manager:
            need("openbox")
        self.log = tempfile.TemporaryFile()
        reader, writer = os.pipe()
        try:
            server = subprocess.Popen(
                # -r: no auto-repeat. A key held down longer than the repeat
                # delay would type again, and on a loaded machine a typing
                # tool may be held up between a key's press and its release.
                ["Xvfb", "-displayfd", str(writer), "-screen", "0", self.geometry,
                 "-nolisten", "tcp", "-noreset", "-r"],
                pass_fds=(writer,), stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
            self.processes.append(server)
            os.close(writer)
            writer = None
            number = self._read_number(reader, server)
        finally:
            os.close(reader)
            if writer is not None:
                os.close(writer)
        self.name = ":" + number
        if self.window_manager:
            self.processes.append(subprocess.Popen(
                ["openbox", "--sm-disable"], env=dict(os.environ, **self.env()),
                stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log))
            # The manager is there once it has published its desktops.
            if not wait_until(lambda: xdotool(self, "get_num_desktops").returncode == 0):
                self.__exit__(None, None, None)
                raise AssertionError("the window manager did not start")
        return self

    def _read_number(self, reader, server, timeout=30):
        text, deadline = b"", time.time() + timeout
        while not text.endswith(b"\n"):
            left = deadline - time.time()
            if left <= 0 or server.poll() is not None or \
                    not select.select([reader], [], [], left)[0]:
                self.__exit__(None, None, None)
                raise AssertionError("Xvfb did not start:\n" + self.output())
            data = os.read(reader, 16)
            if not data:
                continue
            text += data
        return text.decode().strip()

    def output(self):
        """What the server and the window manager have written."""
        self.log.seek(0)
        return self.log.read().decode("latin-1")

    def env(self):
        return {"DISPLAY": self.name}

    def window_manager_caught_up(self, timeout=60):
        """Waits until the window manager has handled what the X server gave
        it so far (WindowManagerSync); fails after the (scaled) time."""
        if self.manager_sync is None:
            self.manager_sync = WindowManagerSync(self.name)
        if not self.manager_sync.caught_up(scaled(timeout)):
            raise AssertionError("the window manager did not catch up with the input in %g s"
                                 % scaled(timeout))

    def __exit__(self, *exception):
        if self.manager_sync is not None:
            self.manager_sync.close()
            self.manager_sync = None
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        self.log.close()
        return False


class WindowManagerSync:
    """A connection of the tests' own to a display with a window manager,
    through which they wait until the manager has handled every event the
    X server gave it before: a request the manager answers in order with
    the rest of its events (the frame extents of a window of this
    connection, asked for with _NET_REQUEST_FRAME_EXTENTS, which the
    manager answers by setting _NET_FRAME_EXTENTS on it). A press the
    manager held (it takes the presses on windows first, to give them the
    focus) has been let through to the program by then. Talks to Xlib
    through ctypes: the machine's own libX11, which xdotool uses too."""

    CLIENT_MESSAGE, PROPERTY_NOTIFY = 33, 28
    PROPERTY_CHANGE_MASK = 1 << 22
    SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # notify and redirect: the manager's

    def __init__(self, name):
        import ctypes
        import ctypes.util
        self.ctypes = ctypes
        c_ulong, c_long, c_int, c_void_p = ctypes.c_ulong, ctypes.c_long, ctypes.c_int, ctypes.c_void_p
        head = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("window", c_ulong)]

        class ClientMessage(ctypes.Structure):
            _fields_ = head + [("message_type", c_ulong), ("format", c_int),
                               ("data", c_long * 5)]

        class PropertyNotify(ctypes.Structure):
            _fields_ = head + [("atom", c_ulong), ("time", c_ulong), ("state", c_int)]

        class Event(ctypes.Union):
            _fields_ = [("type", c_int), ("client", ClientMessage), ("property", PropertyNotify),
                        ("pad", c_long * 24)]
        self.Event = Event
        library = ctypes.util.find_library("X11")
        if not library:
            raise AssertionError("no libX11 on this machine")
        x = self.x = ctypes.CDLL(library)
        x.XOpenDisplay.restype = c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = c_ulong
        x.XDefaultRootWindow.argtypes = [c_void_p]
        x.XCreateSimpleWindow.restype = c_ulong
        x.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_uint, c_ulong, c_ulong]
        x.XInternAtom.restype = c_ulong
        x.XInternAtom.argtypes = [c_void_p, ctypes.c_char_p, c_int]
        x.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
        x.XSendEvent.argtypes = [c_void_p, c_ulong, c_int, c_long, ctypes.POINTER(Event)]
        for function in (x.XFlush, x.XPending, x.XConnectionNumber, x.XCloseDisplay):
            function.argtypes = [c_void_p]
        x.XNextEvent.argtypes = [c_void_p, ctypes.POINTER(Event)]
        self.connection = x.XOpenDisplay(name.encode())
        if not self.connection:
            raise AssertionError("cannot open display %s" % name)
        self.root = x.XDefaultRootWindow(self.connection)
        self.window = x.XCreateSimpleWindow(self.connection, self.root, 0, 0, 1, 1, 0, 0, 0)
        x.XSelectInput(self.connection, self.window, self.PROPERTY_CHANGE_MASK)
        self.request = x.XInternAtom(self.connection, b"_NET_REQUEST_FRAME_EXTENTS", 0)
        self.extents = x.XInternAtom(self.connection, b"_NET_FRAME_EXTENTS", 0)

    def caught_up(self, timeout):
        """Whether the manager answered within the time."""
        x, ctypes = self.x, self.ctypes
        message = self.Event()
        message.client.type = self.CLIENT_MESSAGE
        message.client.window = self.window
        message.client.message_type = self.request
        message.client.format = 32
        x.XSendEvent(self.connection, self.root, 0, self.SUBSTRUCTURE_MASKS,
                     ctypes.byref(message))
        x.XFlush(self.connection)
        deadline = time.time() + timeout
        readable = select.poll()
        readable.register(x.XConnectionNumber(self.connection), select.POLLIN)
        while True:
            while x.XPending(self.connection):
                event = self.Event()
                x.XNextEvent(self.connection, ctypes.byref(event))
                if event.type == self.PROPERTY_NOTIFY and event.property.atom == self.extents:
                    return True
            left = deadline - time.time()
            if left <= 0:
                return False
            readable.poll(left * 1000)

    def close(self):
        if self.connection:
            self.x.XCloseDisplay(self.connection)
            self.connection = None


class Lines:
    """The program's standard output, line by line, as it comes."""

    def __init__(self, process):
        self.lines = []
        self.queue = queue.Queue()
        threading.Thread(target=self.read, args=(process.stdout,), daemon=True).start()

    def read(self, stream):
        for line in iter(stream.readline, b""):
            self.queue.put(line.decode("latin-1").rstrip("\n"))
        self.queue.put(None)

    def wait_for(self, pattern, timeout=60):
        """Reads until a line matches; answers the match."""
        deadline = time.time() + scaled(timeout)
        while True:
            try:
                line = self.queue.get(timeout=max(0.1, deadline - time.time()))
            except queue.Empty:
                line = None
                if time.time() < deadline:
                    continue
            if line is None:
                raise AssertionError("no line matching %r; output so far:\n%s" %
                                     (pattern, "\n".join(self.lines)))
            self.lines.append(line)
            match = re.fullmatch(pattern, line)
            if match:
                return match


def resident_size(pid):
    """The process's resident size in bytes; None once it has ended."""
    try:
        with open("/proc/%d/status" % pid) as f:
            found = re.search(r"VmRSS:\s+(\d+) kB", f.read())
    except OSError:
        return None
    return int(found.group(1)) * 1024 if found else None


def need(program):
    """Skips the case when the program is not on this machine."""
    if not shutil.which(program):
        raise Skipped("no %s on this machine" % program)


def stop_if_running(process, timeout=60):
    """Kills a process that a failed step left running, and reaps it."""
    if process is not None and process.poll() is None:
        process.kill()
        process.wait(timeout=timeout)


def wait_until(condition, timeout=30, step=0.1):
    """Polls the condition until it holds (True) or the (scaled) time is up
    (False)."""
    deadline = time.time() + scaled(timeout)
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(step)
    return False


# The xdotool commands that press or release a pointer button.
BUTTON_COMMANDS = ("click", "mousedown", "mouseup")


def xdotool(display, *arguments):
    """Runs xdotool on the display: the real pointer and keyboard, and
    window searches; answers the completed process (stdout as text).

    A command that presses or releases a pointer button returns once the
    program can have it: the X server has taken it, and on a display with a
    window manager, the manager has let it through too. The manager takes
    every press on a window first (click to focus) and holds the pointer
    until it has handled it; keys meanwhile go straight to the program, so
    that on a loaded machine a key sent after a click could reach the
    program before it."""
    need("xdotool")
    words = [str(a) for a in arguments]
    # xdotool's type takes every word after it as text.
    typed = words.index("type") if "type" in words else len(words)
    buttons = any(word in BUTTON_COMMANDS for word in words[:typed])
    if buttons and typed == len(words) and words[-1] != "getdisplaygeometry":
        # A question on the same connection: once it is answered the server
        # has taken the input.
        words.append("getdisplaygeometry")
    done = subprocess.run(["xdotool"] + words,
                          env=dict(os.environ, **display.env()), stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    if buttons and done.returncode == 0 and getattr(display, "window_manager", False):
        display.window_manager_caught_up()
    return done


def visible_windows(display, name):
    """The ids of the shown windows whose name matches the pattern."""
    return xdotool(display, "search", "--onlyvisible", "--name", name).stdout.split()


def press_key_in(display, window, key):
    """Gives the window the keyboard focus and presses the key in it."""
    xdotool(display, "windowfocus", "--sync", window)
    return xdotool(display, "key", key).returncode == 0


def screenshot(display, folder, name, window="root"):
    """Saves the window (the whole screen by default) as folder/name.png for
    people to look at; answers the path, or None without a folder."""
    if not folder:
        return None
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".png")
    subprocess.run(["import", "-window", str(window), path], env=dict(os.environ, **display.env()),
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def run_on_display(command, geometry=DEFAULT_GEOMETRY, window_manager=False, env=None, timeout=540):
    """Runs a command on a virtual display of its own; answers its exit
    status (tests/gui/run_gui.py uses this for test binaries)."""
    with VirtualDisplay(geometry, window_manager) as display:
        environment = dict(os.environ, **display.env())
        environment.update(env or {})
        return subprocess.run(command, env=environment, timeout=timeout).returncode

#!/usr/bin/env python3
"""End-to-end tests of when the GUI libraries load: a console application
runs without GTK, GDK, Pango, cairo or X11 in its process, with a display
or without; one that asks for a picture at run time gets it, the libraries
loading then, and its timer goes on ticking; a window application has them
from the start. Where GTK cannot be loaded, a console application that
never asks for it runs as ever, and one that does ends with a message
that says so rather than a crash. The driver looks at /proc/<pid>/maps
while the application waits for a line on standard input (under the
emulator that is the emulator's process, which maps the application's
libraries too). The runs with a display get a virtual display of their own.

    test_gui_loading.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                        --imagelink PATH --late-object PATH [CASE...]
"""
import os
import select
import struct
import subprocess
import sys
import time

from e2e import (Result, Runner, VirtualDisplay, driver_main, driver_parser, expect_end,
                 run_imagelink, write_file)

# What a process that has loaded the GUI maps; none of it may be there
# before. "gtk" alone is the issue's own check.
GUI_NAMES = ("gtk", "libgdk", "libpango", "libcairo", "libX11")


def display_env(display):
    """What a run on the display (None: no display) needs."""
    return display.env() if display else {}


def gui_lines(pid):
    """The lines of the process's memory map whose file is a GUI library
    (by its file name: the folders above it may hold any name)."""
    with open("/proc/%d/maps" % pid) as f:
        return [line.strip() for line in f
                if any(name in os.path.basename(line.strip().split(" ")[-1]) for name in GUI_NAMES)]


class Waiting:
    """An application started with pipes on its standard streams, read
    line by line as it prints."""

    def __init__(self, runner, program, folder, env):
        command, executable, environment = runner.command(program, env=env)
        self.process = subprocess.Popen(command, executable=executable, cwd=folder,
                                        env=environment, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.seen = b""

    def wait_for(self, text, timeout=60):
        """Reads standard output until it holds text."""
        deadline = time.monotonic() + timeout
        wanted = text.encode()
        fd = self.process.stdout.fileno()
        while wanted not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or self.process.poll() is not None and \
                    not select.select([fd], [], [], 0)[0]:
                self.process.kill()
                out, err = self.process.communicate()
                raise AssertionError("no %r in the output (status %s)\n--- stdout\n%s--- stderr\n%s"
                                     % (text, self.process.returncode,
                                        (self.seen + out).decode("latin-1"),
                                        err.decode("latin-1")))
            if select.select([fd], [], [], min(left, 0.5))[0]:
                chunk = os.read(fd, 4096)
                if chunk:
                    self.seen += chunk

    def send(self, line):
        self.process.stdin.write(line.encode() + b"\n")
        self.process.stdin.flush()

    def finish(self, timeout=120):
        """Closes standard input and waits for the end."""
        out, err = self.process.communicate(timeout=timeout)
        self.seen += out
        return Result(subprocess.CompletedProcess([], self.process.returncode, self.seen, err))

    def expect_no_gui(self, when):
        lines = gui_lines(self.process.pid)
        if lines:
            self.process.kill()
            raise AssertionError("GUI libraries mapped %s:\n%s" % (when, "\n".join(lines)))

    def expect_gui(self, when):
        if not [line for line in gui_lines(self.process.pid) if "gtk" in line]:
            self.process.kill()
            raise AssertionError("no GTK mapped %s" % when)


def console_echo(runner, apps, folder, display):
    # The console sample reads a line: it has not loaded the GUI, even
    # where a display could be had.
    app = Waiting(runner, os.path.join(apps, "console_echo"), folder,
                  display_env(display))
    app.wait_for("name? ")
    app.expect_no_gui("while a console application waits for input")
    app.send("Ada")
    app.send("Lovelace")
    expect_end(app.finish(), 3, stdout="ReadLine: Ada\nInput: Lovelace\n",
               stderr_absent=["Runtime Error"])


def bmp(width, height):
    row = (width * 3 + 3) // 4 * 4
    pixels = b"".join(bytes([10, 20, 30]) * width + bytes(row - width * 3)
                      for _ in range(height))
    return struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54) + \
        struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0) + pixels


def late_gui(args, runner, folder, display):
    # A picture asked for after the application ran a while: the libraries
    # load then, and the timer served before goes on ticking after.
    write_file(os.path.join(folder, "picture.bmp"), bmp(4, 3), 0o644)
    image = os.path.join(folder, "late")
    run_imagelink(args.emulator, args.imagelink, ["--runner", args.apprunner, "-o", image,
                                                  "--rsrc", "BMP :128:picture.bmp",
                                                  args.late_object], folder)
    app = Waiting(runner, image, folder, display_env(display))
    app.wait_for("waiting without the GUI\n")
    app.expect_no_gui("before the application asked for a picture")
    app.send("go")
    app.wait_for("waiting after the picture\n")
    app.expect_gui("after the application asked for a picture")
    app.send("go")
    # Without a display there is nothing to make a picture on, as ever.
    picture = "picture 4x3\n" if display else "picture nil\n"
    expect_end(app.finish(), 0, exact_stdout="waiting without the GUI\n3 ticks\n" + picture +
               "waiting after the picture\n6 ticks\n")


def broken_gtk_env(folder, display):
    """An environment whose library path finds a GTK that cannot be loaded
    (an empty file under its soname) before the installed one."""
    libraries = os.path.join(folder, "broken-gtk")
    os.mkdir(libraries)
    write_file(os.path.join(libraries, "libgtk-x11-2.0.so.0"), b"", 0o755)
    return dict(display_env(display), LD_LIBRARY_PATH=libraries)


BROKEN_GTK_MESSAGE = "apprunner: the graphical libraries cannot be loaded: "


def without_gtk(args, runner, folder, display):
    # The console sample never needs GTK: a broken one does not matter.
    env = broken_gtk_env(folder, display)
    app = Waiting(runner, os.path.join(args.apps, "console_echo"), folder, env)
    app.wait_for("name? ")
    app.send("Ada")
    app.send("Lovelace")
    expect_end(app.finish(), 3, stdout="ReadLine: Ada\nInput: Lovelace\n",
               stderr_absent=["Runtime Error", BROKEN_GTK_MESSAGE])
    # Asking for a picture needs it: the run ends there, saying why.
    write_file(os.path.join(folder, "picture.bmp"), bmp(4, 3), 0o644)
    image = os.path.join(folder, "late")
    run_imagelink(args.emulator, args.imagelink, ["--runner", args.apprunner, "-o", image,
                                                  "--rsrc", "BMP :128:picture.bmp",
                                                  args.late_object], folder)
    app = Waiting(runner, image, folder, env)
    app.wait_for("waiting without the GUI\n")
    app.send("go")
    result = app.finish()
    expect_end(result, 1, exact_stdout="waiting without the GUI\n3 ticks\n",
               stderr=[BROKEN_GTK_MESSAGE, "libgtk-x11-2.0.so.0"])
    # A window application needs it before its code runs.
    app = Waiting(runner, os.path.join(args.apps, "window_open"), folder,
                  dict(env, QN_APP_WAIT="1"))
    expect_end(app.finish(), 1, exact_stdout="", stderr=[BROKEN_GTK_MESSAGE])


def window_application(runner, apps, folder, display):
    app = Waiting(runner, os.path.join(apps, "window_open"), folder,
                  dict(display_env(display), QN_APP_WAIT="1"))
    app.wait_for("window shown\n")
    app.expect_gui("while a window application shows its window")
    app.send("close")
    expect_end(app.finish(), 0, exact_stdout="window shown\n")


def on_display(function):
    """The case run on a virtual display of its own."""
    def case(folder):
        with VirtualDisplay() as display:
            function(folder, display)
    return case


def cases(args):
    runner = Runner(args.emulator)
    return [
        ("console_echo_without_display",
         lambda folder: console_echo(runner, args.apps, folder, None)),
        ("console_echo_with_display",
         on_display(lambda folder, display: console_echo(runner, args.apps, folder, display))),
        ("late_gui_without_display", lambda folder: late_gui(args, runner, folder, None)),
        ("late_gui_with_display",
         on_display(lambda folder, display: late_gui(args, runner, folder, display))),
        ("window_application",
         on_display(lambda folder, display: window_application(runner, args.apps, folder,
                                                               display))),
        ("without_gtk",
         on_display(lambda folder, display: without_gtk(args, runner, folder, display))),
    ]


if __name__ == "__main__":
    parser = driver_parser()
    parser.add_argument("--imagelink", required=True)
    parser.add_argument("--late-object", required=True)
    sys.exit(driver_main(cases, parser))

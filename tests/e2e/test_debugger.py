#!/usr/bin/env python3
"""End-to-end tests of the debugger link: a debug image of tests/apps/debuggee/debuggee.c
(linked here with imagelink --debug) runs against this script, which plays
the development environment: it listens where the environment listens and
speaks the link's protocol (src/runtime/debugger/DebuggerProtocol.h).

    test_debugger.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                     --imagelink PATH --object debuggee.o [case...]

The socket path and the TCP port are fixed, so these cases must not run in
parallel with each other (CTest holds a lock for them)."""
import os
import pwd
import re
import select
import socket
import subprocess
import sys
import time

from e2e import (Result, Runner, driver_main, driver_parser, expect_end, link_image, machine_lock,
                 read_format, resident_size)

PROTOCOL = read_format(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                                    "runtime", "debugger", "DebuggerProtocol.h"))
SOCKET_PATH = PROTOCOL["QN_DEBUG_SOCKET_PATH"].decode()
TCP_PORT = PROTOCOL["QN_DEBUG_TCP_PORT"]
LINE_END = bytes([PROTOCOL["QN_DEBUG_LINE_END"]])
NO_IDE = PROTOCOL["QN_DEBUG_TEXT_NO_IDE"].decode()
FOREIGN = PROTOCOL["QN_DEBUG_TEXT_FOREIGN_SOCKET"].decode()
EXIT_STATUS = PROTOCOL["QN_DEBUG_EXIT_STATUS"]
WAIT = 60  # seconds for any one message (the emulator is slow)


def hex32(value):
    return "%08X" % value


def encoded(text, encoding=0x600):
    return hex32(encoding) + ":" + text.encode("utf-8").hex().upper()


def decoded(field):
    encoding, _, digits = field.partition(":")
    return int(encoding, 16), bytes.fromhex(digits).decode("utf-8")


def remove_socket_file():
    try:
        os.unlink(SOCKET_PATH)
    except FileNotFoundError:
        pass


class Environment:
    """The development environment's end of the link: listens, accepts the
    program's connection, sends commands and reads the program's lines."""

    def __init__(self, tcp=False):
        if tcp:
            self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self.server.bind(("127.0.0.1", TCP_PORT))
        else:
            remove_socket_file()
            self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.server.bind(SOCKET_PATH)
        self.server.listen(1)
        self.tcp = tcp
        self.conn = None
        self.pending = b""
        self.log = []  # every line received, in order

    def accept(self, timeout=WAIT):
        self.server.settimeout(timeout)
        self.conn, _ = self.server.accept()
        self.conn.settimeout(None)

    def send(self, line):
        self.conn.sendall(line.encode("utf-8") + LINE_END)

    def line(self, timeout=WAIT):
        """The next line the program sent; None when it closed the link."""
        deadline = time.time() + timeout
        while LINE_END not in self.pending:
            left = deadline - time.time()
            if left <= 0 or not select.select([self.conn], [], [], left)[0]:
                raise AssertionError("no line within %ss; received so far: %r" %
                                     (timeout, self.log))
            data = self.conn.recv(4096)
            if not data:
                return None
            self.pending += data
        text, _, self.pending = self.pending.partition(LINE_END)
        text = text.decode("utf-8")
        self.log.append(text)
        return text

    def expect(self, tag, timeout=WAIT):
        """The argument of the next line with this tag; other lines (the
        program's own messages) are kept in the log."""
        while True:
            text = self.line(timeout)
            if text is None:
                raise AssertionError("link closed while waiting for %s; log %r" % (tag, self.log))
            got, _, argument = text.partition(" ")
            if got == tag:
                if " " not in text:
                    raise AssertionError("%r lacks the blank after its tag" % text)
                return argument

    def ask(self, command, tag):
        self.send(command)
        return self.expect(tag)

    def step(self, command, line, what):
        """Sends the command (RUN, a step, ...); the program must stop next
        at that line."""
        self.send(command)
        must_equal(self.expect("BREAK"), hex32(line), what)

    def run_to(self, *lines):
        """Gives the program a breakpoint table of 16 lines with breakpoints
        at these, and runs it to the first of them."""
        self.send("BRLA 00000010")
        for line in lines:
            self.send("BR " + hex32(line))
        self.step("RUN", lines[0], "stop at line %d" % lines[0])

    def closed(self, timeout=WAIT):
        """Waits until the program closes the link."""
        while self.line(timeout) is not None:
            pass

    def close(self):
        for s in (self.conn, self.server):
            if s:
                s.close()
        if not self.tcp:
            remove_socket_file()


class Program:
    """The debug image running in the background."""

    def __init__(self, runner, folder, image, env=None):
        self.process = runner.start(image, folder, env=env, stderr=subprocess.PIPE)
        self.started = time.time()

    def addresses(self):
        line = self.process.stdout.readline().decode()
        found = dict(re.findall(r"(\w+)=([0-9A-F]{8})", line))
        if "answer" not in found:
            raise AssertionError("no addresses from the program: %r" % line)
        return {name: int(value, 16) for name, value in found.items()}

    def end(self, timeout=WAIT):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            raise AssertionError("the program did not end\n" + err.decode("latin-1"))
        return Result(subprocess.CompletedProcess(self.process.args, self.process.returncode,
                                                  out, err))

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


class Session:
    """A debug run: the environment listening, the program connected and
    stopped at its first statement."""

    def __init__(self, context, folder, env=None, tcp=False):
        self.environment = Environment(tcp)
        self.program = Program(context.runner, folder, context.debug_image(folder), env)
        try:
            self.vars = self.program.addresses()
            self.environment.accept()
            first = self.environment.expect("BREAK")
            if first != hex32(1):
                raise AssertionError("first stop %r, expected line 1" % first)
        except Exception:
            self.close()
            raise

    def close(self):
        self.program.kill()
        self.environment.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()
        return False


class Context:
    def __init__(self, args):
        self.args = args
        self.runner = Runner(args.emulator)

    def debug_image(self, folder):
        image = os.path.join(folder, "debuggee-debug")
        if not os.path.exists(image):
            link_image(self.args, folder, "debuggee-debug", debug=True)
        return image


def must_equal(got, expected, what):
    if got != expected:
        raise AssertionError("%s: got %r, expected %r" % (what, got, expected))


def stepping(context, folder):
    # Breakpoints, the three step modes, the stack crawl and commands matched
    # without case; the program ends normally once let go.
    with Session(context, folder) as s:
        e = s.environment
        e.run_to(3)
        e.step("STEPOVER", 4, "STEPOVER passes over Twice")
        e.step("STEP", 12, "STEP goes into Twice")
        e.send("SC")
        frames = []
        while True:
            text = e.line()
            tag, _, argument = text.partition(" ")
            if tag == "SC":
                must_equal(argument, "", "the end of the crawl")
                break
            must_equal(tag, "SFR", "a frame of the crawl")
            frame, name, offset = argument.split(" ")
            frames.append((int(frame, 16), decoded(name)[1], int(offset, 16)))
        must_equal([f[1] for f in frames], ["Twice", "AppMain"], "the crawl's functions")
        if not (frames[0][0] < frames[1][0] and frames[0][2] > 0 and frames[1][2] > 0):
            raise AssertionError("frames out of order or without offsets: %r" % frames)
        e.step("STEPOUT", 5, "STEPOUT stops after Twice returned")
        e.step("step", 6, "lower-case step")
        # BREAK while stopped lets the program go on to the next statement.
        e.step("BREAK", 7, "BREAK while stopped")
        e.send("BR 00000009")
        e.step("run", 9, "the next breakpoint")
        e.send("RUN")
        e.closed()
        result = s.program.end()
        expect_end(result, 0, stdout="answer=42 total=168 text=hello caught=yes done=1")


def step_over_breakpoint(context, folder):
    # A breakpoint reached inside the called function while stepping over it
    # stops there.
    with Session(context, folder) as s:
        e = s.environment
        e.run_to(4)
        e.send("BR 0000000D")
        e.step("STEPOVER", 13, "the breakpoint inside Twice")
        e.send("BRC 0000000D")
        e.step("STEPOVER", 5, "back in the caller")
        e.send("QUIT")
        e.closed()
        expect_end(s.program.end(), EXIT_STATUS)


def inspection(context, folder):
    # Memory, strings, objects, variants, arrays and properties at a stop,
    # writes into the program's variables, bad addresses, the exception
    # trap, the watch lists, a break request while the program runs, PID and
    # TOC.
    with Session(context, folder, env={"QN_DEBUG_WAIT": "1"}) as s:
        e, v = s.environment, s.vars
        must_equal(e.ask("PID", "PID"), "", "PID")
        toc = int(e.ask("TOC", "TOC"), 16)
        if not toc <= v["answer"] < toc + 0x100000:
            raise AssertionError("TOC %08X does not lead the data block" % toc)
        e.run_to(7, 10)  # before the raise, before the loop

        answer = hex32(v["answer"])
        must_equal(e.ask("DW " + answer, "VAL32"), answer + " 0000002A", "DW of the 42")
        must_equal(e.ask("DB " + answer, "VAL8"), answer + " 2A", "DB")
        must_equal(e.ask("DH " + answer, "VAL16"), answer + " 002A", "DH")
        must_equal(e.ask("DL " + answer, "VAL64")[:9], answer + " ", "DL")
        # Addresses that cannot be read answer without a value, and writes
        # there change nothing; the program goes on.
        for command, tag in (("DW", "VAL32"), ("DL", "VAL64"), ("DS", "VALS"), ("DB", "VAL8")):
            for address in ("00000000", "FFFFFFF0"):
                must_equal(e.ask("%s %s" % (command, address), tag), address,
                           "%s of a bad address" % command)
        e.send("SW 00000000 00000001")
        e.send("SS 00000000 " + encoded("x"))
        must_equal(e.ask("PID", "PID"), "", "still serving after bad writes")

        e.send("SW %s 0000002B" % answer)
        must_equal(e.ask("DW " + answer, "VAL32"), answer + " 0000002B", "after SW")
        e.send("SB %s 2A" % answer)

        text = hex32(v["text"])
        must_equal(e.ask("DS " + text, "VALS"), text + " " + encoded("hello"), "DS")
        e.send("SS %s %s" % (text, encoded("bye")))
        must_equal(e.ask("DS " + text, "VALS"), text + " " + encoded("bye"), "DS after SS")

        widget_var = hex32(v["widget"])
        reply = e.ask("DO " + widget_var, "VALO").split(" ")
        must_equal((reply[0], reply[2]), (widget_var, "Widget"), "DO")
        widget = reply[1]
        must_equal(e.ask("DOC " + widget, "VALOC"), widget + " Widget", "DOC")

        number = hex32(v["number"])
        reply = e.ask("DV " + number, "VALV").split(" ")
        must_equal((reply[0], reply[1], decoded(reply[2])[1]), (number, "00000002", "7"),
                   "DV of a number")
        nothing = hex32(v["nothing"])
        must_equal(e.ask("DV " + nothing, "VALV"), nothing + " 00000000", "DV of nil")

        values = e.ask("DW " + hex32(v["values"]), "VAL32").split(" ")[1]
        reply = e.ask("DABB " + values, "VALABB").split(" ")
        must_equal((reply[0], len(reply[1]), reply[2:]), (values, 8, ["00000002"]), "DABB")

        failure = e.ask("DW " + hex32(v["failure"]), "VAL32").split(" ")[1]
        argument = "%s ErrorNumber 00000018" % failure
        must_equal(e.ask("DPVI " + argument, "VALPVI"), argument + " 0000002A", "DPVI")
        argument = "%s Message 0000001C" % failure
        must_equal(e.ask("DPVS " + argument, "VALPVS"), argument + " " + encoded("boom"), "DPVS")
        # A getter named by its entry point, when it is one of the object's.
        argument = "%s intGetter 00000018" % failure
        must_equal(e.ask("DPVI " + argument, "VALPVI"), argument + " 0000002A", "DPVI by entry")
        # An unknown property, a nil object, an entry point that is no getter
        # of the object's and a property of another kind get no reply: PID's
        # reply is the next line.
        before = len(e.log)
        e.send("DPVI %s NoSuchProperty 00000000" % failure)
        e.send("DPVI 00000000 ErrorNumber 00000018")
        e.send("DPVI %s dictionaryCount 00000000" % failure)
        e.send("DPVS %s ErrorNumber 00000018" % failure)
        must_equal(e.ask("PID", "PID"), "", "PID after the bad property views")
        must_equal(e.log[before:], ["PID "], "no reply to the bad property views")

        e.send("OWLS " + widget)
        e.send("OWLS " + widget)
        e.send("AWLS " + values)
        e.send("TRAP 01")
        e.send("RUN")
        must_equal(e.expect("TRAP"), "NilObjectException", "the trap")
        e.step("RUN", 10, "stop before the loop")
        must_equal([t for t in e.log if t.startswith(("ODN", "ADN"))],
                   ["ODN %X" % int(widget, 16), "ADN %X" % int(values, 16)],
                   "the watched object and array went, each told once")

        # A break request while the loop runs stops it where no statement
        # is; the environment then ends the loop by writing the flag. The
        # request may follow the run at once: the link reads it in the
        # loop's background work.
        e.send("RUN")
        e.send("BREAK")
        must_equal(e.expect("BREAK"), "", "the break request's stop")
        e.send("SW %s 00000001" % hex32(v["done"]))
        e.send("RUN")
        e.closed()
        result = s.program.end()
        expect_end(result, 0, stdout="answer=42 total=168 text=bye caught=yes done=1")
        if sum(t.startswith("ODN") for t in e.log) != 1:
            raise AssertionError("ODN more than once: %r" % e.log)


def quit_command(context, folder):
    with Session(context, folder) as s:
        s.environment.send("QUIT")
        s.environment.closed()
        expect_end(s.program.end(), EXIT_STATUS)


def lost_link(context, folder):
    with Session(context, folder) as s:
        s.environment.conn.close()
        s.environment.conn = None
        expect_end(s.program.end(), EXIT_STATUS)


def endless_line(context, folder):
    # The environment sends a line that never ends while the program is
    # stopped: the program holds no more than the link's bound of it, then
    # takes the link for lost and ends as it does then. Meanwhile its
    # resident size grows by no more than the bound (and what the emulator
    # and the allocator add).
    bound = PROTOCOL["QN_DEBUG_MOST_RECEIVED"]
    with Session(context, folder) as s:
        pid = s.program.process.pid
        base = peak = resident_size(pid)
        conn = s.environment.conn
        conn.setblocking(False)
        chunk = b"7" * 65536
        sent = 0
        while sent < 3 * bound and s.program.process.poll() is None:
            try:
                if select.select([], [conn], [], 0.2)[1]:
                    sent += conn.send(chunk)
            except BlockingIOError:
                pass
            except OSError:
                break  # the program closed the link
            peak = max(peak, resident_size(pid) or 0)
        expect_end(s.program.end(), EXIT_STATUS)
        if not context.args.sanitized and peak - base > bound + (8 << 20):
            raise AssertionError("the resident size grew by %d bytes, the bound is %d"
                                 % (peak - base, bound))


def over_tcp(context, folder):
    with Session(context, folder, env={"QN_DEBUG_TCP": "1"}, tcp=True) as s:
        s.environment.send("RUN")
        s.environment.closed()
        expect_end(s.program.end(), 0, stdout="answer=42 total=168")


def no_environment(context, folder):
    remove_socket_file()
    program = Program(context.runner, folder, context.debug_image(folder))
    result = program.end()
    waited = time.time() - program.started
    expect_end(result, EXIT_STATUS, stderr=NO_IDE)
    if waited < 4.5:
        raise AssertionError("gave up after %.1f s, not about five" % waited)


def release_image(context, folder):
    # The same objects linked without --debug never look for a debugger.
    remove_socket_file()
    program = Program(context.runner, folder, os.path.join(context.args.apps, "debuggee"))
    result = program.end()
    expect_end(result, 0, stdout="answer=42 total=168 text=hello caught=yes done=1",
               stderr_absent=[NO_IDE])


def foreign_socket_file(context, folder):
    # A socket file at the path that belongs to another user is not
    # connected to: it is refused with a clear message, and the program
    # ends as when nobody listens.
    if os.geteuid() != 0:
        print("SKIP foreign_socket_file: needs root to give the socket away")
        return
    environment = Environment()
    try:
        os.chown(SOCKET_PATH, pwd.getpwnam("nobody").pw_uid, -1)
        program = Program(context.runner, folder, context.debug_image(folder))
        result = program.end()
        expect_end(result, EXIT_STATUS, stderr=[FOREIGN, SOCKET_PATH, NO_IDE])
        environment.server.settimeout(0.1)
        try:
            environment.server.accept()
            raise AssertionError("the program connected to a foreign socket")
        except socket.timeout:
            pass
    finally:
        environment.close()


def foreign_peer(context, folder):
    # A listener of another user behind a socket file of our own: the
    # peer's credentials give it away, and it never hears from the program.
    if os.geteuid() != 0:
        print("SKIP foreign_peer: needs root to listen as another user")
        return
    remove_socket_file()
    nobody = pwd.getpwnam("nobody").pw_uid
    reader, writer = os.pipe()
    child = os.fork()
    if child == 0:
        os.close(reader)
        received = b"?"
        try:
            os.setuid(nobody)
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.bind(SOCKET_PATH)
            server.listen(1)
            os.write(writer, b"L")
            server.settimeout(WAIT)
            conn, _ = server.accept()
            conn.settimeout(WAIT)
            received = b""
            while True:
                data = conn.recv(4096)
                if not data:
                    break
                received += data
        except Exception as error:  # reported through the pipe
            received = repr(error).encode()
        os.write(writer, b"R" + received)
        os._exit(0)
    os.close(writer)
    try:
        if os.read(reader, 1) != b"L":
            raise AssertionError("the foreign listener did not start")
        os.chown(SOCKET_PATH, 0, -1)
        program = Program(context.runner, folder, context.debug_image(folder))
        result = program.end()
        expect_end(result, EXIT_STATUS, stderr=[FOREIGN, "user %d" % nobody, NO_IDE])
        heard = b""
        while True:
            data = os.read(reader, 4096)
            if not data:
                break
            heard += data
        must_equal(heard, b"R", "what the foreign listener received")
    finally:
        os.close(reader)
        os.waitpid(child, 0)
        remove_socket_file()


def cases(args):
    context = Context(args)
    return [(name, (lambda f: lambda folder: f(context, folder))(function))
            for name, function in (("stepping", stepping),
                                   ("step_over_breakpoint", step_over_breakpoint),
                                   ("inspection", inspection),
                                   ("quit", quit_command),
                                   ("lost_link", lost_link),
                                   ("endless_line", endless_line),
                                   ("over_tcp", over_tcp),
                                   ("no_environment", no_environment),
                                   ("release_image", release_image),
                                   ("foreign_socket_file", foreign_socket_file),
                                   ("foreign_peer", foreign_peer))]


if __name__ == "__main__":
    # The socket path and the port are the machine's: one run at a time.
    held = machine_lock("debugger-link")
    sys.exit(driver_main(cases, driver_parser(imagelink=True)))

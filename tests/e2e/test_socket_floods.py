#!/usr/bin/env python3
"""Floods into an application that reads nothing of what comes in (tests/
apps/socket_floods, a busy application): a UDP peer, a TCP peer, the
Unix-domain peer of an IPCSocket and the far end of a serial line (a
pseudo-terminal) send without pause. The runtime holds at most its bound of
each: the UDP socket drops the datagrams past it, the streams stop reading
and the system holds the sender back. So the process's resident size grows
by no more than the bound, and what it holds is what came first, in order.

    test_socket_floods.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import re
import select
import socket
import struct
import subprocess
import sys

from e2e import Lines, Runner, driver_main, resident_size, scaled, stop_if_running, wait_until

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
# What the process may grow by beside the bound while it is flooded: code
# the emulator translates for the first receives, the allocator's slack.
SLACK = 8 << 20
DATAGRAM = 60000
# The stream bytes: byte i is i % 251, sent from any offset of this block.
PATTERN = bytes(range(251)) * 1100


def header_constant(header, name):
    """An enumerator of a runtime header whose value is a product of
    numbers ("4 * 1024 * 1024")."""
    with open(os.path.join(SOURCE, header)) as f:
        match = re.search(r"\b%s = ([0-9 *]+)[,\n}]" % name, f.read())
    value = 1
    for factor in match.group(1).split("*"):
        value *= int(factor)
    return value


def udp_waiting(port):
    """The bytes waiting in the system's buffer of the UDP socket bound to
    the port."""
    with open("/proc/net/udp") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[1].endswith(":%04X" % port):
                return int(fields[4].split(":")[1], 16)
    raise AssertionError("no UDP socket on port %d" % port)


class Flood:
    """The application started for one kind of input: its lines, what it
    holds, and its resident size from its start to the flood's peak."""

    def __init__(self, args, folder, kind, path=None):
        self.args = args
        self.process = Runner(args.emulator).start(
            os.path.join(args.apps, "socket_floods"), folder,
            args=[kind] + ([path] if path else []), stdin=subprocess.PIPE)
        self.lines = Lines(self.process)
        self.port = int(self.lines.wait_for(r"ready ?(\d*)").group(1) or 0)
        self.held()  # its loop runs
        self.base = self.peak = resident_size(self.process.pid)

    def ask(self, letter, pattern):
        self.process.stdin.write(letter)
        self.process.stdin.flush()
        return self.lines.wait_for(pattern)

    def held(self):
        return int(self.ask(b"h", r"held (\d+)").group(1))

    def sample(self):
        self.peak = max(self.peak, resident_size(self.process.pid) or 0)

    def check_growth(self, bound):
        # A sanitized build keeps freed blocks in its quarantine: its size
        # says nothing of this.
        if self.args.sanitized:
            return
        self.sample()
        growth = self.peak - self.base
        if growth > bound + SLACK:
            raise AssertionError("the resident size grew by %d bytes, the bound is %d"
                                 % (growth, bound))

    def finish(self):
        """Has the application read all it holds; answers the bytes read and
        whether they were in order."""
        match = self.ask(b"q", r"read (\d+) bytes, in order (\d)")
        status = self.process.wait(timeout=scaled(120))
        errors = [line for line in self.lines.lines if line.startswith("error")]
        if status != 0 or errors:
            raise AssertionError("status %s, %s" % (status, errors))
        if match.group(2) != "1":
            raise AssertionError("what the application held was not the first bytes, in order")
        return int(match.group(1))


def stream_flood(flood, send, writable, bound, most):
    """Sends the pattern until the sender is held back while the
    application holds its bound, or most bytes went (the runtime took them
    all); answers the bytes sent."""
    sent = 0
    while sent < most:
        if writable(scaled(0.2)):
            start = sent % 251
            try:
                sent += send(memoryview(PATTERN)[start:start + 256 * 1024])
            except BlockingIOError:
                pass
            flood.sample()
        elif flood.held() >= bound:
            break
    return sent


def stream_case(flood, send, writable, bound, chunk):
    # Without the bound, the runtime would take all of three times it.
    sent = stream_flood(flood, send, writable, bound, 3 * bound)
    flood.check_growth(bound + chunk)
    held = flood.held()
    if not bound <= held <= bound + chunk:
        raise AssertionError("held %d of %d sent; the bound is %d" % (held, sent, bound))
    read = flood.finish()
    if read != held:
        raise AssertionError("read %d bytes, held %d" % (read, held))


def tcp_bound():
    return (header_constant("net/tcp/TCPSocketPosix.h", "kTCPSocketReceiveQueueLimit"),
            header_constant("net/tcp/TCPSocketPosix.h", "kTCPSocketBufferSize"))


def writable_socket(peer):
    return lambda timeout: bool(select.select([], [peer], [], timeout)[1])


def udp(args, folder):
    # Each datagram is sent once the application took the one before it out
    # of the system's buffer, so none is lost there: the runtime receives
    # five times its bound and keeps the first that fit.
    bound = header_constant("net/udp/UDPSocket.h", "kUDPReceiveQueueBytes")
    flood = Flood(args, folder, "udp")
    try:
        sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        filler = bytes(DATAGRAM - 4)
        for number in range(5 * bound // DATAGRAM):
            sender.sendto(struct.pack("<I", number) + filler, ("127.0.0.1", flood.port))
            if not wait_until(lambda: udp_waiting(flood.port) == 0, timeout=60, step=0.0005):
                raise AssertionError("datagram %d was not taken" % number)
            flood.sample()
        flood.check_growth(bound)
        held = flood.held()
        if held != bound // DATAGRAM:
            raise AssertionError("held %d datagrams, %d fit the bound" % (held, bound // DATAGRAM))
        read = flood.finish()
        if read != held * DATAGRAM:
            raise AssertionError("read %d bytes of %d datagrams" % (read, held))
    finally:
        stop_if_running(flood.process)


def tcp(args, folder):
    bound, chunk = tcp_bound()
    flood = Flood(args, folder, "tcp")
    try:
        peer = socket.create_connection(("127.0.0.1", flood.port))
        peer.setblocking(False)
        stream_case(flood, peer.send, writable_socket(peer), bound, chunk)
    finally:
        stop_if_running(flood.process)


def ipc(args, folder):
    # The IPCSocket is the TCP socket in local mode: the same bound.
    bound, chunk = tcp_bound()
    path = os.path.join(folder, "flood.socket")
    flood = Flood(args, folder, "ipc", path)
    try:
        peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        peer.connect(path)
        peer.setblocking(False)
        stream_case(flood, peer.send, writable_socket(peer), bound, chunk)
    finally:
        stop_if_running(flood.process)


def serial(args, folder):
    bound = header_constant("net/serial/Serial.h", "kSerialReceiveBufferLimit")
    master, slave = os.openpty()
    flood = None
    try:
        flood = Flood(args, folder, "serial", os.ttyname(slave))
        os.close(slave)
        slave = -1
        os.set_blocking(master, False)
        stream_case(flood, lambda data: os.write(master, data),
                    lambda timeout: bool(select.select([], [master], [], timeout)[1]), bound, 0)
    finally:
        if flood:
            stop_if_running(flood.process)
        os.close(master)
        if slave >= 0:
            os.close(slave)


def cases(args):
    return [("udp", lambda folder: udp(args, folder)),
            ("tcp", lambda folder: tcp(args, folder)),
            ("ipc", lambda folder: ipc(args, folder)),
            ("serial", lambda folder: serial(args, folder))]


if __name__ == "__main__":
    sys.exit(driver_main(cases))

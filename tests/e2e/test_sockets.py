#!/usr/bin/env python3
"""End-to-end test of TCP sockets: a console application (tests/apps/
tcp_sockets.c) subclasses TCPSocket and talks to peers this driver runs on
loopback ports: one that echoes, one where nobody listens, one that sends a
few bytes and hangs up. The application also listens itself and connects
to its own listener. Its output tells each event it saw.

    test_sockets.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import os
import socket
import sys
import threading

from e2e import driver_parser, Runner, expect_end, run_cases

LAST_WORDS = b"last words"


def listener():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(300)
    return server


def serve_echo(server, seen):
    try:
        connection, _ = server.accept()
        with connection:
            while True:
                data = connection.recv(1 << 16)
                if not data:
                    break
                seen["echoed"] = seen.get("echoed", 0) + len(data)
                connection.sendall(data)
    except OSError as error:
        seen["echo error"] = str(error)


def serve_hang_up(server, seen):
    try:
        connection, _ = server.accept()
        connection.sendall(LAST_WORDS)
        connection.close()
    except OSError as error:
        seen["hang-up error"] = str(error)


def closed_port():
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


EXPECTED = """\
echo: connected 1 time(s)
echo: remote address 127.0.0.1
echo: progress pieces sum to 5242880 (at least one piece: 1)
echo: send complete 1 time(s), aborted 0
echo: 5242880 bytes back, identical 1
echo: after Close connected 0, handle -1
refused: error 103, connected events 0
refused: connected 0, EOF 1
hang-up: error 102 with 10 bytes readable: last words
server: listening on a port of its own: 1
client: connected
server: connected, remote address 127.0.0.1
server: read ping
server: flushed, 0 bytes left
client: read pong
client: events 45, 0 bytes left to read
client: error 102
server: error 102
late client: error 103
descriptors left open: 0
"""


def conversation(args, folder):
    echo, hang_up = listener(), listener()
    seen = {}
    threads = [threading.Thread(target=serve_echo, args=(echo, seen), daemon=True),
               threading.Thread(target=serve_hang_up, args=(hang_up, seen), daemon=True)]
    for thread in threads:
        thread.start()
    ports = [echo.getsockname()[1], closed_port(), hang_up.getsockname()[1]]
    result = Runner(args.emulator).run(os.path.join(args.apps, "tcp_sockets"), folder,
                                       args=[str(p) for p in ports], timeout=240)
    for thread in threads:
        thread.join(10)
    echo.close()
    hang_up.close()
    # The two ends of the application's own connection may see it made in
    # either order.
    ends = ("server: connected, remote address 127.0.0.1\n", "client: connected\n")
    result.stdout = result.stdout.replace(ends[0] + ends[1], ends[1] + ends[0])
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failed assertion"],
               exact_stdout=EXPECTED)
    if seen.get("echoed") != 5 * 1024 * 1024:
        raise AssertionError("the peer echoed %r bytes (%r)" % (seen.get("echoed"), seen))


def main():
    parser = driver_parser()
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    cases = [("conversation", lambda folder: conversation(args, folder))]
    return run_cases(cases, args.cases)


if __name__ == "__main__":
    sys.exit(main())

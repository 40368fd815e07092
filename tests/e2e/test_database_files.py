#!/usr/bin/env python3
"""Database files as programs meet them outside one process
(tests/apps/database_writer/database_writer.c, through apprunner):

  two_programs  while one program has a database file open, a second one is
                refused with an error, and its CreateDatabaseFile leaves the
                file as it is; once the first has closed it, the second
                opens it and sees what the first committed
  full_disk     on a file system of 256 KB that the test mounts (skipped
                where mounting is not allowed), 2,000 rows committed ten at
                a time: every commit that cannot be written says so, and the
                file opened again holds exactly the rows of the commits that
                succeeded; rows a program leaves for its quit to commit, and
                that cannot be written, are named on its standard error
  full_disk_in_transaction
                the same file system filled by one transaction larger than
                the block cache (written out before its commit): the INSERT
                that cannot be written, and those after it, say why and that
                the transaction must be rolled back; the Commit says that it
                was; the rows committed before stay, and the next
                transaction commits
  planted_links (as root, who can make links of another user) a link that
                another user put in a folder everyone may write (sticky,
                as /tmp), at the database's name or along its path, is not
                followed: creating or opening the database there is refused
                with an error and the link's target is left as it was; the
                user's own link there, and another user's link in a folder
                only its owner writes, are followed as ever
  planted_files (as root, who can give a file to another user) a file that
                another user left in a folder everyone may write (sticky,
                as /tmp) at the database's name: CreateDatabaseFile answers
                False with an error and the file is left as it was, theirs;
                so for a program of a third user (setpriv, where it runs);
                a name nothing holds there gets a database of the program's
                own user
  record_ids    a database of rows with BLOBs whose header's next record id
                was damaged (ids in use, 0, the last id): a row added and
                committed takes an id of its own, and every row reads its
                own BLOB; where no id is left the row is refused with an
                error
  shared_tree   a table whose directory record was damaged to name another
                table's tree: the database is refused as damaged
  forked        a program that forks with a database open and a change not
                yet committed: the child's reads, changes and Commit are
                refused with an error, and its quit writes nothing; the
                parent commits, and the file holds the parent's rows alone

    test_database_files.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASES]
"""
import os
import re
import shutil
import struct
import subprocess
import sys

from e2e import Lines, Runner, Skipped, driver_main, expect_end, stop_if_running

IN_USE = "2018 The database file is in use by another program"


def writer(args):
    return os.path.join(args.apps, "database_writer")


def two_programs(runner, args, folder):
    command, executable, environment = runner.command(writer(args), args=("hold", "x.db"))
    holder = subprocess.Popen(command, executable=executable, cwd=folder, env=environment,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
    try:
        lines = Lines(holder)
        lines.wait_for("holding")
        second = runner.run(writer(args), cwd=folder, args=("open", "x.db"))
        expect_end(second, 0, stdout=["Connect: 0\n", "connected: error 1, " + IN_USE + "\n",
                                      "rows: -1\n"])
        # The second program's CreateDatabaseFile must not empty the file.
        creator = runner.run(writer(args), cwd=folder, args=("hold", "x.db"))
        expect_end(creator, 0, stdout=["CreateDatabaseFile: 0\n",
                                       "created: error 1, " + IN_USE + "\n"])
        holder.stdin.write(b"go on\n")
        holder.stdin.close()
        lines.wait_for("added: error 0, 0 ")
        lines.wait_for("rows: 2")
        lines.wait_for("closed: error 0, 0 ")
        assert holder.wait(timeout=60) == 0, "the holder ended with %s" % holder.returncode
    finally:
        stop_if_running(holder)
    after = runner.run(writer(args), cwd=folder, args=("open", "x.db"))
    expect_end(after, 0, stdout=["Connect: 1\n", "connected: error 0, 0 \n", "rows: 2\n"])


def mount_small_disk(folder):
    disk = os.path.join(folder, "disk")
    os.mkdir(disk)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if mounted.returncode != 0:
        raise Skipped("a file system of 256 KB cannot be mounted here: %s" %
                      mounted.stdout.decode("latin-1").strip())
    return disk


def full_disk(runner, args, folder):
    disk = mount_small_disk(folder)
    try:
        result = runner.run(writer(args), cwd=disk, args=("fill", "full.db", "2000"), timeout=600)
        left = runner.run(writer(args), cwd=disk, args=("leave", "full.db", "300"))
        after = runner.run(writer(args), cwd=disk, args=("open", "full.db"))
    finally:
        subprocess.run(["umount", disk])
    expect_end(result, 0, stdout=["closed: error 0, 0 \n", "connected: error 0, 0 \n",
                                  "read: error 0, 0 \n"])
    ok = re.findall(r"^commit \d+ ok$", result.stdout, re.M)
    failed = re.findall(r"^commit \d+ failed (\d+) (.*)$", result.stdout, re.M)
    assert ok and failed, "the disk did not fill between commits\n" + result.describe()
    for code, message in failed:
        assert code == "2012" and "No space left on device" in message, message
    assert "insert " not in result.stdout, result.describe()
    summary = re.search(r"^commits: (\d+) succeeded, (\d+) failed$", result.stdout, re.M)
    assert summary and int(summary.group(1)) == len(ok) and int(summary.group(2)) == len(failed)
    expected = "reopened: %d rows, 0 missing of the committed, 0 not committed, 0 twice\n" % (
        10 * len(ok))
    assert expected in result.stdout, result.describe()
    expect_end(left, 0, stdout="left 300 rows, 0 refused\n",
               stderr="The database could not be closed as the application quit: error 2012, "
                      "Unable to write the database ")
    expect_end(after, 0, stdout=["Connect: 1\n", "rows: %d\n" % (10 * len(ok))])
    print("full disk: %d commits written, %d refused for want of space" % (len(ok), len(failed)))


def full_disk_in_transaction(runner, args, folder):
    disk = mount_small_disk(folder)
    try:
        # 12,000 rows of 1,000 bytes: more than the cache's 8 MB, far more
        # than the disk's 256 KB.
        result = runner.run(writer(args), cwd=disk, args=("bulk", "big.db", "12000"), timeout=600)
        after = runner.run(writer(args), cwd=disk, args=("open", "big.db"))
    finally:
        subprocess.run(["umount", disk])
    full = "2012 Unable to write the database file: No space left on device"
    expect_end(result, 0, exact_stdout="".join([
        "CreateDatabaseFile: 1\n",
        "made: error 0, 0 \n",
        "insert failed %s; the transaction must be rolled back\n" % full,
        "next insert: error 1, %s; the transaction must be rolled back\n" % full,
        "commit: error 1, %s; the transaction was rolled back\n" % full,
        "rows: 2\n",
        "counted: error 0, 0 \n",
        "small commit: error 0, 0 \n",
        "rows: 3\n",
        "closed: error 0, 0 \n"]))
    expect_end(after, 0, stdout=["Connect: 1\n", "rows: 3\n"])


def planted_links(runner, args, folder):
    if os.geteuid() != 0:
        raise Skipped("only root can make a link that belongs to another user")
    nobody = 65534

    def link(name, target, owner=None):
        os.symlink(target, os.path.join(folder, name))
        if owner is not None:
            os.lchown(os.path.join(folder, name), owner, owner)

    def content(name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    for name in ("victim", "own-target", "private-target"):
        with open(os.path.join(folder, name), "w") as f:
            f.write("precious\n")
    os.mkdir(os.path.join(folder, "shared"))
    os.chmod(os.path.join(folder, "shared"), 0o1777)
    os.mkdir(os.path.join(folder, "real"))
    link("shared/x.db", "../victim", nobody)
    link("shared/up", "../real", nobody)
    refused = ("error 1, 2014 The database file's path goes through a symbolic link that another "
               "user may have put in a folder other users may write; it is not followed\n")
    for name in ("shared/x.db", "shared/up/y.db"):
        created = runner.run(writer(args), cwd=folder, args=("create", name))
        expect_end(created, 0, exact_stdout="CreateDatabaseFile: 0\ncreated: " + refused +
                   "committed: error 1, 2 The database is not connected\n")
        opened = runner.run(writer(args), cwd=folder, args=("open", name))
        expect_end(opened, 0, stdout=["Connect: 0\n", "connected: " + refused])
    assert content("victim") == b"precious\n", "the planted link's target was changed"
    assert os.listdir(os.path.join(folder, "real")) == [], "a file was made through a planted link"

    # The user's own link in the shared folder; another user's link in a
    # folder that only its owner writes.
    link("shared/own.db", "../own-target")
    os.mkdir(os.path.join(folder, "private"))
    link("private/p.db", "../private-target", nobody)
    for name, target in (("shared/own.db", "own-target"), ("private/p.db", "private-target")):
        created = runner.run(writer(args), cwd=folder, args=("create", name))
        expect_end(created, 0, exact_stdout="CreateDatabaseFile: 1\ncreated: error 0, 0 \n"
                   "committed: error 0, 0 \n")
        assert content(target).startswith(b"\xfe\xed\xdb\xdb"), target + " is no database"


def planted_files(runner, args, folder):
    if os.geteuid() != 0:
        raise Skipped("only root can make a file that belongs to another user")
    other, third = 65534, 65533
    shared = os.path.join(folder, "shared")
    os.mkdir(shared)
    os.chmod(shared, 0o1777)
    refused = ("error 1, 2014 The database file's name is held by a file of another user in a "
               "folder other users may write; it is not written over\n")
    made = "CreateDatabaseFile: 1\ncreated: error 0, 0 \ncommitted: error 0, 0 \n"

    def leave(name, where=shared):
        path = os.path.join(where, name)
        with open(path, "wb") as f:
            f.write(b"their bytes\n")
        os.chown(path, other, other)
        os.chmod(path, 0o666)
        return path

    def untouched(path):
        with open(path, "rb") as f:
            assert f.read() == b"their bytes\n", "the other user's file was written"
        assert os.stat(path).st_uid == other

    def create(name, prefix=()):
        command, executable, environment = runner.command(writer(args), args=("create", name))
        return subprocess.run(list(prefix) + command, executable=None if prefix else executable,
                              cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)

    theirs = leave("x.db")
    created = create("shared/x.db")
    assert created.returncode == 0, created
    assert created.stdout.decode() == ("CreateDatabaseFile: 0\ncreated: " + refused +
                                       "committed: error 1, 2 The database is not connected\n"), \
        created.stdout.decode()
    untouched(theirs)
    created = create("shared/new.db")
    assert created.stdout.decode() == made, created.stdout.decode()
    assert os.stat(os.path.join(shared, "new.db")).st_uid == 0

    # Not sticky, not open to everyone: root's, but a group the other user
    # may be in may write it. Shared all the same, and the message says so.
    grouped = os.path.join(folder, "grouped")
    os.mkdir(grouped)
    os.chown(grouped, 0, other)
    os.chmod(grouped, 0o775)
    theirs = leave("g.db", grouped)
    created = create("grouped/g.db")
    assert created.stdout.decode() == ("CreateDatabaseFile: 0\ncreated: " + refused +
                                       "committed: error 1, 2 The database is not connected\n"), \
        created.stdout.decode()
    untouched(theirs)

    # A program of a third user: the system's own rule (fs.protected_regular)
    # does not apply to a file opened without being created.
    setpriv = shutil.which("setpriv")
    if not setpriv:
        raise Skipped("setpriv is missing: no program of another user")
    os.chmod(folder, 0o755)
    prefix = (setpriv, "--reuid=%d" % third, "--regid=%d" % third, "--clear-groups", "--")
    probe = subprocess.run(list(prefix) + ["true"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if probe.returncode != 0:
        raise Skipped("setpriv cannot run a program as another user here: %s" %
                      probe.stderr.decode().strip())
    theirs = leave("y.db")
    created = create("shared/y.db", prefix)
    assert created.stdout.decode() == ("CreateDatabaseFile: 0\ncreated: " + refused +
                                       "committed: error 1, 2 The database is not connected\n"), \
        created.stdout.decode() + created.stderr.decode()
    untouched(theirs)
    created = create("shared/third.db", prefix)
    assert created.stdout.decode() == made, created.stdout.decode() + created.stderr.decode()
    assert os.stat(os.path.join(shared, "third.db")).st_uid == third


def header_next_id(path, value=None):
    """The next record id of a database file's header (offset 16), or
    writes another there."""
    with open(path, "r+b") as f:
        f.seek(16)
        if value is None:
            return struct.unpack(">I", f.read(4))[0]
        f.write(struct.pack(">I", value))


def record_ids(runner, args, folder):
    made = runner.run(writer(args), cwd=folder, args=("blobs", "sound.db", "40"))
    expect_end(made, 0, exact_stdout="CreateDatabaseFile: 1\nmade: error 0, 0 \n")
    with open(os.path.join(folder, "sound.db"), "rb") as f:
        sound = f.read()
    following = header_next_id(os.path.join(folder, "sound.db"))
    # Each row took its BLOB's id and then its own: the ids just below the
    # next one are the last rows' and BLOBs'; the first ones the tables'.
    for value in (1, 5, following - 4, following - 2, following - 1, 0):
        with open(os.path.join(folder, "x.db"), "wb") as f:
            f.write(sound)
        header_next_id(os.path.join(folder, "x.db"), value)
        checked = runner.run(writer(args), cwd=folder, args=("blobs-check", "x.db", "40"))
        expect_end(checked, 0, exact_stdout="".join([
            "Connect: 1\n", "connected: error 0, 0 \n", "added: error 0, 0 \n",
            "committed: error 0, 0 \n", "read: error 0, 0 \n",
            "rows: 41, with another's BLOB: 0\n"]))
        # The file keeps an id past those in use for the next program.
        assert header_next_id(os.path.join(folder, "x.db")) > following, value
    with open(os.path.join(folder, "x.db"), "wb") as f:
        f.write(sound)
    header_next_id(os.path.join(folder, "x.db"), 0xFFFFFFFF)
    checked = runner.run(writer(args), cwd=folder, args=("blobs-check", "x.db", "40"))
    expect_end(checked, 0, exact_stdout="".join([
        "Connect: 1\n", "connected: error 0, 0 \n",
        "added: error 1, 2016 The database file has used every record id\n",
        "committed: error 0, 0 \n", "read: error 0, 0 \n",
        "rows: 40, with another's BLOB: 0\n"]))


def shared_tree(runner, args, folder):
    made = runner.run(writer(args), cwd=folder, args=("blobs", "x.db", "10"))
    expect_end(made, 0, exact_stdout="CreateDatabaseFile: 1\nmade: error 0, 0 \n")
    path = os.path.join(folder, "x.db")
    with open(path, "rb") as f:
        data = bytearray(f.read())
    # The directory's records (its root is a leaf in so small a file): the
    # user table's (named by its decimal id) is made to name sys$tables'
    # tree.
    root = struct.unpack(">I", data[20:24])[0]
    block = 64 + root * 8192
    assert struct.unpack(">I", data[block:block + 4])[0] == 0xBEEF0002
    used = struct.unpack(">H", data[block + 16:block + 18])[0]
    roots, at = {}, block + 18
    while at < block + 18 + used:
        length = struct.unpack(">H", data[at:at + 2])[0]
        name_length = struct.unpack(">I", data[at + 14:at + 18])[0]
        roots[bytes(data[at + 18:at + 18 + name_length])] = at
        at += length
    user = [name for name in roots if name.isdigit()]
    assert len(user) == 1, roots
    tables_root = data[roots[b"sys$tables"] + 10:roots[b"sys$tables"] + 14]
    data[roots[user[0]] + 10:roots[user[0]] + 14] = tables_root
    with open(path, "wb") as f:
        f.write(data)
    opened = runner.run(writer(args), cwd=folder, args=("open", "x.db"))
    expect_end(opened, 0, exact_stdout="".join([
        "Connect: 0\n",
        "connected: error 1, 2010 The database file is damaged: two tables name one tree "
        "(block %d)\n" % struct.unpack(">I", tables_root)[0],
        "rows: -1\n"]))


def forked(runner, args, folder):
    result = runner.run(writer(args), cwd=folder, args=("fork", "f.db"))
    refused = ("error 1, 2019 The database was opened by another process, which this one was "
               "forked from; only that process may use it")
    expect_end(result, 0, exact_stdout="".join([
        "CreateDatabaseFile: 1\n",
        "made: error 0, 0 \n",
        "child rows: -1\n",
        "child read: %s\n" % refused,
        "child insert: %s\n" % refused,
        "child commit: %s\n" % refused,
        "child ended: 0\n",
        "parent commit: error 0, 0 \n",
        "closed: error 0, 0 \n",
        "Connect again: 1\n",
        "connected: error 0, 0 \n",
        "ids: 1 2 4\n"]),
        stderr="The database could not be closed as the application quit: error 2019")


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("two_programs", lambda folder: two_programs(Runner(args.emulator), args, folder)),
        ("full_disk", lambda folder: full_disk(Runner(args.emulator), args, folder)),
        ("forked", lambda folder: forked(Runner(args.emulator), args, folder)),
        ("record_ids", lambda folder: record_ids(Runner(args.emulator), args, folder)),
        ("shared_tree", lambda folder: shared_tree(Runner(args.emulator), args, folder)),
        ("planted_links", lambda folder: planted_links(Runner(args.emulator), args, folder)),
        ("planted_files", lambda folder: planted_files(Runner(args.emulator), args, folder)),
        ("full_disk_in_transaction",
         lambda folder: full_disk_in_transaction(Runner(args.emulator), args, folder)),
    ]))

#!/usr/bin/env python3
"""The rollback journal of the built-in database when a program is killed in
the middle of a transaction larger than its block cache: blocks of the
transaction are in the file, their originals in the journal beside it (by
the name it was opened by, its links resolved). The worker (db_journal_worker.cpp) works on the
store with a small cache; the application (tests/apps/database_journal)
through apprunner with the engine's own.

  hard_link          killed while it had the file open through a hard link:
                     opened by its first name (same folder) every committed
                     row is back; opened by a name in another folder, where
                     the journal cannot be found, the open is refused with
                     error 2015 naming the journal looked for, and the file
                     is left as it is
  alone              the file copied without its journal: refused (2015) and
                     left as it is; the original with its journal recovers
  many_write_outs    one transaction that writes the same blocks out many
                     times: its journal is read and every row is back
  grown              killed in a transaction that grew the file (its new
                     blocks written before the commit): the file's own
                     journal cuts them off, the file is as long as before
                     and every committed row is back; the same journal
                     rewritten to name fewer blocks than the file had (its
                     checks made again) is refused with error 2015 saying
                     which committed block it would cut, and the file is
                     left as it is
  through_apprunner  hard_link and alone as an application meets them
                     (Connect's answer, ErrorCode and ErrorMessage)
  planted_link       a symbolic link at the journal's name, to a file and to
                     nowhere: the commit neither writes into the file nor
                     makes the other, succeeds, and leaves no link
  planted_folder     (as root, who can make another user's link) the
                     database's folder, another user's in a shared folder,
                     swapped by that user for a link to a folder of the
                     user's while the database is open: the commit follows
                     it neither to make the journal nor to remove what is
                     at the journal's name there, and fails; the file opens
                     again with its committed rows

    test_db_journal.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                       --worker PATH [CASES]
"""
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

from e2e import Lines, Runner, Skipped, driver_main, driver_parser, expect_end, stop_if_running

UNRECOVERABLE = "2015 The database file holds an unfinished transaction that cannot be rolled back: "


def worker(runner, args, folder, *arguments):
    result = runner.run(args.worker, cwd=folder, args=arguments, timeout=600)
    expect_end(result, 0)
    return result.stdout.strip()


def app(args):
    return os.path.join(args.apps, "database_journal")


def killed_while(runner, program, folder, arguments, ready):
    """Runs the program until it prints the ready line, then kills it."""
    command, executable, environment = runner.command(program, args=arguments)
    process = subprocess.Popen(command, executable=executable, cwd=folder, env=environment,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    try:
        Lines(process).wait_for(ready, timeout=600)
        process.kill()
        process.wait(timeout=60)
    finally:
        stop_if_running(process)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_refused(found, journal):
    expected = UNRECOVERABLE + "its journal is missing (looked for %s)" % journal
    assert found.startswith("refused " + expected), "expected a refusal naming %s, got: %s" % (
        journal, found)


def hard_link(runner, args, folder):
    os.mkdir(os.path.join(folder, "other"))
    worker(runner, args, folder, "make", "x.db", "3000")
    os.link(os.path.join(folder, "x.db"), os.path.join(folder, "y.db"))
    os.link(os.path.join(folder, "x.db"), os.path.join(folder, "other", "z.db"))
    killed_while(runner, args.worker, folder, ("pending", "y.db", "16", "1"), "pending")
    assert os.path.exists(os.path.join(folder, "y.db-journal"))
    before = read(os.path.join(folder, "x.db"))
    check_refused(worker(runner, args, folder, "check", "other/z.db", "3000"),
                  os.path.realpath(os.path.join(folder, "other", "z.db")) + "-journal")
    assert read(os.path.join(folder, "x.db")) == before, "the refused open changed the file"
    found = worker(runner, args, folder, "check", "x.db", "3000")
    assert found == "rows 3000, 3000 as committed", found
    assert not os.path.exists(os.path.join(folder, "y.db-journal"))


def alone(runner, args, folder):
    os.mkdir(os.path.join(folder, "copy"))
    worker(runner, args, folder, "make", "x.db", "3000")
    killed_while(runner, args.worker, folder, ("pending", "x.db", "16", "1"), "pending")
    shutil.copyfile(os.path.join(folder, "x.db"), os.path.join(folder, "copy", "x.db"))
    before = read(os.path.join(folder, "copy", "x.db"))
    check_refused(worker(runner, args, folder, "check", "copy/x.db", "3000"),
                  os.path.realpath(os.path.join(folder, "copy", "x.db")) + "-journal")
    assert read(os.path.join(folder, "copy", "x.db")) == before, "the refused open changed the file"
    found = worker(runner, args, folder, "check", "x.db", "3000")
    assert found == "rows 3000, 3000 as committed", found


def many_write_outs(runner, args, folder):
    # 300 rows, each updated 150 times in one transaction, a write-out every
    # few rows: earlier builds wrote a batch into the journal at each, and
    # then took a journal so long for one cut short.
    # A memory file system, where there is one: every write-out syncs.
    if os.access("/dev/shm", os.W_OK):
        folder = tempfile.mkdtemp(prefix="qn-db-journal-", dir="/dev/shm")
    try:
        worker(runner, args, folder, "make", "x.db", "300")
        killed_while(runner, args.worker, folder, ("pending", "x.db", "8", "150", "scattered"),
                     "pending")
        print("killed with a journal of %d bytes beside a file of %d" % (
            os.path.getsize(os.path.join(folder, "x.db-journal")),
            os.path.getsize(os.path.join(folder, "x.db"))))
        found = worker(runner, args, folder, "check", "x.db", "300")
        assert found == "rows 300, 300 as committed", found
    finally:
        if folder.startswith("/dev/shm/"):
            shutil.rmtree(folder, ignore_errors=True)


def grown(runner, args, folder):
    os.mkdir(os.path.join(folder, "low"))
    worker(runner, args, folder, "make", "x.db", "3000")
    before = os.path.getsize(os.path.join(folder, "x.db"))
    killed_while(runner, args.worker, folder, ("growing", "x.db", "16", "1500"), "pending")
    assert os.path.getsize(os.path.join(folder, "x.db")) > before, "the file did not grow"
    for name in ("x.db", "x.db-journal"):
        shutil.copyfile(os.path.join(folder, name), os.path.join(folder, "low", name))
    blocks = (before - 64) // 8192
    assert worker(runner, args, folder, "lower", "low/x.db-journal", str(blocks // 2)) == "lowered"
    killed = read(os.path.join(folder, "low", "x.db"))
    found = worker(runner, args, folder, "check", "low/x.db", "3000")
    journal = os.path.realpath(os.path.join(folder, "low", "x.db")) + "-journal"
    expected = UNRECOVERABLE + "its journal %s names %d blocks before the transaction, but block " % (
        journal, blocks // 2)
    assert found.startswith("refused " + expected), found
    assert found.endswith(" holds data committed before it"), found
    assert read(os.path.join(folder, "low", "x.db")) == killed, "the refused open changed the file"

    found = worker(runner, args, folder, "check", "x.db", "3000")
    assert found == "rows 3000, 3000 as committed", found
    assert os.path.getsize(os.path.join(folder, "x.db")) == before, "the added blocks are still there"
    assert not os.path.exists(os.path.join(folder, "x.db-journal"))


def through_apprunner(runner, args, folder):
    rows = "9000"
    os.mkdir(os.path.join(folder, "copy"))
    made = runner.run(app(args), cwd=folder, args=("make", "x.db", rows), timeout=900)
    expect_end(made, 0, stdout="made\n")
    os.link(os.path.join(folder, "x.db"), os.path.join(folder, "y.db"))
    killed_while(runner, app(args), folder, ("pending", "y.db"), "pending")
    assert os.path.exists(os.path.join(folder, "y.db-journal")), "no block went out early"
    shutil.copyfile(os.path.join(folder, "x.db"), os.path.join(folder, "copy", "x.db"))
    before = read(os.path.join(folder, "copy", "x.db"))
    alone = runner.run(app(args), cwd=folder, args=("count", "copy/x.db"))
    journal = os.path.realpath(os.path.join(folder, "copy", "x.db")) + "-journal"
    expect_end(alone, 0, stdout=[
        "Connect: 0\n",
        "connected: error 1, " + UNRECOVERABLE + "its journal is missing (looked for %s)\n"
        % journal])
    assert read(os.path.join(folder, "copy", "x.db")) == before, "the refused open changed the file"
    linked = runner.run(app(args), cwd=folder, args=("count", "x.db"), timeout=600)
    expect_end(linked, 0, stdout=["Connect: 1\n", "connected: error 0, 0 \n",
                                  "rows: %s, %s as committed\n" % (rows, rows)])


def planted_link(runner, args, folder):
    made = runner.run(app(args), cwd=folder, args=("make", "x.db", "10"))
    expect_end(made, 0, stdout="made\n")
    victim = os.path.join(folder, "victim")
    with open(victim, "wb") as f:
        f.write(b"the victim's bytes")
    nowhere = os.path.join(folder, "made-through-a-link")
    journal = os.path.join(folder, "x.db-journal")
    for target in (victim, nowhere):
        command, executable, environment = runner.command(app(args), args=("commit", "x.db"))
        process = subprocess.Popen(command, executable=executable, cwd=folder, env=environment,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        try:
            lines = Lines(process)
            lines.wait_for("connected")
            os.symlink(target, journal)
            process.stdin.write(b"go on\n")
            process.stdin.close()
            lines.wait_for(r"committed: error 0, 0 ")
            lines.wait_for(r"closed: error 0, 0 ")
            assert process.wait(timeout=60) == 0, "ended with %s" % process.returncode
        finally:
            stop_if_running(process)
        assert read(victim) == b"the victim's bytes", "the commit wrote through the link"
        assert not os.path.lexists(nowhere), "the commit made a file through the link"
        assert not os.path.lexists(journal), "the link is still there"
        os.remove(os.path.join(folder, "x.db"))
        made = runner.run(app(args), cwd=folder, args=("make", "x.db", "10"))
        expect_end(made, 0, stdout="made\n")


def planted_folder(runner, args, folder):
    if os.geteuid() != 0:
        raise Skipped("only root can make a link that belongs to another user")
    nobody = 65534
    shared = os.path.join(folder, "shared")
    os.mkdir(shared)
    os.chmod(shared, 0o1777)
    theirs = os.path.join(shared, "dir")
    os.mkdir(theirs)
    os.chmod(theirs, 0o777)
    os.chown(theirs, nobody, nobody)
    made = runner.run(app(args), cwd=folder, args=("make", "shared/dir/x.db", "10"))
    expect_end(made, 0, stdout="made\n")
    # A folder of the user's where a journal of another database of theirs
    # waits to be applied.
    mine = os.path.join(folder, "mine")
    os.mkdir(mine)
    kept = os.path.join(mine, "x.db-journal")
    with open(kept, "wb") as f:
        f.write(b"the journal of another database")
    command, executable, environment = runner.command(app(args), args=("commit", "shared/dir/x.db"))
    process = subprocess.Popen(command, executable=executable, cwd=folder, env=environment,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    try:
        lines = Lines(process)
        lines.wait_for("connected")
        # The other user swaps their folder for a link to the user's.
        os.rename(theirs, os.path.join(shared, "dir-away"))
        os.symlink(mine, theirs)
        os.lchown(theirs, nobody, nobody)
        process.stdin.write(b"go on\n")
        process.stdin.close()
        journal = os.path.join(os.path.realpath(folder), "shared", "dir", "x.db-journal")
        lines.wait_for(re.escape(
            "committed: error 1, 2012 Unable to write the database journal: the way to %s goes "
            "through a symbolic link that another user may have put in a folder other users may "
            "write; it is not followed: Permission denied; the transaction was rolled back"
            % journal))
        lines.wait_for(r"closed: error 0, 0 ")
        assert process.wait(timeout=60) == 0, "ended with %s" % process.returncode
    finally:
        stop_if_running(process)
    assert read(kept) == b"the journal of another database", "the journal there was touched"
    assert os.listdir(mine) == ["x.db-journal"], "the commit made %r" % os.listdir(mine)
    assert stat.S_ISLNK(os.lstat(theirs).st_mode), "the link was removed"
    counted = runner.run(app(args), cwd=folder, args=("count", "shared/dir-away/x.db"),
                         timeout=600)
    expect_end(counted, 0, stdout=["Connect: 1\n", "rows: 10, 10 as committed\n"])


if __name__ == "__main__":
    parser = driver_parser()
    parser.add_argument("--worker", required=True)
    sys.exit(driver_main(lambda args: [
        (name, (lambda case: lambda folder: case(Runner(args.emulator), args, folder))(case))
        for name, case in (("hard_link", hard_link), ("alone", alone),
                           ("many_write_outs", many_write_outs), ("grown", grown),
                           ("through_apprunner", through_apprunner),
                           ("planted_link", planted_link),
                           ("planted_folder", planted_folder))], parser))

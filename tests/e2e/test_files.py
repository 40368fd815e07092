#!/usr/bin/env python3
"""End-to-end test of the file-system side of FolderItems, reached as
plug-ins reach it (tests/apps/folder_items/folder_items.c): names that a shell would run
stay names, a tree is deleted, permissions round-trip, a relative path lands
beside the application (also when it was started through PATH), save
information has its stored layout, URLs and Launch. Links another user
planted in a shared folder are followed by no operation, and files another
user left there, open to everyone, are written by no creation
(CreateBinaryFile, CreateTextFile, CopyFileTo), as a victim user and as root
(tests/apps/file_links/file_links.c); and temporary items outlive the
application.

    test_files.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER [CASE...]
"""
import grp
import os
import pwd
import shutil
import stat
import struct
import subprocess
import sys
import time

from e2e import Result, Runner, Skipped, driver_main, expect_end, read_format, wait_until

SAVEINFO = read_format(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                                    "files", "unix", "SaveInfoFormat.h"))


def saveinfo(mode, records):
    """The bytes of save information: the header, the path records, the
    fixed records and the end."""
    out = struct.pack(">I", SAVEINFO["QN_SAVEINFO_MAGIC"]) + bytes(
        [SAVEINFO["QN_SAVEINFO_VERSION"], mode])
    records = records + [(SAVEINFO["QN_SAVEINFO_TAG_FIXED_A"],
                          bytes([SAVEINFO["QN_SAVEINFO_FIXED_A_VALUE"]])),
                         (SAVEINFO["QN_SAVEINFO_TAG_FIXED_B"],
                          bytes([SAVEINFO["QN_SAVEINFO_FIXED_B_VALUE"]])),
                         (SAVEINFO["QN_SAVEINFO_TAG_END"], b"")]
    for tag, data in records:
        out += struct.pack("<H", tag) + struct.pack(">I", len(data)) + data
    return out


def install(apps, folder):
    """The application in a folder of its own, bin/, and a working
    directory elsewhere."""
    bin_folder = os.path.join(folder, "bin")
    os.mkdir(bin_folder)
    app = os.path.join(bin_folder, "filesapp")
    shutil.copy(os.path.join(apps, "folder_items"), app)
    os.chmod(app, 0o755)
    elsewhere = os.path.join(folder, "elsewhere")
    os.mkdir(elsewhere)
    return app, elsewhere


def lines_of(result):
    return result.stdout.splitlines()


def expect_line(result, line):
    if line not in lines_of(result):
        raise AssertionError("stdout lacks %r\n%s" % (line, result.describe()))


def wait_for(path):
    """Waits until the file holds a whole record: its writer ends it with
    "|"."""
    def written():
        try:
            with open(path) as f:
                return f.read().endswith("|")
        except OSError:
            return False
    return wait_until(written, timeout=60, step=0.02)


def operations(runner, apps, folder):
    folder = os.path.realpath(folder)
    app, elsewhere = install(apps, folder)
    root = os.path.join(folder, "root")
    os.mkdir(root)
    # A three-level tree to delete.
    for sub in ("tree", "tree/one", "tree/one/two", "tree/one/two/three"):
        os.mkdir(os.path.join(root, sub))
        with open(os.path.join(root, sub, "file in " + os.path.basename(sub)), "w") as f:
            f.write(sub)
    # Save information of a/c/d/f relative to a/b.
    for sub in ("a", "a/b", "a/c", "a/c/d"):
        os.mkdir(os.path.join(root, sub))
    with open(os.path.join(root, "a/c/d/f"), "w") as f:
        f.write("f")
    os.mkdir(os.path.join(root, "x y"))
    script = os.path.join(root, "run $(touch x);'q'")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nsleep 1\nprintf '%s|' \"$@\" > \"$0.args\"\n")
    os.chmod(script, 0o755)

    started = time.time()
    result = runner.run(app, cwd=elsewhere, env={"QN_FILES_ROOT": root})
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failure Condition"])
    for line in ("created 1", "exists 1", "folder 1", "copied 1", "moved 1", "set 0644 1",
                 "permissions 644", "name [a b'c$(touch x).txt]", "deleted tree 1", "launched 1",
                 "written 1"):
        expect_line(result, line)
    hostile = os.path.join(root, "a b'c$(touch x).txt")
    moved = os.path.join(root, "moved;|*\n'\"\\ `touch x` name")
    for path in (hostile, moved):
        with open(path) as f:
            if f.read() != "hostile contents":
                raise AssertionError("contents changed in %r" % path)
    if os.path.exists(os.path.join(root, "copies", "a b'c$(touch x).txt")):
        raise AssertionError("the moved copy stayed")
    if stat.S_IMODE(os.stat(hostile).st_mode) != 0o644:
        raise AssertionError("permissions not 0644")
    if os.path.exists(os.path.join(root, "tree")):
        raise AssertionError("the tree is still there")

    # Save information in the stored layout.
    absolute = os.path.join(root, "a/c/d/f").encode()
    relative = b"..\\c\\d\\f"
    expected = {
        0: saveinfo(0, [(2, relative), (1, absolute)]),
        1: saveinfo(1, [(2, relative)]),
        2: saveinfo(2, [(1, absolute)]),
    }
    for mode, data in expected.items():
        expect_line(result, "saveinfo%d %s" % (mode, data.hex()))

    # The URL: every name from the root down, the root's empty one included.
    expect_line(result, "url [file:///%s/x%%20y/]" % root)

    # The launched program got its parameters as one argument, later.
    if not wait_for(script + ".args"):
        raise AssertionError("the launched program did not run\n" + result.describe())
    with open(script + ".args") as f:
        arguments = f.read()
    if arguments != "one; `touch x` \"two\" \\ *|":
        raise AssertionError("launched with %r" % arguments)
    if time.time() - started > 60:
        raise AssertionError("took too long")

    # No shell ran anything.
    for place in (root, elsewhere, os.path.join(folder, "bin"), os.path.join(root, "copies")):
        if os.path.exists(os.path.join(place, "x")):
            raise AssertionError("a shell ran a command in %s" % place)
    beside(result, folder)


def beside(result, folder):
    """docs/a.txt landed in the application's folder, not the working
    directory."""
    expected = os.path.join(folder, "bin", "docs", "a.txt")
    expect_line(result, "relative [%s]" % expected)
    with open(expected) as f:
        if f.read() != "beside the application":
            raise AssertionError("wrong contents")
    if os.path.exists(os.path.join(folder, "elsewhere", "docs")):
        raise AssertionError("docs/ made in the working directory")


def through_path(runner, apps, folder):
    # Started through a search of PATH, the first argument is the bare name;
    # the application still finds its own folder.
    folder = os.path.realpath(folder)
    app, elsewhere = install(apps, folder)
    # A file of that name in the working directory is not the program.
    with open(os.path.join(elsewhere, "filesapp"), "w") as f:
        f.write("not the program")
    env = {"QN_FILES_RELATIVE_ONLY": "1",
           "PATH": os.path.dirname(app) + os.pathsep + os.environ.get("PATH", "")}
    result = runner.run(app, cwd=elsewhere, argv0="filesapp", env=env)
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failure Condition"])
    expect_line(result, "written 1")
    beside(result, folder)


NOBODY = 65534
VICTIM = 1000  # the user a run as another user runs as

# The planted links of the shared folder: name, what it leads to in the
# victim's folder, and whether that is a folder.
PLANTED = [("copy-onto", "copy-onto.txt"), ("copy-into", "into/"), ("move-into", "move-into/"),
           ("permissions", "permissions.txt"), ("modified", "modified.txt"),
           ("created", "created.txt"), ("owner", "owner.txt"), ("group", "group.txt"),
           ("executable", "executable.txt"), ("length", "length.txt"),
           ("stream", "stream.txt"), ("dump", "dump.txt"), ("dir", ""), ("tree", "tree/")]
VICTIM_FILES = ["copy-onto.txt", "permissions.txt", "modified.txt", "created.txt", "owner.txt",
                "group.txt", "executable.txt", "length.txt", "stream.txt", "dump.txt",
                "rename-me.txt", "visible.txt", "delete-me.txt", "own.txt", "private-target.txt",
                "tree/a.txt"]
REFUSED = ["copy onto", "copy into", "move into", "permissions", "modification date",
           "creation date", "owner", "group", "make executable", "length", "create text file",
           "name", "visible", "delete", "create folder", "delete tree",
           "create binary file theirs", "create text file theirs", "copy onto theirs"]
# Files another user left in the shared folder, open to everyone, which no
# creation may write into.
THEIRS = ["theirs-binary", "theirs-text", "theirs-copy"]
WRITTEN = "written by the app\n"


def can_switch_user():
    if os.geteuid() != 0:
        raise Skipped("only root can make links of another user and run as another user")
    if not shutil.which("setpriv"):
        raise Skipped("setpriv is missing")


def run_as(runner, uid, program, cwd, args=(), env=None):
    """Runs the program as the user uid (through setpriv when that is not
    this process's user)."""
    command, executable, environment = runner.command(program, env=env, args=args)
    if uid != os.geteuid():
        command = ["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, "--clear-groups",
                   executable or command[0]] + command[1:]
        executable = None
    completed = subprocess.run(command, executable=executable, cwd=cwd, env=environment,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=120)
    return Result(completed)


def install_links_app(apps, folder):
    os.chmod(folder, 0o755)
    app_folder = os.path.join(folder, "app")
    os.mkdir(app_folder)
    app = os.path.join(app_folder, "file_links")
    shutil.copy(os.path.join(apps, "file_links"), app)
    os.chmod(app, 0o755)
    return app


def snapshot(root):
    """Every entry under root: its kind, bytes, mode, owner, group and
    modification time, by path."""
    seen = {}
    for place, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(place, name)
            info = os.lstat(path)
            data = None
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    data = f.read()
            seen[os.path.relpath(path, root)] = (stat.S_IFMT(info.st_mode), data,
                                                 stat.S_IMODE(info.st_mode), info.st_uid,
                                                 info.st_gid, info.st_mtime_ns)
    return seen


def plant(folder, victim):
    """The victim's files, the links another user planted in a shared folder
    leading to them, the victim's own link there, another user's link in
    a folder only its owner writes, and files of another user's and the
    victim's own, open to everyone, in the shared folder and beside it."""
    def own(path, uid=victim):
        os.lchown(path, uid, uid)

    victim_folder = os.path.join(folder, "victim")
    for sub in ("", "into", "move-into", "tree"):
        os.makedirs(os.path.join(victim_folder, sub), exist_ok=True)
        os.chmod(os.path.join(victim_folder, sub), 0o755)
        own(os.path.join(victim_folder, sub))
    for name in VICTIM_FILES:
        path = os.path.join(victim_folder, name)
        with open(path, "w") as f:
            f.write(name + " belongs to the victim\n")
        os.chmod(path, 0o644)
        own(path)
    mine = os.path.join(folder, "mine")
    os.mkdir(mine, 0o755)
    own(mine)
    for name, text in (("source.txt", "source bytes\n"), ("moving.txt", "moving\n"),
                       ("plain.txt", "plain\n")):
        with open(os.path.join(mine, name), "w") as f:
            f.write(text)
        own(os.path.join(mine, name))
    shared = os.path.join(folder, "shared")
    os.mkdir(shared)
    os.chmod(shared, 0o1777)
    for name, target in PLANTED:
        link = os.path.join(shared, name)
        os.symlink(os.path.join("..", "victim", target), link)
        own(link, NOBODY)
    os.symlink("../victim/own.txt", os.path.join(shared, "own"))
    own(os.path.join(shared, "own"))
    private = os.path.join(folder, "private")
    os.mkdir(private, 0o755)
    os.symlink("../victim/private-target.txt", os.path.join(private, "link"))
    own(os.path.join(private, "link"), NOBODY)
    # Another user's files open to everyone: in the shared folder, in a
    # folder everyone may write that is not sticky, and in a folder only
    # root writes; and the user's own file in the shared folder.
    opened = os.path.join(folder, "open")
    os.mkdir(opened)
    os.chmod(opened, 0o777)
    roots = os.path.join(folder, "roots")
    os.mkdir(roots, 0o755)
    for path, owner in ([(os.path.join(shared, name), NOBODY) for name in THEIRS] +
                        [(os.path.join(opened, "theirs.txt"), NOBODY),
                         (os.path.join(roots, "theirs.txt"), NOBODY),
                         (os.path.join(shared, "mine-text"), victim)]):
        with open(path, "w") as f:
            f.write("their bytes\n")
        os.chown(path, owner, owner)
        os.chmod(path, 0o666)
    return victim_folder


def file_state(path):
    info = os.lstat(path)
    with open(path, "rb") as f:
        return f.read(), info.st_uid, stat.S_IMODE(info.st_mode)


def planted_links_as(runner, apps, folder, victim):
    app = install_links_app(apps, folder)
    victim_folder = plant(folder, victim)
    before = snapshot(victim_folder)
    theirs = {name: file_state(os.path.join(folder, "shared", name)) for name in THEIRS}
    theirs_open = file_state(os.path.join(folder, "open", "theirs.txt"))
    user = pwd.getpwuid(NOBODY).pw_name
    group = grp.getgrgid(NOBODY).gr_name
    result = run_as(runner, victim, app, folder, args=("links", folder, user, group),
                    env={"TMPDIR": folder})
    expect_end(result, 0, stdout=["dumped\n"])
    lines = lines_of(result)
    eacces = 13
    for name in REFUSED:
        expect_line(result, "%s %d" % (name, eacces))
    for line in ("create text file nil 1", "delete tree 0", "own link permissions 0",
                 "private link copy 0", "unknown owner 22", "plain creation date 95",
                 "unlocked as it is 0", "plain locked 95", "create binary file theirs nil 1",
                 "create text file theirs nil 1", "own file in shared nil 0",
                 "own file in shared 0", "theirs in an open folder nil 1",
                 "theirs in an open folder 13", "theirs in a folder of root's nil 0",
                 "theirs in a folder of root's 0"):
        expect_line(result, line)
    # Root may give its file away; another user may not, and is told so.
    refused_chown = "0" if victim == 0 else "1"
    expect_line(result, "plain owner " + refused_chown)
    expect_line(result, "plain group " + refused_chown)
    if "not followed" not in result.stderr or "not opened to be written" not in result.stderr:
        raise AssertionError("no refusal said why\n" + result.describe())
    # Their files as they were (bytes, owner, mode); the others written.
    for name, state in theirs.items():
        if file_state(os.path.join(folder, "shared", name)) != state:
            raise AssertionError("shared/%s changed: %r" % (
                name, file_state(os.path.join(folder, "shared", name))))
    if file_state(os.path.join(folder, "open", "theirs.txt")) != theirs_open:
        raise AssertionError("open/theirs.txt changed")
    for path, owner in (("shared/mine-text", victim), ("roots/theirs.txt", NOBODY)):
        if file_state(os.path.join(folder, path)) != (WRITTEN.encode(), owner, 0o666):
            raise AssertionError("%s was not written: %r" % (
                path, file_state(os.path.join(folder, path))))

    after = snapshot(victim_folder)
    # What the followed links changed, and nothing else.
    for name, field, value in (("own.txt", 2, 0o600),
                               ("private-target.txt", 1, b"source bytes\n")):
        changed = list(before[name])
        changed[field] = value
        if after[name][:5] != tuple(changed)[:5]:
            raise AssertionError("%s is %r, expected %r" % (name, after[name], changed))
        before[name] = after[name]
    if after != before:
        changes = sorted(set(after.items()) ^ set(before.items()))
        raise AssertionError("the victim's files changed: %r\n%s" % (changes, result.describe()))
    for name in ("source.txt", "moving.txt"):
        if not os.path.exists(os.path.join(folder, "mine", name)):
            raise AssertionError("mine/%s is gone" % name)
    if sorted(os.listdir(os.path.join(folder, "shared"))) != sorted(
            [name for name, _ in PLANTED] + ["own", "mine-text"] + THEIRS):
        raise AssertionError("the shared folder changed: %r" % os.listdir(
            os.path.join(folder, "shared")))


def planted_links_victim(runner, apps, folder):
    can_switch_user()
    planted_links_as(runner, apps, folder, VICTIM)


def planted_links_root(runner, apps, folder):
    can_switch_user()
    planted_links_as(runner, apps, folder, 0)


def temporary_path(result):
    for line in lines_of(result):
        if line.startswith("temporary [") and line.endswith("]"):
            return line[len("temporary ["):-1]
    raise AssertionError("no temporary item\n" + result.describe())


def temporary_items(runner, apps, folder):
    """A file written at a temporary item is there after the application
    ended; a run that writes nothing leaves nothing; names are made in a
    folder of the user's alone, also when another user took its name."""
    folder = os.path.realpath(folder)
    app = install_links_app(apps, folder)
    uid = os.geteuid()

    def run(tmp, what):
        os.makedirs(tmp, exist_ok=True)
        os.chmod(tmp, 0o1777)
        result = runner.run(app, cwd=folder, args=("temporary", what), env={"TMPDIR": tmp})
        expect_end(result, 0, stderr_absent=["Runtime Error"])
        return result

    tmp = os.path.join(folder, "tmp")
    written = run(tmp, "write")
    expect_line(written, "written error 0")
    path = temporary_path(written)
    own = os.path.join(tmp, "qn-%d" % uid)
    if os.path.dirname(path) != own:
        raise AssertionError("the item %s is not in %s" % (path, own))
    with open(path) as f:
        if f.read() != "the report\n":
            raise AssertionError("the report changed")
    info = os.lstat(own)
    if not stat.S_ISDIR(info.st_mode) or stat.S_IMODE(info.st_mode) != 0o700 or info.st_uid != uid:
        raise AssertionError("the user's folder is %o, owned by %d" % (info.st_mode, info.st_uid))
    if sorted(os.listdir(tmp)) != ["qn-%d" % uid]:
        raise AssertionError("left in the temporary folder: %r" % os.listdir(tmp))
    # A second run names its item beside the first, which stays.
    second = temporary_path(run(tmp, "write"))
    if os.path.dirname(second) != own or second == path or not os.path.exists(path):
        raise AssertionError("second item %s beside %s" % (second, path))

    # Asked for a name but wrote nothing: nothing is left.
    empty = os.path.join(folder, "tmp-empty")
    temporary_path(run(empty, "name"))
    if os.listdir(empty):
        raise AssertionError("a run that wrote nothing left %r" % os.listdir(empty))

    # The user's folder open to others is closed again.
    opened = os.path.join(folder, "tmp-open")
    os.makedirs(os.path.join(opened, "qn-%d" % uid))
    os.chmod(os.path.join(opened, "qn-%d" % uid), 0o777)
    item = temporary_path(run(opened, "write"))
    if os.path.dirname(item) != os.path.join(opened, "qn-%d" % uid):
        raise AssertionError("the user's own folder was not used: %s" % item)
    if stat.S_IMODE(os.stat(os.path.dirname(item)).st_mode) != 0o700:
        raise AssertionError("the user's folder is still open to others")

    if uid != 0:
        return
    # Another user's folder, or a link, at the name: left alone, and a folder
    # of this run's own serves instead.
    for kind in ("folder", "link"):
        taken = os.path.join(folder, "tmp-" + kind)
        os.makedirs(taken)
        target = os.path.join(folder, "elsewhere-" + kind)
        os.mkdir(target, 0o777)
        name = os.path.join(taken, "qn-%d" % uid)
        if kind == "folder":
            os.mkdir(name, 0o777)
        else:
            os.symlink(target, name)
        os.lchown(name, NOBODY, NOBODY)
        result = run(taken, "write")
        expect_line(result, "written error 0")
        item = temporary_path(result)
        mine = os.path.dirname(item)
        if not os.path.basename(mine).startswith("qn-%d-" % uid) or os.path.dirname(mine) != taken:
            raise AssertionError("%s: the item %s is not in a folder of its own" % (kind, item))
        if stat.S_IMODE(os.lstat(mine).st_mode) != 0o700:
            raise AssertionError("%s: %s is open to others" % (kind, mine))
        if os.listdir(target) or (kind == "folder" and os.listdir(name)):
            raise AssertionError("%s: something was written into another user's folder" % kind)
        if os.lstat(name).st_uid != NOBODY:
            raise AssertionError("%s: the other user's entry was changed" % kind)


def cases(args):
    runner = Runner(args.emulator)
    return [
        ("operations", lambda folder: operations(runner, args.apps, folder)),
        ("through_path", lambda folder: through_path(runner, args.apps, folder)),
        ("planted_links_victim", lambda folder: planted_links_victim(runner, args.apps, folder)),
        ("planted_links_root", lambda folder: planted_links_root(runner, args.apps, folder)),
        ("temporary_items", lambda folder: temporary_items(runner, args.apps, folder)),
    ]


if __name__ == "__main__":
    sys.exit(driver_main(cases))

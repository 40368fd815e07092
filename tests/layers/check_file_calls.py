#!/usr/bin/env python3
"""A name is looked up once, by the one owner of the planted-link rule
(its files are listed in OWNER_SOURCES below): every other file operation
acts on what the owner reached, through a descriptor or relative to the
folder reached. This check reads the built objects' undefined symbols (nm)
and reports every object outside the owner that calls a function which
takes a path and looks it up itself (open, stat, readlink, chmod, unlink,
rename, dlopen, bind, connect, the exec family, posix_spawn, system, popen,
tmpfile, GLib's and GDK's file and spawn functions ...). Calls relative to
a descriptor (openat, fstatat, unlinkat ...) act where the owner led and
are not counted, unless they are given AT_FDCWD, the working folder, which
makes them look the path up as open does: a function that calls one and
holds AT_FDCWD (-100) among its instructions is reported as
"openat64(AT_FDCWD)", and so is a source file outside the owner that names
AT_FDCWD at all (as "AT_FDCWD": a helper could hand it on).

The plug-in's objects are read too: libQNControlKit's own files, named
plugins/controlkit/<file>, and its copies of the support library's
sources, named as the runtime's (support/...).

An object may keep such calls when they truly cannot go through the owner
(a path under /proc, a bare library name that the dynamic loader searches,
an inet socket's bind and connect), each on a line of the allowance file
with its reason; an entry that no longer matches a call is reported too,
so the list only shrinks. A failure names each object, the functions in it
that make the calls (from its relocations, objdump -dr) and the calls.

    check_file_calls.py SRC_DIR ALLOWANCE_FILE [@FOLDER] OBJECT...
        (objects as the build makes them: .../<target>.dir/<path>.o, the
         path relative to the folder of the target's CMakeLists.txt, "__"
         for ".."; @FOLDER names that folder, relative to SRC_DIR's parent,
         for the objects after it, "src" until one is given; NM and
         OBJDUMP name the programs, default nm, objdump)

The allowance file has one entry a line, "PATH: CALL[, CALL...]: reason",
PATH a source file under src/ (or plugins/... for the plug-in's own).
"""
import collections
import os
import re
import subprocess
import sys

# The C library's path-taking calls, by every name a 32-bit build with
# 64-bit offsets and times links them (and the checked forms of
# _FORTIFY_SOURCE).
C_LIBRARY = """
open open64 __open_2 __open64_2 creat creat64 fopen fopen64 freopen freopen64
stat stat64 lstat lstat64 __xstat __xstat64 __lxstat __lxstat64 __stat64_time64
__lstat64_time64 statfs statfs64 statvfs statvfs64
readlink __readlink_chk realpath __realpath_chk canonicalize_file_name
chmod lchmod chown lchown access euidaccess eaccess
unlink remove rmdir rename mkdir mkfifo mknod __xmknod symlink link
truncate truncate64 utime __utime64 utimes __utimes64 lutimes __lutimes64
opendir scandir scandir64 ftw ftw64 nftw nftw64 chdir chroot pathconf
mkstemp mkstemp64 mkostemp mkostemp64 mkstemps mkstemps64 mkdtemp tmpnam tempnam
setxattr lsetxattr getxattr lgetxattr listxattr llistxattr removexattr lremovexattr
inotify_add_watch dlopen dlmopen bind connect
execl execle execlp execv execve execvp execvpe posix_spawn posix_spawnp system popen
tmpfile tmpfile64 mktemp glob glob64 __glob64_time64 wordexp fts_open fts64_open
__fts64_open_time64 setmntent
""".split()
# Calls that look a name up relative to a descriptor, or relative to the
# working folder when given AT_FDCWD.
AT_CALLS = set("""
openat openat64 __openat_2 __openat64_2 fstatat fstatat64 __fxstatat __fxstatat64
__fstatat64_time64 statx readlinkat __readlinkat_chk unlinkat renameat renameat2 mkdirat
mkfifoat mknodat __xmknodat linkat symlinkat fchmodat fchownat faccessat utimensat
__utimensat64 futimesat __futimesat64 execveat name_to_handle_at fanotify_mark
""".split())
AT_FDCWD_IMMEDIATE = re.compile(r"\$0x(?:ffffffff)?ffffff9c\b")
# GLib, GIO, GDK, GTK, Cairo and libsndfile calls that open or look up a
# path (or a program on the search path) themselves.
LIBRARIES = """
g_fopen g_freopen g_open g_creat g_stat g_lstat g_unlink g_remove g_rename g_mkdir
g_mkdir_with_parents g_rmdir g_chmod g_access g_chdir g_utime g_mkdtemp g_mkdtemp_full
g_mkstemp g_mkstemp_full g_dir_open g_key_file_load_from_file g_mapped_file_new
g_io_channel_new_file gdk_pixbuf_new_from_file gdk_pixbuf_new_from_file_at_size
gdk_pixbuf_new_from_file_at_scale gdk_pixbuf_save gdk_pixbuf_savev gdk_pixbuf_get_file_info
gdk_pixbuf_animation_new_from_file gtk_image_new_from_file gtk_image_set_from_file
gtk_window_set_icon_from_file gtk_window_set_default_icon_from_file
cairo_image_surface_create_from_png cairo_surface_write_to_png cairo_pdf_surface_create
cairo_ps_surface_create cairo_svg_surface_create sf_open g_find_program_in_path
""".split()
# Every g_file_ call takes a path or a GFile made from one, but these; every
# g_spawn_ call starts a program it looks up by name or path.
PATH_PREFIXES = ("g_file_", "g_spawn_")
HARMLESS = {"g_file_error_quark", "g_file_error_from_errno", "g_spawn_error_quark",
            "g_spawn_exit_error_quark", "g_spawn_check_exit_status",
            "g_spawn_check_wait_status"}
PATH_CALLS = set(C_LIBRARY) | set(LIBRARIES)

# The owner of the planted-link rule, by its files: the rule's lookups,
# its opens and its walks of trees. A file joins the owner only here.
OWNER_SOURCES = {
    "support/streams/PlantedLinks.cpp",
    "support/streams/PlantedLinkOpens.cpp",
    "support/streams/FolderTrees.cpp",
}
TARGET_DIR = re.compile(r"^[\w.+-]+\.dir$")
ALLOWANCE = re.compile(r"^([\w./+-]+)\s*:\s*([\w(), ]+?)\s*:\s*(\S.*)$")
AT_FDCWD_NAME = re.compile(r"\bAT_FDCWD\b")


def is_path_call(symbol):
    name = symbol.split("@", 1)[0]
    if name in PATH_CALLS:
        return True
    return name.startswith(PATH_PREFIXES) and name not in HARMLESS


def source_of(path, folder="src"):
    """The source file an object was built from: under src/ as a path
    below it ("net/core/SocketLibrary.cpp"), else from the repository
    ("plugins/controlkit/PluginMain.cpp"); folder is that of the target's
    CMakeLists.txt, relative to the repository. None for a path that is no
    target's object."""
    parts = os.path.normpath(path).split(os.sep)
    for n in range(len(parts) - 2, -1, -1):
        if TARGET_DIR.match(parts[n]):
            rest = [".." if part == "__" else part for part in parts[n + 1:]]
            source = os.path.normpath(os.path.join(folder, *rest)).replace(os.sep, "/")
            if source.endswith(".o"):
                source = source[:-2]
            if source.startswith("../"):
                return None
            return source[4:] if source.startswith("src/") else source
    return None


def source_file(src_dir, source):
    """The file of a source name on disk."""
    if source.startswith("plugins/"):
        return os.path.join(src_dir, os.pardir, source)
    return os.path.join(src_dir, source)


def names_cwd(src_dir, source):
    """Whether the source names AT_FDCWD outside its comments."""
    try:
        with open(source_file(src_dir, source), errors="replace") as f:
            text = f.read()
    except OSError:
        return False
    text = re.sub(r"/\*.*?\*/|//[^\n]*", " ", text, flags=re.S)
    return bool(AT_FDCWD_NAME.search(text))


def undefined_symbols(objects, nm):
    """{object: {undefined symbol}} by nm."""
    found = {}
    for start in range(0, len(objects), 200):
        batch = objects[start:start + 200]
        out = subprocess.run([nm, "-A", "-P", "-u"] + batch, check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            name_part, _, rest = line.rpartition(": ")
            fields = rest.split()
            if name_part and fields:
                found.setdefault(name_part, set()).add(fields[0])
        for name in batch:
            found.setdefault(name, set())
    return found


def functions_of(path, objdump="objdump"):
    """[(function, [relocated symbol], [operand text])] of the object, from
    objdump -dr."""
    try:
        out = subprocess.run([objdump, "-dr", "-C", "--no-show-raw-insn", path], check=True,
                             capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return []
    functions = []
    for line in out.splitlines():
        start = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if start:
            # The name without its parameters, templates' and clones' marks.
            name = re.sub(r"\[abi:\w+\]|\(anonymous namespace\)::", "",
                          start.group(1)).split("(", 1)[0]
            functions.append((name, [], []))
            continue
        if not functions:
            continue
        reloc = re.match(r"^\s+[0-9a-f]+: R_\w+\s+(\S+)", line)
        if reloc:
            functions[-1][1].append(re.split(r"[@+-]", reloc.group(1), 1)[0])  # no version, no addend
        else:
            functions[-1][2].append(line)
    return functions


def cwd_calls(path, objdump="objdump"):
    """{"<call>(AT_FDCWD)": [function]}: the *at calls of the object's
    functions that hold AT_FDCWD among their instructions."""
    found = collections.defaultdict(list)
    for function, symbols, lines in functions_of(path, objdump):
        at_calls = sorted(set(symbols) & AT_CALLS)
        if at_calls and any(AT_FDCWD_IMMEDIATE.search(line) for line in lines):
            for call in at_calls:
                found["%s(AT_FDCWD)" % call].append(function)
    return found


def path_calls(objects, src_dir, nm="nm", objdump="objdump"):
    """{source: {call}} for every object outside the owner, and {source:
    [object]}. objects is [(object, source)]."""
    sources = {path: source for path, source in objects if source}
    calls = collections.defaultdict(set)
    for path, symbols in undefined_symbols(sorted(sources), nm).items():
        source = sources[path]
        if source in OWNER_SOURCES:
            continue
        names = {symbol.split("@", 1)[0] for symbol in symbols}
        calls[source].update(name for name in names if is_path_call(name))
        if names & AT_CALLS:
            calls[source].update(cwd_calls(path, objdump))
    for source in set(sources.values()) - OWNER_SOURCES:
        if names_cwd(src_dir, source):
            calls[source].add("AT_FDCWD")
    objects_of = collections.defaultdict(list)
    for path, source in sources.items():
        objects_of[source].append(path)
    return calls, objects_of


def callers(path, calls, objdump="objdump"):
    """{call: [function]}: the functions of the object whose relocations
    name each call (and, for a call with AT_FDCWD, that hold it)."""
    found = collections.defaultdict(list)
    for function, symbols, _ in functions_of(path, objdump):
        for name in symbols:
            if name in calls and function not in found[name]:
                found[name].append(function)
    for call, functions in cwd_calls(path, objdump).items():
        if call in calls:
            found[call].extend(f for f in functions if f not in found[call])
    if "AT_FDCWD" in calls:
        found["AT_FDCWD"].append("its source")
    return found


def read_allowances(path):
    """{(source, call): reason}; a line without a reason is an error."""
    allowed = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            match = ALLOWANCE.match(line)
            if not match:
                raise ValueError("%s:%d: expected 'PATH: CALL[, CALL...]: reason'" % (path, number))
            for call in match.group(2).split(","):
                allowed[(match.group(1), call.strip())] = match.group(3)
    return allowed


def check(objects, src_dir, allowed, nm="nm", objdump="objdump"):
    """The lines of the report; objects is [(object, source)]."""
    calls, objects_of = path_calls(objects, src_dir, nm, objdump)
    lines = []
    for source in sorted(calls):
        left = sorted(call for call in calls[source] if (source, call) not in allowed)
        if not left:
            continue
        lines.append("%s calls what looks a path up itself (go through "
                     "support/streams/PlantedLinks.h):" % source)
        where = collections.defaultdict(list)
        for path in objects_of.get(source, []):
            for call, functions in callers(path, set(left), objdump).items():
                where[call].extend(f for f in functions if f not in where[call])
        for call in left:
            functions = where.get(call) or ["?"]
            lines.append("    %s, in %s" % (call, "; ".join(functions)))
    for source, call in sorted(set(allowed) - {(s, c) for s in calls for c in calls[s]}):
        lines.append("%s: %s: allowed but no longer called; remove the entry" % (source, call))
    return lines


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    try:
        allowed = read_allowances(sys.argv[2])
    except ValueError as error:
        sys.exit(str(error))
    # CMake hands each library's objects as one ';'-separated argument;
    # "@FOLDER" says where the sources of the objects after it are.
    objects, folder = [], "src"
    for arg in sys.argv[3:]:
        if arg.startswith("@"):
            folder = arg[1:]
            continue
        objects += [(path, source_of(path, folder)) for path in arg.split(";") if path]
    if not any(source for _, source in objects):
        sys.exit("no object file of a target among the arguments")
    lines = check(objects, sys.argv[1], allowed, os.environ.get("NM", "nm"),
                  os.environ.get("OBJDUMP", "objdump"))
    for line in lines:
        print(line)
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main())

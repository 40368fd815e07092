#!/usr/bin/env python3
"""A name is looked up once, by the one owner of the planted-link rule
(src/support/streams/PlantedLinks.cpp and the files that include its
internal header, support/streams/PlantedLinksInternal.h): every other file
operation acts on what the owner reached, through a descriptor or relative
to the folder reached. This check reads the built objects' undefined
symbols (nm) and reports every object outside the owner that calls a
function which takes a path and looks it up itself (open, stat, readlink,
chmod, unlink, rename, dlopen, bind, connect, GLib's and GDK's file
functions ...). Calls relative to a descriptor (openat, fstatat,
unlinkat ...) are not counted: they act where the owner led.

An object may keep such calls when they truly cannot go through the owner
(a path under /proc, a bare library name that the dynamic loader searches,
an inet socket's bind and connect), each on a line of the allowance file
with its reason; an entry that no longer matches a call is reported too,
so the list only shrinks. A failure names each object, the functions in it
that make the calls (from its relocations, objdump -dr) and the calls.

    check_file_calls.py SRC_DIR ALLOWANCE_FILE OBJECT...
        (objects as the build makes them: .../qn_<layer>.dir/<path under
         src>.o; NM and OBJDUMP name the programs, default nm, objdump)

The allowance file has one entry a line, "PATH: CALL[, CALL...]: reason",
PATH a source file under src/.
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
""".split()
# GLib, GIO, GDK, GTK, Cairo and libsndfile calls that open or look up a
# path themselves.
LIBRARIES = """
g_fopen g_freopen g_open g_creat g_stat g_lstat g_unlink g_remove g_rename g_mkdir
g_mkdir_with_parents g_rmdir g_chmod g_access g_chdir g_utime g_mkdtemp g_mkdtemp_full
g_mkstemp g_mkstemp_full g_dir_open g_key_file_load_from_file g_mapped_file_new
g_io_channel_new_file gdk_pixbuf_new_from_file gdk_pixbuf_new_from_file_at_size
gdk_pixbuf_new_from_file_at_scale gdk_pixbuf_save gdk_pixbuf_savev gdk_pixbuf_get_file_info
gdk_pixbuf_animation_new_from_file gtk_image_new_from_file gtk_image_set_from_file
gtk_window_set_icon_from_file gtk_window_set_default_icon_from_file
cairo_image_surface_create_from_png cairo_surface_write_to_png cairo_pdf_surface_create
cairo_ps_surface_create cairo_svg_surface_create sf_open
""".split()
# Every g_file_ call takes a path or a GFile made from one, but these.
G_FILE_PREFIX = "g_file_"
G_FILE_HARMLESS = {"g_file_error_quark", "g_file_error_from_errno"}
PATH_CALLS = set(C_LIBRARY) | set(LIBRARIES)

OWNER_SOURCE = "support/streams/PlantedLinks.cpp"
OWNER_INTERNAL = "support/streams/PlantedLinksInternal.h"
LIBRARY_DIR = re.compile(r"^qn_(\w+)\.dir$")
ALLOWANCE = re.compile(r"^([\w./+-]+)\s*:\s*([\w, ]+?)\s*:\s*(\S.*)$")


def is_path_call(symbol):
    name = symbol.split("@", 1)[0]
    if name in PATH_CALLS:
        return True
    return name.startswith(G_FILE_PREFIX) and name not in G_FILE_HARMLESS


def source_of(path):
    """The source file under src/ an object was built from ("net/core/
    SocketLibrary.cpp"), or None for an object of no layer library."""
    parts = os.path.normpath(path).split(os.sep)
    for n, part in enumerate(parts):
        match = LIBRARY_DIR.match(part)
        if match and n + 1 < len(parts):
            rest = "/".join(parts[n + 1:])
            return rest[:-2] if rest.endswith(".o") else rest
    return None


def owner_sources(src_dir, sources):
    """The owner's files among the sources: PlantedLinks.cpp and those that
    include its internal header."""
    owned = set()
    for source in sources:
        if source == OWNER_SOURCE:
            owned.add(source)
            continue
        try:
            with open(os.path.join(src_dir, source), errors="replace") as f:
                if '#include "%s"' % OWNER_INTERNAL in f.read():
                    owned.add(source)
        except OSError:
            pass
    return owned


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


def path_calls(objects, src_dir, nm="nm"):
    """{source: {call}} for every object outside the owner."""
    sources = {path: source_of(path) for path in objects}
    sources = {path: source for path, source in sources.items() if source}
    owned = owner_sources(src_dir, set(sources.values()))
    calls = collections.defaultdict(set)
    for path, symbols in undefined_symbols(sorted(sources), nm).items():
        source = sources[path]
        if source in owned:
            continue
        for symbol in symbols:
            if is_path_call(symbol):
                calls[source].add(symbol.split("@", 1)[0])
    return calls, {source: path for path, source in sources.items()}


def callers(path, calls, objdump="objdump"):
    """{call: [function]}: the functions of the object whose relocations
    name each call."""
    try:
        out = subprocess.run([objdump, "-dr", "-C", "--no-show-raw-insn", path], check=True,
                             capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    function = "?"
    found = collections.defaultdict(list)
    for line in out.splitlines():
        start = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if start:
            # The name without its parameters, templates' and clones' marks.
            function = re.sub(r"\[abi:\w+\]|\(anonymous namespace\)::", "",
                              start.group(1)).split("(", 1)[0]
            continue
        reloc = re.match(r"^\s+[0-9a-f]+: R_\w+\s+(\S+)", line)
        if reloc:
            name = re.split(r"[@+-]", reloc.group(1), 1)[0]  # no version, no addend
            if name in calls and function not in found[name]:
                found[name].append(function)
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
    calls, objects_of = path_calls(objects, src_dir, nm)
    lines = []
    for source in sorted(calls):
        left = sorted(call for call in calls[source] if (source, call) not in allowed)
        if not left:
            continue
        lines.append("%s calls what looks a path up itself (go through "
                     "support/streams/PlantedLinks.h):" % source)
        where = callers(objects_of[source], set(left), objdump)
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
    # CMake hands each library's objects as one ';'-separated argument.
    objects = [path for arg in sys.argv[3:] for path in arg.split(";") if path]
    if not any(source_of(path) for path in objects):
        sys.exit("no object file of a layer among the arguments")
    lines = check(objects, sys.argv[1], allowed, os.environ.get("NM", "nm"),
                  os.environ.get("OBJDUMP", "objdump"))
    for line in lines:
        print(line)
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end test of soft declares: an application loads cos from
libm.so.6 by name and calls it, asks IsFunctionAvailable about a missing
function and a missing library (False, and the program goes on), and loads
one function name from two fixture libraries found through a linker script
("GROUP ( ... )") and through symbolic links in its working directory.

    test_soft_declares.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                          --fixture-a LIB --fixture-b LIB [CASE...]
"""
import os
import shutil
import sys

from e2e import Runner, driver_main, driver_parser, expect_end

EXPECTED = (
    "cos(0) = 1\n"
    "cos available: 1\n"
    "missing function: 0\n"
    "missing function again: 0\n"
    "missing library: 0\n"
    "missing library again: 0\n"
    "linker script: 42\n"
    "symbolic link: 7\n"
    "chain of links: 7\n"
    "link cycle: not found\n"
    "script without ): not found\n"
    "done\n"
)


def lay_out_libraries(folder, fixture_a, fixture_b):
    os.makedirs(os.path.join(folder, "a"))
    os.makedirs(os.path.join(folder, "b"))
    library_a = os.path.join(folder, "a", "libqnfixture_a.so.1")
    shutil.copy(fixture_a, library_a)
    shutil.copy(fixture_b, os.path.join(folder, "b", "libqnfixture_b.so.1"))
    # A development-library style script: the "(" field and the missing
    # static archive after the library must do no harm.
    with open(os.path.join(folder, "libqnsoftgroup.so"), "w") as script:
        script.write("/* GNU ld script */\nOUTPUT_FORMAT(elf32-i386)\n"
                     "GROUP ( %s /nonexistent/libqnfixture.a )\n" % library_a)
    with open(os.path.join(folder, "libqnsoftbroken.so"), "w") as script:
        script.write("GROUP ( %s\n" % library_a)
    # A relative target is taken against the link's own folder.
    os.symlink("b/libqnfixture_b.so.1", os.path.join(folder, "libqnsoftlink.so"))
    os.symlink("libqnsoftlink.so", os.path.join(folder, "libqnsoftchain.so"))
    os.symlink("libqnsoftloop.so", os.path.join(folder, "libqnsoftloop.so"))


def soft_declares(runner, args, folder):
    lay_out_libraries(folder, args.fixture_a, args.fixture_b)
    result = runner.run(os.path.join(args.apps, "soft_declares"), cwd=folder)
    expect_end(result, 0, stderr_absent=["Failed Assertion", "Runtime Error"],
               exact_stdout=EXPECTED)


if __name__ == "__main__":
    parser = driver_parser()
    parser.add_argument("--fixture-a", required=True)
    parser.add_argument("--fixture-b", required=True)
    sys.exit(driver_main(
        lambda args: [("soft_declares", lambda folder: soft_declares(Runner(args.emulator), args,
                                                                     folder))], parser))

#!/usr/bin/env python3
"""End-to-end test of the file dialogs (tests/apps/file_dialogs/file_dialogs.c): the
application shows a dialog on a virtual display with a window manager; the
driver waits for it, saves a screenshot, answers it with the keyboard (a
typed path and Return, or Escape) and checks what the application printed.

    test_file_dialogs.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                         [--screenshots FOLDER] [CASE...]
"""
import os
import shutil
import subprocess
import sys

from e2e import (Result, Runner, VirtualDisplay, driver_main, expect_end, screenshot,
                 stop_if_running, wait_until, write_file, xdotool)

ABSTRACT = ("It looks like you're trying to use the abstract FolderItemDialog class instead of a "
            "concrete class")


class Setup:
    """The application (file_dialogs unless named) in folder/app, documents
    in folder/docs, and an empty working directory folder/elsewhere."""

    def __init__(self, args, folder, app="file_dialogs"):
        self.args = args
        self.folder = os.path.realpath(folder)
        self.app_folder = os.path.join(self.folder, "app")
        self.docs = os.path.join(self.folder, "docs")
        self.elsewhere = os.path.join(self.folder, "elsewhere")
        for path in (self.app_folder, self.docs, self.elsewhere):
            os.mkdir(path)
        self.app = os.path.join(self.app_folder, app)
        shutil.copy(os.path.join(args.apps, app), self.app)
        os.chmod(self.app, 0o755)
        for name in ("notes.txt", "draft.text", "photo.png", "other.dat"):
            write_file(os.path.join(self.docs, name), b"contents\n", 0o644)

    def run(self, mode, answer, shot=None, timeout=120, env=None):
        """Runs the application in mode (with env added to its environment);
        answer(display, window) answers the first window it shows. Answers
        the run's Result."""
        out_path = os.path.join(self.folder, "out")
        err_path = os.path.join(self.folder, "err")
        env = dict({"QN_DIALOG": mode, "QN_DIALOG_FOLDER": self.docs}, **(env or {}))
        with VirtualDisplay(window_manager=True) as display, open(out_path, "wb") as out, \
                open(err_path, "wb") as err:
            process = Runner(self.args.emulator).start(self.app, self.elsewhere, env=env,
                                                       display=display, stdout=out, stderr=err)
            try:
                window = None

                def shown():
                    nonlocal window
                    found = xdotool(display, "search", "--onlyvisible", "--pid",
                                    process.pid).stdout.split()
                    window = found[-1] if found else None
                    return window is not None or process.poll() is not None
                if not wait_until(shown, timeout=90) or window is None:
                    raise AssertionError("no dialog appeared")
                if shot:
                    screenshot(display, self.args.screenshots, shot)
                xdotool(display, "windowactivate", "--sync", window)
                xdotool(display, "windowfocus", "--sync", window)
                answer(display, window)
                process.wait(timeout=timeout)
            finally:
                stop_if_running(process)
        return Result(subprocess.CompletedProcess(process.args, process.returncode,
                                                  open(out_path, "rb").read(),
                                                  open(err_path, "rb").read()))


def typed(path):
    """Types the path into the dialog's location field and presses Return.
    The field is opened with Control-L and emptied first: it may show the
    name of the file selected in the list. The dialog reads the keys in the
    order they come: each takes effect before the next."""
    def answer(display, window):
        xdotool(display, "key", "ctrl+l", "ctrl+a")
        xdotool(display, "type", "--delay", "60", path)
        xdotool(display, "key", "Return")
    return answer


def key(name):
    def answer(display, window):
        xdotool(display, "key", name)
    return answer


def expect_stdout(result, expected):
    expect_end(result, 0, stderr_absent=["Runtime Error", "Failure Condition"],
               exact_stdout=expected)


def open_dialog_typed(args, folder):
    # The filter of two file types, the initial directory, a typed path;
    # the working directory stays the initial directory afterwards.
    s = Setup(args, folder)
    chosen = os.path.join(s.docs, "notes.txt")
    result = s.run("open", typed(chosen), shot="file_dialogs_open")
    expect_stdout(result, "Left -1 Top -1\nResult holds it 1\nchosen [%s]\ncwd [%s]\n" %
                  (chosen, s.docs))


def open_dialog_escape(args, folder):
    s = Setup(args, folder)
    result = s.run("open", key("Escape"))
    expect_stdout(result, "Left -1 Top -1\nResult holds it 1\nchosen nil\ncwd [%s]\n" % s.docs)


def save_suggested_name(args, folder):
    # The suggested name stands in the name field; the dialog opens in the
    # working directory.
    s = Setup(args, folder)
    result = s.run("save", key("Return"), shot="file_dialogs_save")
    expect_stdout(result, "saved as [%s]\n" % os.path.join(s.elsewhere, "draft.txt"))


def select_folder(args, folder):
    s = Setup(args, folder)
    result = s.run("folder", typed(s.docs + "/"), shot="file_dialogs_folder")
    expect_stdout(result, "folder [%s/]\n" % s.docs)


def get_open_without_filter(args, folder):
    s = Setup(args, folder)
    chosen = os.path.join(s.docs, "other.dat")
    result = s.run("getopen", typed(chosen))
    expect_stdout(result, "opened [%s]\n" % chosen)


def abstract_class(args, folder):
    # The failure report's dialog is answered with OK (continue), by its
    # mnemonic: Cancel, which would quit, has the focus.
    s = Setup(args, folder)
    result = s.run("abstract", key("alt+o"), shot="file_dialogs_abstract")
    expect_end(result, 0, stderr=[ABSTRACT, "-1 != mType"], exact_stdout="abstract nil 1\n")


if __name__ == "__main__":
    sys.exit(driver_main(lambda args: [
        ("open_dialog_typed", lambda folder: open_dialog_typed(args, folder)),
        ("open_dialog_escape", lambda folder: open_dialog_escape(args, folder)),
        ("save_suggested_name", lambda folder: save_suggested_name(args, folder)),
        ("select_folder", lambda folder: select_folder(args, folder)),
        ("get_open_without_filter", lambda folder: get_open_without_filter(args, folder)),
        ("abstract_class", lambda folder: abstract_class(args, folder)),
    ]))

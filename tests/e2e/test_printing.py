#!/usr/bin/env python3
"""End-to-end tests of printing through the stand-in print library
(tests/printlib), found through LD_LIBRARY_PATH as an installed library
would be: the "printing" application asks for OpenPrinterDialog and the
driver answers the dialog with the keyboard.

    test_printing.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                     --printlib FOLDER [CASE...]
"""
import os
import subprocess
import sys
import time

from e2e import (Runner, VirtualDisplay, driver_main, driver_parser, expect_end, press_key_in,
                 read_file, screenshot, visible_windows, wait_until)


def dialog_cancelled(args, folder):
    """Cancel (-6) gives nil and starts no job."""
    out_path = os.path.join(folder, "out")
    env = {"LD_LIBRARY_PATH": args.printlib, "QN_PRINT_TEST_FOLDER": folder,
           "PRINTING_DIALOG": "1"}
    with VirtualDisplay() as display, open(out_path, "wb") as out:
        process = Runner(args.emulator).start(os.path.join(args.apps, "printing"), folder,
                                              env=env, display=display, stdout=out)
        try:
            windows = []
            assert wait_until(lambda: windows.extend(visible_windows(display, "Print Dialog"))
                              or windows, timeout=60), "no print dialog"
            time.sleep(0.5)
            screenshot(display, args.screenshots, "print_dialog")
            press_key_in(display, windows[0], "alt+c")
            process.wait(timeout=60)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    output = read_file(out_path).decode()
    assert process.returncode == 0, "exit status %s" % process.returncode
    assert output == "OpenPrinterDialog: nil\n", output
    calls = read_file(os.path.join(folder, "calls.txt")).decode()
    assert "dialog_new Print Dialog 3\n" in calls, calls
    assert "beginpage" not in calls, calls


if __name__ == "__main__":
    parser = driver_parser()
    parser.add_argument("--printlib", required=True)
    sys.exit(driver_main(lambda args: [("dialog_cancelled",
                                        lambda folder: dialog_cancelled(args, folder))], parser))

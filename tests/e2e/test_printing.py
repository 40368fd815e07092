#!/usr/bin/env python3
"""End-to-end tests of printing through the stand-in print library
(tests/printlib), found through LD_LIBRARY_PATH as an installed library
would be: the "printing" application asks for OpenPrinterDialog and the
driver answers the dialog with the keyboard; it prints a two-page job whose
pages the driver renders with pdftoppm.

    test_printing.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                     --printlib FOLDER [CASE...]
"""
import os
import re
import subprocess
import sys

from e2e import (Runner, VirtualDisplay, driver_main, driver_parser, expect_end, press_key_in,
                 read_file, screenshot, stop_if_running, visible_windows, wait_until)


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
            screenshot(display, args.screenshots, "print_dialog")
            press_key_in(display, windows[0], "alt+c")
            process.wait(timeout=60)
        finally:
            stop_if_running(process)
    output = read_file(out_path).decode()
    assert process.returncode == 0, "exit status %s" % process.returncode
    assert output == "OpenPrinterDialog: nil\n", output
    calls = read_file(os.path.join(folder, "calls.txt")).decode()
    assert "dialog_new Print Dialog 3\n" in calls, calls
    assert "beginpage" not in calls, calls


def ppm_pixels(path):
    """The width, height and RGB bytes of a binary PPM (P6, maximum 255)."""
    data = read_file(path)
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", fields[:4]
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][:width * height * 3]


def page_ink(pdf, number):
    """A page rendered at 72 dpi (one pixel a point): its colours, and the
    bounds (left, top, right, bottom) of the points that are not white."""
    base = pdf + "-%d" % number
    subprocess.run(["pdftoppm", "-r", "72", "-f", str(number), "-l", str(number),
                    "-singlefile", pdf, base], check=True)
    width, height, pixels = ppm_pixels(base + ".ppm")
    colours, xs, ys = set(), [], []
    for at in range(0, len(pixels), 3):
        colour = pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2]
        colours.add(colour)
        if colour != 0xFFFFFF:
            xs.append(at // 3 % width)
            ys.append(at // 3 // width)
    return colours, (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def near(bounds, expected):
    return bounds is not None and all(abs(a - b) <= 1 for a, b in zip(bounds, expected))


def two_pages(args, folder):
    """A job drawn by the application through its Graphics object: red on
    the first page, NextPage, blue on the second; each page shows what was
    drawn on it and nothing of the other (white elsewhere)."""
    env = {"LD_LIBRARY_PATH": args.printlib, "QN_PRINT_TEST_FOLDER": folder,
           "PRINTING_TWO_PAGES": "1"}
    with VirtualDisplay() as display:
        result = Runner(args.emulator).run(os.path.join(args.apps, "printing"), folder,
                                           env=env, display=display)
    expect_end(result, 0, exact_stdout="OpenPrinter: a job\njob ended\n")
    calls = read_file(os.path.join(folder, "calls.txt")).decode()
    assert calls.count("beginpage ") == 2, calls
    pdf = os.path.join(folder, "job1.pdf")
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True).stdout.decode()
    assert re.search(r"^Pages:\s+2$", info, re.M), info
    # The rendering blends the rectangles' edges with the white around
    # them: every colour of page 1 is a tint of red, of page 2 a tint of
    # blue, and the ink lies where the rectangle was drawn (the printable
    # area starts at the 36-point margins).
    colours, bounds = page_ink(pdf, 1)
    assert 0xFF0000 in colours, sorted(map(hex, colours))
    assert all(c >> 16 == 0xFF and c >> 8 & 0xFF == c & 0xFF for c in colours), \
        sorted(map(hex, colours))
    assert near(bounds, (36 + 10, 36 + 20, 36 + 110, 36 + 70)), bounds
    colours, bounds = page_ink(pdf, 2)
    assert 0x0000FF in colours, sorted(map(hex, colours))
    assert all(c & 0xFF == 0xFF and c >> 16 == c >> 8 & 0xFF for c in colours), \
        sorted(map(hex, colours))
    assert near(bounds, (36 + 200, 36 + 300, 36 + 260, 36 + 400)), bounds


if __name__ == "__main__":
    parser = driver_parser()
    parser.add_argument("--printlib", required=True)
    sys.exit(driver_main(lambda args: [
        ("dialog_cancelled", lambda folder: dialog_cancelled(args, folder)),
        ("two_pages", lambda folder: two_pages(args, folder)),
    ], parser))

#!/usr/bin/env python3
"""A control that ends itself from its own events, by every path: the
"ends_itself" application (tests/apps/ends_itself/ends_itself.c) shows one control of a
class, and the handler of one of its events closes the control, closes its
window or quits the application; the user raises the event with the real
pointer and keyboard (xdotool, under openbox). The same is done from
outside the control while it lives (a Timer, a Thread, another button's
Action, the window's Resizing and Resized, the first ones of the window
opening), and from the events the control raises while it is being made
(EVENT@made: its design values raise them, and its Open follows). Besides,
with the control holding the focus where it takes it, the application is
quit through its File > Quit item, chosen with the mouse and with the
keyboard.

Every run must end with status 0, no signal and nothing on standard error
(GTK's warnings about a widget used after it was destroyed come there), and
the event must have been raised. After a closed control the loop must go on
(a timer of the program says so); the window is then closed through the
window manager.

The table below is the matrix: for each class, the events a user raises
and how. One CTest entry runs one class's cases on one display:

    test_ends_itself.py ... --imagelink PATH --object PATH --plugin PATH
                        [--share K/N] --classes CLASS... [CASE...]

(--share K/N: every N-th case from the K-th on, so that a class of many
cases runs as N entries side by side.)

A case is CLASS.EVENT.ACTION (ACTION: control, window, quit) or
CLASS.quit-menu.mouse / CLASS.quit-menu.keys. An event the user raises in
more than one way is named EVENT@HOW for the other ways (a popup's Change:
its list's row taken by Return, @click by a click, @keys by Down in the
closed entry; Timer@list acts while the list is down; a list's
DragReorderRows@late and Change@late come from a drag and a click whose
press the program takes only once the button is up again); EVENT@made is
raised while the control is made.

The long list (ListboxScrolled: 20 rows, both scroll bars, its first column
sorted) and the text area with its scroll bars are there because their
panes own panes and widgets of their own, which must go with them.
"""
import os
import re
import subprocess
import sys
import time

from e2e import (Runner, Skipped, VirtualDisplay, driver_parser, link_image, read_file,
                 run_cases, scaled, screenshot, stop_if_running, visible_windows, wait_until,
                 write_file, xdotool)
import actions

TITLE = "Ends Itself"
PLUGIN_NAME = b"libQNControlKit.so"
ACTIONS = ("control", "window", "quit")
# How long a wait of a case may last (scaled by QN_TIMEOUT_SCALE): an event
# that never comes fails its case without holding up the others long.
WAIT_SECONDS = 20
# How long the program may take to end once it was told to (scaled too): on
# a loaded machine, and in the sanitizer build with its checks at exit, an
# end takes longer than an event; 20 s there failed cases that ended well.
END_SECONDS = 60
KIT = ("BevelButton", "DisclosureTriangle", "LittleArrows", "ImageWell", "Placard")
# Events from outside the control: they act on the control, whatever its class.
OUTSIDE = ("Timer", "Thread", "OtherAction", "OpenResized", "OpenResizing", "Resizing", "Resized")
# Where the other push button, "Closer", stands (for OtherAction).
CLOSER = (240, 20, 100, 26)

# The target's place in the window's content area (ends_itself.c makes it
# there): left, top, width, height.
OTHER = (20, 20, 200, 26)
PLACES = {
    "PushButton": (20, 60, 150, 30), "CheckBox": (20, 60, 150, 30),
    "RadioButton": (20, 60, 150, 30), "EditField": (20, 60, 200, 26),
    "TextArea": (20, 60, 200, 80), "PopupMenu": (20, 60, 150, 28),
    "ComboBox": (20, 60, 150, 28), "Listbox": (20, 60, 200, 120),
    "ListboxScrolled": (20, 60, 200, 120),
    "ScrollBar": (20, 60, 200, 16), "Slider": (20, 60, 200, 30), "Canvas": (20, 60, 200, 100),
    "TabPanel": (20, 60, 300, 150), "PagePanel": (20, 60, 300, 150),
    "BevelButton": (20, 60, 80, 40), "DisclosureTriangle": (20, 60, 16, 16),
    "LittleArrows": (20, 60, 13, 23), "ImageWell": (20, 60, 80, 40), "Placard": (20, 60, 80, 40),
}


class Run:
    """One running case: the program, its output and the user's hands on
    its window. Points are in the window's content area (below the menu
    bar) unless said otherwise."""

    def __init__(self, display, process, place):
        self.display, self.process, self.place = display, process, place
        self.out = actions.Output(process.stdout)
        self.read_to = 0
        self.origin = None
        self.pointer = None
        self.event = None
        self.window = None
        self.ready = None

    def line(self, pattern, anywhere=False):
        """Waits for a line matching the pattern after the last one found
        (anywhere: in the whole output, leaving the place as it is);
        answers the match."""
        deadline = time.time() + scaled(WAIT_SECONDS)
        out = self.out
        with out.changed:
            while True:
                text = out.data.decode("latin-1")
                start = 0 if anywhere else self.read_to
                for match in re.finditer(r"^(.*)\n", text[start:], re.M):
                    found = re.fullmatch(pattern, match.group(1))
                    if found:
                        if not anywhere:
                            self.read_to += match.end()
                        return found
                if out.ended or time.time() > deadline:
                    raise AssertionError("no line %r (%s); output:\n%s" % (
                        pattern, "the program ended" if out.ended else "waited", text))
                out.changed.wait(1)

    def xdo(self, *arguments):
        xdotool(self.display, *(list(arguments) + ["getdisplaygeometry"]))

    def root(self, x, y, content=True):
        left, top, dy = self.origin
        return left + x, top + y + (dy if content else 0)

    def move(self, x, y, content=True):
        # xdotool's --sync waits for the pointer to move: a move to where
        # it already is would wait for its time-out.
        point = self.root(x, y, content)
        if point != self.pointer:
            self.xdo("mousemove", "--sync", *point)
            self.pointer = point

    def hover(self, x, y):
        """Moves there as a hand does: two motions a pixel apart."""
        self.move(x, y)
        self.move(x + 1, y)

    def click(self, x=None, y=None, button=1, content=True):
        if x is not None:
            self.move(x, y, content)
        self.xdo("click", button)

    def key(self, *keys):
        self.xdo("key", *keys)

    def type(self, text):
        for character in text:
            xdotool(self.display, "type", "--", character)
            xdotool(self.display, "getdisplaygeometry")

    def drag(self, x1, y1, x2, y2):
        self.move(x1, y1)
        self.xdo("mousedown", 1)
        for step in range(1, 6):
            self.move(x1 + (x2 - x1) * step // 5, y1 + (y2 - y1) * step // 5)
        if self.event == "MouseDrag":
            # The button stays down until the drag is seen, as a hand holds
            # it: a program slow to take the motions (a sanitizer build on a
            # busy machine) finds the button up and no drag.
            self.line("ending MouseDrag", anywhere=True)
        self.xdo("mouseup", 1)

    # --- the target

    def centre(self):
        left, top, width, height = self.place
        return left + width // 2, top + height // 2

    def at(self, fx, fy):
        """A point of the target, as fractions of its width and height."""
        left, top, width, height = self.place
        return int(left + width * fx), int(top + height * fy)

    def click_other(self):
        self.click(OTHER[0] + 20, OTHER[1] + OTHER[3] // 2)


# --- how a user raises each event

def click_target(run):
    run.click(*run.centre())


def drag_target(run):
    x, y = run.centre()
    run.drag(x, y, x + 12, y + 4)


def enter(run):
    run.hover(*run.centre())


def move_inside(run):
    x, y = run.centre()
    run.hover(x, y)
    run.hover(x + 4, y + 2)


def leave(run):
    # Out only once the program saw the pointer come in: a program slower
    # than the hand (the emulator on a busy machine) would otherwise find
    # the pointer already gone when it reads the first motion.
    run.hover(*run.centre())
    run.line("entered")
    run.hover(380, 280)


def right_click(run):
    run.click(*run.centre(), button=3)


def tab_in(run):
    run.click_other()
    run.key("Tab")


def focus_by_click(run):
    run.click(*run.centre())


def tab_out(focus):
    """Gives the target the focus (by focus), then the other field."""
    def steps(run):
        focus(run)
        run.line("got focus")
        run.click_other()
    return steps


def keys_after(focus, *keys, text=None):
    def steps(run):
        focus(run)
        run.line("got focus")
        if keys:
            run.key(*keys)
        if text:
            run.type(text)
    return steps


def open_file_menu(focus):
    def steps(run):
        focus(run)
        run.line("got focus")
        run.click(*run.title, content=False)
    return steps


def click_at(fx, fy, button=1):
    return lambda run: run.click(*run.at(fx, fy), button=button)


def double_click_at(fx, fy):
    def steps(run):
        run.move(*run.at(fx, fy))
        run.xdo("click", "--repeat", 2, "--delay", 80, 1)
    return steps


def sequence(*steps):
    def run_all(run):
        for step in steps:
            step(run)
    return run_all


def open_list(run):
    """Opens the drop-down list with the control's arrow (its right end);
    answers the middle of its second row once it is down."""
    left, top, width, height = run.place
    run.click(left + width - 10, top + height // 2)
    return tuple(int(v) for v in run.line(r"list down (-?\d+) (-?\d+)").groups())


def list_down(run):
    """The list down (a timer of the program acts then)."""
    open_list(run)


def list_keys(run):
    """The list down, the next row highlighted and taken by Return."""
    open_list(run)
    run.key("Down")
    run.key("Return")


def list_click(run):
    """The list down, its second row clicked."""
    run.click(*open_list(run), content=False)


def popup_keys(run):
    """The closed popup's entry focused by a click; Down chooses the next row."""
    run.click(*run.centre())
    run.line("got focus")
    run.key("Down")


def combo_keys(run):
    """The combo box's entry focused by a click; Down chooses the next row."""
    run.click(*run.at(0.3, 0.5))
    run.line("got focus")
    run.key("Down")


def nothing(run):
    """The event comes without the user (a timer, a thread, the making)."""


def click_closer(run):
    run.click(CLOSER[0] + CLOSER[2] // 2, CLOSER[1] + CLOSER[3] // 2)


def resize_window(run):
    """Makes the window larger, as a user does with its frame, while it is
    there: the window manager may have sized it first, raising the event
    that closed it."""
    for window in visible_windows(run.display, "^%s$" % TITLE):
        xdotool(run.display, "windowsize", window, 460, 400)


def in_editor(*keys, text=None, then=None):
    """Once cell 0, 0 is being edited: the keys or the text, then more."""
    def steps(run):
        run.line("editing")
        if keys:
            run.key(*keys)
        if text:
            run.type(text)
        if then:
            then(run)
    return steps


def drag_rows(run):
    """Takes the first row and lets it go in the lower half of the third,
    moving as a quick hand does: the button goes up at once, whether or not
    the program has taken the press yet. One that takes it late (the
    emulator on a busy machine; with @late, a MouseDown that keeps it busy
    until the button is up) must still see the drag that its queued
    motions and release show, and drop the row where the button went up:
    after the third row, at position 2 among the others, under no parent."""
    x, y = run.at(*LIST_ROW[0])
    run.move(x, y)
    run.xdo("mousedown", 1)
    for step in range(1, 9):
        run.move(x + step, y + (2 * 20 + 6) * step // 8)
    run.xdo("mouseup", 1)
    if run.event.startswith("DragReorderRows"):
        # The event first (one that never came is played once more, as
        # the others), then where the program said the rows go, before.
        run.line("ending %s" % run.event, anywhere=True)
        dropped = run.line(r"reorder (-?\d+) (-?\d+)", anywhere=True).groups()
        if dropped != ("2", "-1"):
            raise AssertionError("the row went to position %s under row %s, not 2 under -1"
                                 % dropped)


def late_click(run):
    """Clicks the second row of a list whose rows can be reordered, and the
    program takes the press once the button is up again (@late): the
    release queued behind the press makes it a click (Change), no drag."""
    run.click(*run.at(*LIST_ROW[1]))
    run.line("ending %s" % run.event, anywhere=True)
    if re.search(r"^reorder ", run.out.data.decode("latin-1"), re.M):
        raise AssertionError("the click taken late dragged its row")


# Rows of the list (its heading first; rows of 20 below it).
LIST_HEADER = (0.25, 0.08)
LIST_ROW = [(0.25, (24 + 10 + 20 * row) / 120) for row in range(3)]
# The folder's triangle in the first row of a hierarchical list.
LIST_TRIANGLE = (7 / 200, (24 + 10) / 120)

COMMON = {
    "MouseEnter": enter,
    "MouseMove": move_inside,
    "MouseExit": leave,
    "ConstructContextualMenu": right_click,
}
BUTTON = dict(COMMON, Action=click_target, MouseDown=click_target, MouseUp=click_target,
              GotFocus=tab_in, LostFocus=tab_out(tab_in))
FIELD = dict(COMMON, KeyDown=keys_after(tab_in, text="x"), TextChange=keys_after(tab_in, text="x"),
             SelChange=keys_after(focus_by_click, "Home"), GotFocus=tab_in,
             LostFocus=tab_out(tab_in), MouseDown=click_target, MouseUp=click_target,
             EnableMenuItems=open_file_menu(tab_in),
             ValidationError=keys_after(tab_in, "End", text="a"))
SCROLLER = dict(COMMON, ValueChanged=click_at(0.85, 0.5), MouseDown=click_target,
                MouseUp=click_target, MouseDrag=drag_target)

# The matrix: class -> event -> how the user raises it.
EVENTS = {
    "PushButton": BUTTON,
    "CheckBox": dict(BUTTON, **{"Action@made": nothing}),
    "RadioButton": dict(BUTTON, GotFocus=focus_by_click, LostFocus=tab_out(focus_by_click),
                        **{"Deselected@made": nothing}),
    "EditField": dict(FIELD, **{"TextChange@made": nothing}),
    "TextArea": dict(FIELD, **{"TextChange@made": nothing}),
    "PopupMenu": dict(COMMON, Change=list_keys, MouseDown=click_target, MouseUp=click_target,
                      GotFocus=tab_in, LostFocus=tab_out(tab_in),
                      **{"Change@click": list_click, "Change@keys": popup_keys,
                         "Change@made": nothing, "Timer@list": list_down}),
    "ComboBox": dict(COMMON, Change=list_keys, TextChanged=keys_after(tab_in, text="x"),
                     MouseDown=click_target, GotFocus=tab_in, LostFocus=tab_out(tab_in),
                     **{"Change@click": list_click, "Change@keys": combo_keys,
                         "Change@made": nothing, "Timer@list": list_down}),
    "Listbox": dict(COMMON, Change=click_at(*LIST_ROW[1]), CellClick=click_at(*LIST_ROW[1]),
                    DoubleClick=double_click_at(*LIST_ROW[1]),
                    KeyDown=keys_after(click_at(*LIST_ROW[0]), text="x"),
                    HeaderPressed=click_at(*LIST_HEADER), SortColumn=click_at(*LIST_HEADER),
                    MouseDown=click_at(*LIST_ROW[1]), MouseUp=click_at(*LIST_ROW[1]),
                    MouseDrag=sequence(lambda run: run.drag(*run.at(*LIST_ROW[0]),
                                                            *run.at(*LIST_ROW[2]))),
                    GotFocus=click_at(*LIST_ROW[0]), LostFocus=tab_out(click_at(*LIST_ROW[0])),
                    ExpandRow=click_at(*LIST_TRIANGLE),
                    CollapseRow=sequence(click_at(*LIST_TRIANGLE), click_at(*LIST_TRIANGLE)),
                    EnableMenuItems=open_file_menu(click_at(*LIST_ROW[0])),
                    CellGotFocus=nothing, CellTextChange=in_editor(text="x"),
                    CellKeyDown=in_editor(text="x"), CellAction=in_editor("Return"),
                    CellLostFocus=in_editor(then=lambda run: run.click_other()),
                    DragRow=drag_rows, DragReorderRows=drag_rows,
                    **{"HeaderPressed@made": nothing, "SortColumn@made": nothing,
                       "Change@made": nothing, "DragReorderRows@late": drag_rows,
                       "Change@late": late_click}),
    "ScrollBar": SCROLLER,
    "Slider": dict(SCROLLER, GotFocus=tab_in, LostFocus=tab_out(tab_in)),
    "Canvas": dict(COMMON, MouseDown=click_target, MouseUp=click_target, MouseDrag=drag_target,
                   KeyDown=keys_after(tab_in, text="x"), GotFocus=tab_in,
                   LostFocus=tab_out(tab_in), EnableMenuItems=open_file_menu(tab_in)),
    "TabPanel": dict(COMMON, Change=click_at(57 / 300, 14 / 150), MouseDown=click_target,
                     MouseUp=click_target, MouseDrag=drag_target, GotFocus=tab_in,
                     LostFocus=tab_out(tab_in)),
    "PagePanel": COMMON,
    "BevelButton": dict(COMMON, Action=click_target, MouseDown=click_target, MouseUp=click_target),
    "DisclosureTriangle": dict(COMMON, Action=click_target),
    "LittleArrows": dict(COMMON, Up=click_at(0.5, 0.2), Down=click_at(0.5, 0.8)),
    "ImageWell": dict(COMMON, MouseDown=click_target, MouseUp=click_target,
                      MouseDrag=drag_target),
    "Placard": dict(COMMON, MouseDown=click_target, MouseUp=click_target, MouseDrag=drag_target),
}
EVENTS["ListboxScrolled"] = EVENTS["Listbox"]
# Every class: its Open, which follows its making, and the events from
# outside it.
OUTSIDE_STEPS = {"Timer": nothing, "Thread": nothing, "OtherAction": click_closer,
                 "OpenResized": nothing, "OpenResizing": nothing, "Resizing": resize_window,
                 "Resized": resize_window}
for _events in list(EVENTS.values()):
    _events.setdefault("Open@made", nothing)
    for _event, _step in OUTSIDE_STEPS.items():
        _events.setdefault(_event, _step)


# The events of the window whose handlers close the window too.
WINDOW_EVENTS = ("OpenResized", "OpenResizing", "Resizing", "Resized")


def early(event):
    """Whether the event may come before the window is ready."""
    return event is not None and (event.endswith("@made") or event.startswith("Open"))


def endings(event):
    """The ways of ending a case of the event is played with. An event from
    outside the control is there to close the control; the window's own
    closes its window too, and so does the Open that follows the making."""
    if event in OUTSIDE:
        return ("control", "window") if event in WINDOW_EVENTS else ("control",)
    if event == "Open@made":
        return ("control", "window")
    if event.endswith("@late"):
        # What it checks is the press taken late; the event's own cases
        # play every ending.
        return ("control",)
    return ACTIONS

# How the target takes the focus before File > Quit (None: it takes none).
FOCUS = {name: (tab_in if "GotFocus" in events else None) for name, events in EVENTS.items()}
FOCUS.update(RadioButton=focus_by_click, Listbox=click_at(*LIST_ROW[0]),
             ListboxScrolled=click_at(*LIST_ROW[0]))

# Cases that fail for faults being mended elsewhere, with the fault: they
# are run, and their failure is reported but does not fail the test.
KNOWN = {}


def known(name):
    for pattern, reason in KNOWN.items():
        if re.fullmatch(pattern, name):
            return reason
    return None


def quit_with_mouse(run):
    run.click(*run.title, content=False)
    x, y = (int(v) for v in run.line(r"menu open (-?\d+) (-?\d+)").groups())
    run.click(x, y, content=False)


def quit_with_keys(run):
    run.key("alt+f")
    run.line(r"menu open -?\d+ -?\d+")
    run.key("Return")


def close_window(run, window):
    """Closes the window through the window manager (Alt+F4), as often as
    it takes within the wait: a window manager still starting on a busy
    machine may not have its keys yet for the first case of a display."""
    deadline = time.time() + scaled(WAIT_SECONDS)
    while True:
        xdotool(run.display, "windowactivate", "--sync", window)
        run.key("alt+F4")
        try:
            run.process.wait(min(scaled(3), max(0.1, deadline - time.time())))
            return
        except subprocess.TimeoutExpired:
            if time.time() > deadline:
                raise


def ready(run):
    """Waits for the program to say that its window is ready (once);
    answers what it said of the window's parts."""
    if run.ready is None:
        run.ready = tuple(int(v) for v in run.line(r"ready (-?\d+) (-?\d+) (-?\d+)").groups())
    return run.ready


def shown_window(run):
    """Waits for the program's window to be ready on the screen; learns
    where it is (run.origin, run.title, run.window), activates it and puts
    the pointer outside it. Answers the window."""
    dy, tx, ty = ready(run)
    display = run.display
    windows = []
    if not wait_until(lambda: windows.extend(visible_windows(display, "^%s$" % TITLE))
                      or windows):
        raise AssertionError("the window is not on the screen")
    done = subprocess.run(["xwininfo", "-id", windows[0]], env=dict(os.environ, **display.env()),
                          stdout=subprocess.PIPE, universal_newlines=True)
    left = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", done.stdout).group(1))
    top = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", done.stdout).group(1))
    run.origin, run.title, run.window = (left, top, dy), (tx, ty), windows[0]
    xdotool(display, "windowactivate", "--sync", windows[0])
    # The pointer starts outside the window, wherever the last case left it.
    # A case that never moved it left it there already, and a --sync move
    # to where it is waits for xdotool's time-out (15 s a case).
    where = xdotool(display, "getmouselocation", "--shell").stdout
    if not re.search(r"^X=1$", where, re.M) or not re.search(r"^Y=1$", where, re.M):
        xdotool(display, "mousemove", "--sync", 1, 1)
    run.pointer = (1, 1)
    return windows[0]


def play(args, display, app, folder, cls, event, action):
    """Runs one case to its end and checks how it ended."""
    environment = {"END_CLASS": cls, "END_EVENT": event if action in ACTIONS else "none",
                   "END_ACTION": action if action in ACTIONS else "none"}
    command, executable, env = Runner(args.emulator).command(app, "ends_itself", environment,
                                                             display=display)
    process = subprocess.Popen(command, executable=executable, cwd=folder, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    errors = actions.Output(process.stderr)
    run = Run(display, process, PLACES[cls])
    run.event = event
    try:
        if action in ACTIONS and early(event):
            # The event comes while the window opens: the handler may have
            # closed the window, or quit, before the window was ready.
            run.line("ending %s" % event, anywhere=True)
            if action == "control":
                run.line("control closed", anywhere=True)
                close_window(run, shown_window(run))
        elif action in ACTIONS and EVENTS[cls][event] in (nothing, resize_window):
            # The event comes by itself once the window is ready (or the
            # window manager raises it first), and may close the window
            # before the driver sees it.
            ready(run)
            EVENTS[cls][event](run)
            run.line("ending %s" % event)
            if action == "control":
                run.line("control closed")
                close_window(run, shown_window(run))
        elif action in ACTIONS:
            shown_window(run)
            EVENTS[cls][event](run)
            run.line("ending %s" % event)
            if action == "control":
                run.line("control closed")
                if event == "EnableMenuItems":
                    # The menu that asked is open and holds the keyboard
                    # (whether it showed before or after the closing).
                    run.line(r"menu open -?\d+ -?\d+", anywhere=True)
                    run.key("Escape")
                close_window(run, run.window)
        else:
            shown_window(run)
            if FOCUS[cls]:
                FOCUS[cls](run)
                run.line("got focus")
            (quit_with_mouse if action == "mouse" else quit_with_keys)(run)
        status = process.wait(scaled(END_SECONDS))
    except (AssertionError, subprocess.TimeoutExpired) as failure:
        # The screen as the case left it, for people to look at.
        screenshot(display, args.screenshots, "ends_itself-%s.%s.%s" % (cls, event or "quit-menu",
                                                                         action))
        stop_if_running(process)
        raise AssertionError("%s\nstatus %s\n--- stdout\n%s--- stderr\n%s" % (
            failure, process.returncode, run.out.bytes(10).decode("latin-1"),
            errors.bytes(10).decode("latin-1"))) from None
    finally:
        stop_if_running(process)
    stdout, stderr = run.out.bytes(60).decode("latin-1"), errors.bytes(60).decode("latin-1")
    problems = []
    if status != 0 or "uncaught target signal" in stderr:
        problems.append("exit status %s" % status)
    if stderr:
        problems.append("standard error is not empty")
    if problems:
        raise AssertionError("; ".join(problems) + "\n--- stdout\n%s--- stderr\n%s" %
                             (stdout, stderr))


def play_once_more_if_unraised(args, display, app, folder, name, cls, event, action):
    """Plays the case; when the event never came (the pointer's crossing or
    a click was lost on a loaded display) and the program said nothing on
    standard error, plays it once more. What the case checks, how the
    program ends once its handler ran, is judged on every play."""
    try:
        play(args, display, app, folder, cls, event, action)
    except AssertionError as failure:
        text = str(failure)
        if not (text.startswith("no line 'ending") and text.rstrip().endswith("--- stderr")):
            raise
        print("AGAIN %s: %s" % (name, text.splitlines()[0]))
        play(args, display, app, folder, cls, event, action)


def case_names(classes):
    for cls in classes:
        for event in EVENTS[cls]:
            for action in endings(event):
                yield "%s.%s.%s" % (cls, event, action), (cls, event, action)
        for way in ("mouse", "keys"):
            yield "%s.quit-menu.%s" % (cls, way), (cls, None, way)


def main():
    parser = driver_parser(imagelink=True)
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--share", default="1/1")
    parser.add_argument("--classes", nargs="+", required=True)
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    for name in ("apprunner", "apps", "imagelink", "object", "plugin"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    unknown = [c for c in args.classes if c not in EVENTS]
    if unknown:
        print("FAIL no such classes: %s" % ", ".join(unknown))
        return 1
    import tempfile
    with tempfile.TemporaryDirectory(prefix="qn-ends-") as images:
        app = os.path.join(args.apps, "ends_itself")
        if any(c in KIT for c in args.classes):
            # The control kit comes with the image, as a plug-in resource.
            resource = os.path.join(images, "plugin.rsrc")
            write_file(resource, bytes([len(PLUGIN_NAME)]) + PLUGIN_NAME + read_file(args.plugin),
                       0o644)
            app = link_image(args, images, options=["--rsrc", "QNPl:65535:" + resource])
        try:
            with VirtualDisplay(window_manager=True) as display:
                cases = []
                share, shares = (int(v) for v in args.share.split("/"))
                names = list(case_names(args.classes))[share - 1::shares]
                for name, (cls, event, action) in names:
                    def case(folder, name=name, cls=cls, event=event, action=action):
                        reason = known(name)
                        try:
                            play_once_more_if_unraised(args, display, app, folder, name, cls,
                                                       event, action)
                        except AssertionError as failure:
                            if not reason:
                                raise
                            print("XFAIL %s (%s): %s" % (name, reason,
                                                          str(failure).splitlines()[0]))
                            return
                        if reason:
                            print("XPASS %s: its mark (%s) can go" % (name, reason))
                    cases.append((name, case))
                started = time.time()
                status = run_cases(cases, args.cases)
                print("%d cases in %.1f s" % (len(cases), time.time() - started))
                return status
        except Skipped as reason:
            print("SKIP %s" % reason)
            return 77


if __name__ == "__main__":
    sys.exit(main())

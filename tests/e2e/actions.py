"""The actions of a sample application's NAME.actions file: a user's pointer
and keys on the application's windows, played line by line while it runs,
each step waiting for a condition (a window, a line of output, a colour,
the X server having taken the input) rather than for a fixed time.
tests/e2e/test_apps.py describes the language; this module parses and plays
it."""
import inspect
import os
import re
import shutil
import signal
import subprocess
import threading
import time

from e2e import scaled, visible_windows, xdotool

# How long any one wait may last before it fails (scaled by
# QN_TIMEOUT_SCALE), and how often a polled condition is looked at.
WAIT_SECONDS = 60
POLL_SECONDS = 0.05

TOKEN = re.compile(r'\s*(?:"((?:[^"\\]|\\.)*)"|(\S+))')
COLOUR = re.compile(r"#([0-9a-fA-F]{6})$")


class ActionFailed(AssertionError):
    """An action that could not be done, or a wait whose condition never
    came; the message names the file, the line and the action."""


class Action:
    def __init__(self, path, number, text, words):
        self.path, self.number, self.text, self.words = path, number, text, words

    def fail(self, problem):
        raise ActionFailed("%s:%d: %s: %s" % (os.path.basename(self.path), self.number,
                                              self.text, problem))


def tokens(line):
    """The words of a line: quoted texts (with \\" and \\\\ escapes) or bare
    words; a bare word beginning with # that is no colour starts a
    comment."""
    words, at = [], 0
    while at < len(line):
        match = TOKEN.match(line, at)
        if not match or match.end() == at:
            break
        at = match.end()
        if match.group(1) is not None:
            words.append(re.sub(r"\\(.)", r"\1", match.group(1)))
        elif match.group(2).startswith("#") and not COLOUR.match(match.group(2)):
            break
        else:
            words.append(match.group(2))
    return words


def parse(path):
    """The actions of the file, one a non-empty line; an unknown action
    fails here, before the program runs."""
    actions = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = tokens(line.rstrip("\n"))
            if words:
                action = Action(path, number, line.strip(), words)
                Player.handler(action)
                actions.append(action)
    return actions


class Output:
    """A stream of the program, collected as it comes; for standard output
    also its lines, for 'wait line'."""

    def __init__(self, stream):
        self.data = bytearray()
        self.ended = False
        self.changed = threading.Condition()
        self.thread = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.thread.start()

    def read(self, stream):
        fd = stream.fileno()
        while True:
            chunk = os.read(fd, 65536)
            with self.changed:
                if not chunk:
                    self.ended = True
                    self.changed.notify_all()
                    return
                self.data += chunk
                self.changed.notify_all()

    def bytes(self, timeout):
        self.thread.join(timeout)
        return bytes(self.data)


class Player:
    """Plays actions against one running program on its display."""

    def __init__(self, display, process, stdout, screenshots, window_manager):
        self.display, self.process, self.stdout = display, process, stdout
        self.screenshots, self.window_manager = screenshots, window_manager
        self.window = None
        self.read_to = 0  # where in stdout the next 'wait line' looks
        # When the X server had taken the last pointer or key input, and
        # how long the program and the server had waited for a processor
        # by then.
        self.input_taken = None
        self.waited_at_input = 0
        self.owners = []  # the xclip processes that served a 'clipboard'
        self.others = []  # the other programs' windows shown by 'other'

    @classmethod
    def handler(cls, action):
        """The method that does the action and the words it takes."""
        kind = 2 if action.words[0] == "wait" else 1
        method = getattr(cls, "do_" + "_".join(action.words[:kind]), None)
        if method is None:
            action.fail("no such action")
        parameters = list(inspect.signature(method).parameters.values())[2:]
        given = len(action.words) - kind
        if not any(p.kind == p.VAR_POSITIONAL for p in parameters) and not \
                sum(p.default is p.empty for p in parameters) <= given <= len(parameters):
            action.fail("wrong number of words")
        return method, action.words[kind:]

    def play(self, actions):
        for action in actions:
            method, words = self.handler(action)
            method(self, action, *words)

    def finish(self):
        """Ends what the actions left running (the clipboard's owners, the
        other programs)."""
        for owner in self.owners:
            if owner.poll() is None:
                owner.send_signal(signal.SIGCONT)
                owner.terminate()
            owner.wait()
        self.owners = []
        for other in self.others:
            if other.poll() is None:
                other.terminate()
            other.wait()
        self.others = []

    # --- helpers

    def xdo(self, action, *arguments):
        done = xdotool(self.display, *arguments)
        if done.returncode != 0:
            action.fail("xdotool %s failed: %s" % (" ".join(map(str, arguments)),
                                                   done.stderr.strip()))
        return done.stdout

    def delivered(self, action, *arguments):
        """Runs the xdotool input command, then asks the server a question
        on the same connection (the screen's size: about the root window,
        which no closing window takes away): once the answer comes the
        server has taken the input and queued its events to the program
        (a press the window manager held first, once the manager let it
        through: xdotool() waits for that)."""
        self.xdo(action, *(list(arguments) + ["getdisplaygeometry"]))
        self.input_done()

    def input_done(self):
        self.input_taken = time.time()
        self.waited_at_input = self.waited_for_processor()

    def waited_for_processor(self):
        """How long (in seconds) the program and the X server have been
        ready to run but waiting for a processor, as the kernel counts it
        for their main threads (/proc/PID/schedstat); 0 where it does not."""
        total = 0
        for process in (self.process, self.display.processes[0]):
            try:
                with open("/proc/%d/schedstat" % process.pid) as f:
                    total += int(f.read().split()[1])
            except (OSError, ValueError, IndexError):
                pass
        return total / 1e9

    def need_window(self, action):
        if self.window is None:
            action.fail("no window yet: 'wait window' first")
        return self.window

    def numbers(self, action, words, count):
        if len(words) != count:
            action.fail("expected %d numbers" % count)
        try:
            return [int(w) for w in words]
        except ValueError:
            action.fail("expected %d numbers" % count)

    def until(self, action, condition, what):
        """Polls the condition; fails with what (a text, or a function
        giving one at the time of failing) when it never holds."""
        deadline = time.time() + scaled(WAIT_SECONDS)
        while not condition():
            if time.time() > deadline:
                action.fail("%s (waited %g s)" % (what() if callable(what) else what,
                                                   scaled(WAIT_SECONDS)))
            time.sleep(POLL_SECONDS)

    def move_to(self, action, x, y):
        self.xdo(action, "mousemove", "--window", self.need_window(action), "--sync", x, y)

    # --- waits

    def do_wait_window(self, action, title=None):
        if title is None:
            action.fail("which title?")
        pattern = "^%s$" % re.escape(title)
        found = []

        def shown():
            found[:] = visible_windows(self.display, pattern)
            return found or self.process.poll() is not None
        self.until(action, shown, "no window titled %r was shown" % title)
        if not found:
            action.fail("the program ended (status %s) before its window showed"
                        % self.process.returncode)
        self.window = found[0]

    def do_wait_focus(self, action):
        """Until the keyboard goes to the window: the X server's input focus
        is in it (a new window is shown before the window manager gives it
        the focus, and keys sent meanwhile go to the window before it)."""
        window = self.need_window(action)
        seen = [None]

        def focused():
            seen[0] = xdotool(self.display, "getwindowfocus").stdout.strip()
            return seen[0] == window
        self.until(action, focused, lambda: "the keyboard went to window %s" % seen[0])

    def do_wait_line(self, action, text=None, seconds=None):
        if text is None:
            action.fail("which line?")
        wanted = text.encode("utf-8")
        if seconds is None:
            if not self.find_line(wanted, time.time() + scaled(WAIT_SECONDS)):
                self.line_missing(action, "not printed (waited %g s)" % scaled(WAIT_SECONDS))
            return
        # A bound on how soon the program answers the last input, counted
        # from when the X server had taken it, less the time the program and
        # the server then waited for a processor: what the answer takes on
        # a machine with processors to spare, however loaded this one is. A
        # line that comes later is still waited for, as long as any line
        # is, so that the failure tells a slow answer from none.
        try:
            limit = scaled(float(seconds))
        except ValueError:
            action.fail("expected a number of seconds")
        if self.input_taken is None:
            action.fail("no pointer or key action before it")
        taken, waited = self.input_taken, self.waited_at_input

        def waited_since():
            return self.waited_for_processor() - waited

        while True:
            allowed = taken + limit + waited_since()
            if self.find_line(wanted, min(allowed, time.time() + 0.5)):
                return
            if self.stdout.ended or time.time() >= taken + limit + waited_since():
                break
        if self.find_line(wanted, time.time() + scaled(WAIT_SECONDS)):
            action.fail("printed %.2f s after the input was taken, %.2f s of it waiting for a "
                        "processor, not within %g s" % (time.time() - taken, waited_since(), limit))
        self.line_missing(action, "not printed (waited %g s)" % (time.time() - taken))

    def find_line(self, wanted, deadline):
        """Whether the program prints the line after the last one found
        before the deadline (or has printed it); moves past it."""
        out = self.stdout
        with out.changed:
            while True:
                start = self.read_to
                while True:
                    end = out.data.find(b"\n", start)
                    if end < 0:
                        break
                    if bytes(out.data[start:end]) == wanted:
                        self.read_to = end + 1
                        return True
                    start = end + 1
                left = deadline - time.time()
                if out.ended or left <= 0:
                    return False
                out.changed.wait(min(left, 1))

    def line_missing(self, action, why):
        out = self.stdout
        seen = out.data[self.read_to:].decode("utf-8", "backslashreplace")
        action.fail("%s; printed since the last line waited for:\n%s" %
                    ("the program ended" if out.ended else why, seen))

    def read_clipboard(self):
        done = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                              env=dict(os.environ, **self.display.env()),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=scaled(WAIT_SECONDS))
        return done.stdout if done.returncode == 0 else None

    def do_wait_clipboard(self, action, text=None):
        if text is None:
            action.fail("which text?")
        wanted, seen = text.encode("utf-8"), []

        def holds():
            seen[:] = [self.read_clipboard()]
            return seen[0] == wanted
        self.until(action, holds, lambda: "the clipboard holds %r" % (seen[0],))

    def do_wait_gone(self, action):
        window = self.need_window(action)
        self.until(action, lambda: window not in visible_windows(self.display, "."),
                   "the window was still shown")

    def do_wait_exit(self, action):
        try:
            self.process.wait(scaled(WAIT_SECONDS))
        except subprocess.TimeoutExpired:
            action.fail("the program did not end (waited %g s)" % scaled(WAIT_SECONDS))

    # --- the pointer

    def do_move(self, action, *words):
        self.move_to(action, *self.numbers(action, words, 2))

    def do_click(self, action, button="1"):
        self.need_window(action)
        self.delivered(action, "click", button)

    def do_doubleclick(self, action, button="1"):
        # Both clicks from one xdotool command, 80 ms apart: two click
        # actions are two processes, which a loaded machine may start
        # further apart than the double-click time.
        self.need_window(action)
        self.delivered(action, "click", "--repeat", 2, "--delay", 80, button)

    def do_wheel(self, action, direction=None, count=None):
        # Notches of the wheel are clicks of buttons 4 (up) and 5 (down),
        # from one xdotool command, a millisecond apart.
        if direction not in ("up", "down"):
            action.fail("expected up or down")
        notches = self.numbers(action, [count] if count is not None else [], 1)[0]
        self.need_window(action)
        self.delivered(action, "click", "--repeat", notches, "--delay", 1,
                       4 if direction == "up" else 5)

    # The xdotool commands 'input' strings together, and how many words
    # each takes after it.
    INPUT_COMMANDS = {"click": 1, "key": 1, "mousedown": 1, "mouseup": 1}

    def do_input(self, action, *words):
        # Clicks and keys as fast as one quick hand: as xdotool names them,
        # "click 1 key Escape click 1". Where a window manager runs, each
        # press waits until the manager has let it through (xdotool() does)
        # before the next input goes, as a hand's would come after it: a
        # key sent with a click in one command could reach the program
        # while the manager still held the click.
        rest = list(words)
        if not rest:
            action.fail("what input?")
        steps = []
        while rest:
            taken = self.INPUT_COMMANDS.get(rest[0])
            if taken is None or len(rest) <= taken:
                action.fail("expected click, key, mousedown or mouseup and one word each")
            steps.append(rest[:1 + taken])
            rest = rest[1 + taken:]
        self.need_window(action)
        if not self.window_manager:
            self.delivered(action, *words)
            return
        for step in steps:
            self.xdo(action, *(step + ["getdisplaygeometry"]))
        self.input_done()

    def do_press(self, action, button="1"):
        self.need_window(action)
        self.delivered(action, "mousedown", button)

    def do_release(self, action, button="1"):
        self.need_window(action)
        self.delivered(action, "mouseup", button)

    def do_drag(self, action, *words):
        x1, y1, x2, y2 = self.numbers(action, words, 4)
        self.move_to(action, x1, y1)
        self.delivered(action, "mousedown", 1)
        steps = 5
        for step in range(1, steps + 1):
            self.move_to(action, x1 + (x2 - x1) * step // steps, y1 + (y2 - y1) * step // steps)
        self.delivered(action, "mouseup", 1)

    def do_resize(self, action, *words):
        width, height = self.numbers(action, words, 2)
        self.xdo(action, "windowsize", "--sync", self.need_window(action), width, height)

    # --- the keyboard

    def do_activate(self, action):
        window = self.need_window(action)
        if self.window_manager:
            self.xdo(action, "windowactivate", "--sync", window)
        else:
            self.xdo(action, "windowfocus", "--sync", window)

    def do_key(self, action, *keys):
        if not keys:
            action.fail("which key?")
        self.delivered(action, "key", *keys)

    def do_type(self, action, text=None):
        if text is None:
            action.fail("what text?")
        # One character at a time, each taken by the server before the
        # next: in one go xdotool was seen to deliver a character after the
        # ones typed behind it. (xdotool's type takes every argument after
        # it as text, so the question that shows the input taken is asked
        # on its own: the server read the first connection's input before
        # it ended.)
        for character in text:
            self.xdo(action, "type", "--", character)
            self.xdo(action, "getdisplaygeometry")
        self.input_done()

    def do_clipboard(self, action, text=None):
        if text is None:
            action.fail("what text?")
        # xclip serves the text in the foreground (so that 'owner' can stop
        # it) until another client takes the clipboard or the actions end.
        owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", "clipboard"],
                                 env=dict(os.environ, **self.display.env()),
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.owners.append(owner)
        owner.stdin.write(text.encode("utf-8"))
        owner.stdin.close()
        self.until(action, lambda: self.read_clipboard() == text.encode("utf-8"),
                   "the clipboard did not hold the text")

    def do_owner(self, action, what=None):
        """Stops the clipboard's owner (the last 'clipboard' one), so that a
        question about the clipboard waits for its answer, or lets it go
        on."""
        if what not in ("stop", "continue"):
            action.fail("expected stop or continue")
        owner = self.owners[-1] if self.owners else None
        if owner is None or owner.poll() is not None:
            action.fail("no clipboard owner runs: 'clipboard' first")
        owner.send_signal(signal.SIGSTOP if what == "stop" else signal.SIGCONT)

        def state():
            try:
                with open("/proc/%d/stat" % owner.pid) as f:
                    return f.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                return None
        stopped = what == "stop"
        self.until(action, lambda: (state() in ("T", "t")) == stopped,
                   "the owner did not %s" % ("stop" if stopped else "go on"))

    def do_other(self, action, title=None):
        """Another program's window (xmessage) titled so, at the far corner
        of the screen, takes the keyboard, as when the user switches to
        another program; 'activate' comes back."""
        if title is None:
            action.fail("which title?")
        window = self.need_window(action)
        if not shutil.which("xmessage"):
            action.fail("no xmessage on this machine")
        other = subprocess.Popen(["xmessage", "-title", title, "-geometry", "-20-20", title],
                                 env=dict(os.environ, **self.display.env()),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.others.append(other)
        pattern = "^%s$" % re.escape(title)
        found = []

        def shown():
            found[:] = visible_windows(self.display, pattern)
            return found or other.poll() is not None
        self.until(action, shown, "no window titled %r was shown" % title)
        if not found:
            action.fail("xmessage ended (status %s) before its window showed" % other.returncode)
        if self.window_manager:
            self.xdo(action, "windowactivate", "--sync", found[0])
        else:
            self.xdo(action, "windowfocus", "--sync", found[0])
        self.window = window

    # --- what the window shows

    def place(self, action, window):
        """Where the window's content is on the screen: x, y, width, height."""
        done = subprocess.run(["xwininfo", "-id", str(window)],
                              env=dict(os.environ, **self.display.env()), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True)
        found = [re.search(name + r":\s+(-?\d+)", done.stdout) for name in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        if done.returncode != 0 or None in found:
            action.fail("the window's place is unknown: " + done.stderr.strip())
        return [int(match.group(1)) for match in found]

    def capture(self, area, out):
        """What the screen shows in the area (x, y, width, height), as
        ImageMagick writes it to out (a file or "txt:-"), which it answers
        (its text for "txt:-")."""
        x, y, width, height = area
        done = subprocess.run(["import", "-window", "root", "-crop",
                               "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-depth", "8", out],
                              env=dict(os.environ, **self.display.env()),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, universal_newlines=True)
        return done.stdout

    def pixel(self, action, window, x, y):
        left, top, _, _ = self.place(action, window)
        match = re.search(r"#([0-9A-Fa-f]{6})", self.capture((left + x, top + y, 1, 1), "txt:-"))
        return match.group(1).upper() if match else None

    def do_probe(self, action, *words):
        if len(words) not in (3, 4) or not COLOUR.match(words[2]):
            action.fail("expected X Y #rrggbb [tolerance]")
        x, y = self.numbers(action, words[:2], 2)
        wanted = COLOUR.match(words[2]).group(1).upper()
        tolerance = self.numbers(action, words[3:], 1)[0] if len(words) == 4 else 0
        window = self.need_window(action)
        seen = [None]

        def close_enough():
            seen[0] = self.pixel(action, window, x, y)
            return seen[0] is not None and all(
                abs(int(seen[0][i:i + 2], 16) - int(wanted[i:i + 2], 16)) <= tolerance
                for i in (0, 2, 4))
        self.until(action, close_enough, lambda: "the pixel at %d,%d showed #%s, not #%s"
                   % (x, y, seen[0], wanted))

    def do_screenshot(self, action, name=None):
        """What the screen shows where the window is, menus and dialogs
        over it included."""
        if name is None:
            action.fail("which name?")
        window = self.need_window(action)
        if self.screenshots:
            os.makedirs(self.screenshots, exist_ok=True)
            self.capture(self.place(action, window), os.path.join(self.screenshots, name + ".png"))

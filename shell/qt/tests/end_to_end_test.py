#!/usr/bin/env python3
"""The real rv7300s program, end to end: its own main and event loop in a real
X server (Xvfb) under a real window manager (openbox), driven only by
keyboard and mouse events (xdotool) against the virtual meter, and judged
only from outside: the process, the window title and place, the meter's
command log, the files written, screenshots.

usage: end_to_end_test.py BIN_DIR SCENARIO
  SCENARIO: language | files | exit | restart | recovery | clear | exit-choices | settings-kept | graph | reconnect
Screenshots and logs go to $RV7300S_E2E_OUT/SCENARIO, else BIN_DIR/../e2e/SCENARIO.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

GO_TO_LOCAL = ":SYST:GTL"  # the meter's last word: let the keys work again
MAIN_READING = ":FETCCNTDISP?"  # asked every acquisition cycle: the window is connected
METER_SERIAL = "12345678"
WINDOW_TITLE = "Quorvia for RV7300s"
SETTINGS_FILE = "RV7300s.ini"
JOURNAL_FILE = "recording.journal"
DISCARDED_JOURNAL_FILE = "last-discarded-run.journal"  # the last run that "Save data?" No let go
SCREEN = "1280x1024x24"
# Where the window is moved before exit, for the next start to come back to.
PARKED_AT = (137, 91)
# The record panel's buttons, above the status line, and the record tabs, as
# fractions of the window's client area: they have no mnemonic and our window
# has no accessibility bridge, so they are clicked where a user sees them.
START_BUTTON = (0.554, 0.928)
STOP_BUTTON = (0.650, 0.928)
MANUAL_BUTTON = (0.746, 0.928)  # shown with the Record tab only
CLEAR_BUTTON = (0.938, 0.928)
RECORD_TAB = (0.564, 0.054)
GRAPH_TAB = (0.685, 0.054)
# The graph's drawing area on the Graph tab, and the whole tab page (the information page, the record list, the
# statistics, the start and stop times; not the live monitor), as fractions (left, top, right, bottom) of the
# client area.
GRAPH_AREA = (0.555, 0.347, 0.99, 0.833)
RECORD_PAGES = (0.505, 0.077, 0.99, 0.895)
MAIN_PLOT_RED = (255, 0, 0)
# The Clear dialog's buttons, one above the other, as fractions of its client area.
ALL_CLEAR = (0.5, 0.20)
CLEAR_LAST = (0.5, 0.49)
CLEAR_CANCEL = (0.5, 0.77)
# In the settings dialog: the Record Setting tab and the interval's seconds box.
RECORD_SETTING_TAB = (0.655, 0.06)
INTERVAL_SECONDS = (0.535, 0.231)
MENU_BAR_STRIP = 20  # pixels from the client area's top: the menu titles, in the language shown
SECONDS_RECORDED = 3
GRAPH_SECONDS = 6
TIMEOUT = 30  # for anything the window is waited for


class Failure(Exception):
    pass


def run(*command, timeout=TIMEOUT, env=None):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} ended with {done.returncode}: {done.stderr.strip()}")
    return done.stdout


def wait_for(what, condition, timeout=TIMEOUT):
    """Polls `condition` until it returns something true; fails with `what`."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = condition()
        except Failure as failure:
            raise Failure(f"while waiting for {what}: {failure}") from None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout} s for {what}")
        time.sleep(0.2)


class Desktop:
    """Xvfb on a free display with openbox on it; screenshots of the whole screen."""

    def __init__(self, out, runtime):
        self.out = out
        self.runtime = runtime
        self.shots = 0
        self.processes = []
        self.logs = []
        self.env = None

    def start_display(self):
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp"], "xvfb",
                   pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure(f"Xvfb did not start (see {self.out / 'xvfb.log'})")
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=str(self.runtime))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.start(["openbox", "--sm-disable"], "openbox")
        wait_for("openbox to manage the screen",
                 lambda: "window id" in self.quiet("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))

    def start(self, command, name, pass_fds=(), **options):
        log = open(self.out / f"{name}.log", "w")
        self.logs.append(log)
        options.setdefault("stdout", log)
        env = options.pop("env", self.env)  # Xvfb itself starts before there is a display
        process = subprocess.Popen(command, stderr=log, pass_fds=pass_fds, env=env, **options)
        self.processes.append(process)
        return process

    def quiet(self, *command):
        """The output of a command on the display, empty when it fails."""
        done = subprocess.run(command, capture_output=True, text=True, env=self.env, timeout=TIMEOUT)
        return done.stdout if done.returncode == 0 else ""

    def x(self, *command):
        return run(*command, env=self.env)

    def key(self, *keys):
        self.x("xdotool", "key", "--clearmodifiers", "--delay", "120", *keys)
        time.sleep(0.5)

    def type(self, text):
        self.x("xdotool", "type", "--clearmodifiers", "--delay", "30", text)

    def screenshot(self, name):
        self.shots += 1
        path = self.out / f"{self.shots:02d}-{name}.png"
        self.x("import", "-window", "root", str(path))
        return path

    def pixels(self, left, top, width, height):
        """The screen's raw RGB bytes in a rectangle."""
        done = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "-depth", "8",
                               "rgb:-"], capture_output=True, env=self.env, timeout=TIMEOUT)
        if done.returncode != 0 or len(done.stdout) != width * height * 3:
            raise Failure(f"cannot read the screen: {done.stderr.decode(errors='replace').strip()}")
        return done.stdout

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for log in self.logs:
            log.close()


class Program:
    """One run of build/bin/rv7300s on the desktop, with its main window."""

    def __init__(self, desktop, bin_dir, settings, ports, files, name):
        self.desktop = desktop
        env = dict(desktop.env, RV7300S_SETTINGS_DIR=str(settings), RV7300S_PORT_DIR=str(ports))
        self.process = desktop.start([str(bin_dir / "rv7300s")], name, env=env, cwd=files)
        self.stderr = desktop.out / f"{name}.log"
        self.window = wait_for("the main window", lambda: self.find(WINDOW_TITLE)[:1])[0]

    def find(self, name):
        """Its visible top-level windows whose title matches `name`."""
        self.check_alive()
        return self.desktop.quiet("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                      "--name", name).split()

    def windows(self):
        """All its visible top-level windows, the main window first."""
        return sorted(self.find("."), key=lambda w: w != self.window)

    def check_alive(self):
        status = self.process.poll()
        if status is not None:
            tail = self.stderr.read_text(errors="replace")[-1500:].strip()
            raise Failure(f"rv7300s ended with status {status} (it should still run)"
                          + (f"; it printed:\n{tail}" if tail else ""))

    def title(self):
        return self.desktop.x("xdotool", "getwindowname", self.window).strip()

    def activate(self):
        self.desktop.x("xdotool", "windowactivate", "--sync", self.window)
        time.sleep(0.3)

    def keys(self, *keys):
        self.activate()
        self.desktop.key(*keys)

    def client_area_of(self, window):
        info = self.desktop.x("xwininfo", "-id", window)
        value = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
        return tuple(int(value[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def client_area(self):
        """Left, top, width and height of the main window's client area on the screen."""
        return self.client_area_of(self.window)

    def click(self, fraction, window=None):
        """Where a user sees the control: at `fraction` of the client area of `window` (the main window)."""
        left, top, width, height = self.client_area_of(window or self.window)
        self.desktop.x("xdotool", "mousemove", "--sync", str(left + round(fraction[0] * width)),
                       str(top + round(fraction[1] * height)), "click", "1")
        self.desktop.x("xdotool", "mousemove", "0", "0")  # nothing stays highlighted under the pointer
        time.sleep(0.3)

    def looks(self, area):
        """A part of the main window as it is on the screen: (width, height, RGB bytes)."""
        left, top, width, height = self.client_area()
        x0, y0 = left + round(area[0] * width), top + round(area[1] * height)
        w, h = round((area[2] - area[0]) * width), round((area[3] - area[1]) * height)
        return w, h, self.desktop.pixels(x0, y0, w, h)

    def graph(self):
        return self.looks(GRAPH_AREA)

    def plotted_rows(self):
        """The rows of the graph's area that the main reading's red line crosses, top row 0."""
        width, height, rgb = self.graph()
        return sorted({i // 3 // width for i in range(0, len(rgb), 3) if tuple(rgb[i:i + 3]) == MAIN_PLOT_RED})

    def dialog(self, what, shot):
        """The window that came up over the main window, active, ready for keys; its screenshot is `shot`."""
        shown = wait_for(what, lambda: self.windows()[1:])
        self.desktop.x("xdotool", "windowactivate", "--sync", shown[-1])
        time.sleep(0.5)  # its widgets take the focus after the map
        self.desktop.screenshot(shot)
        return shown[-1]

    def answer(self, question, key):
        box = self.dialog(f'the question "{question}"', "question")
        self.desktop.key(key)  # a message box takes its buttons' mnemonics (y, n) without Alt
        self.wait_closed(box, f'the question "{question}"')

    def wait_closed(self, window, what, timeout=TIMEOUT):
        def closed():
            try:
                return window not in self.windows()
            except Failure:
                return True  # the answer may end the program: the caller judges whether it should have

        wait_for(f"{what} to close", closed, timeout)

    def clear(self, button):
        """The record panel's Clear, then `button` of the Clear dialog."""
        self.activate()
        self.click(CLEAR_BUTTON)
        dialog = self.dialog("the Clear dialog", "clear-dialog")
        self.click(button, dialog)
        self.wait_closed(dialog, "the Clear dialog", timeout=5)

    def choose_file(self, keys, path):
        """Opens a file dialog with `keys` (none: it is coming) and types the path into it."""
        if keys:
            self.keys(*keys)
        dialog = self.dialog(f"the file dialog for {path.name}", "file-dialog")
        self.type_path(path)
        # The name box's completion list may take the first Return.
        closing = f"the file dialog for {path.name} to close"
        try:
            wait_for(closing, lambda: dialog not in self.windows(), timeout=3)
        except Failure:
            self.desktop.key("Return")
            wait_for(closing, lambda: dialog not in self.windows())
        time.sleep(0.5)
        self.check_alive()

    def type_path(self, path):
        """Into the file dialog's name box, in place of what it shows."""
        self.desktop.key("ctrl+a")
        self.desktop.type(str(path))
        self.desktop.key("Return")

    def record(self, seconds):
        self.activate()
        self.click(START_BUTTON)
        time.sleep(seconds)
        self.click(STOP_BUTTON)

    def wait_ended(self):
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"rv7300s still runs {TIMEOUT} s after the exit was confirmed")


class Scenario:
    def __init__(self, bin_dir, out):
        self.bin = bin_dir
        self.out = out
        self.temp = Path(tempfile.mkdtemp(prefix="rv7300s-e2e-"))
        self.settings = self.temp / "settings"
        self.ports = self.temp / "ports"
        self.files = self.temp / "files"
        runtime = self.temp / "runtime"
        for folder in (self.settings, self.ports, self.files, runtime):
            folder.mkdir(mode=0o700)
        self.desktop = Desktop(out, runtime)
        self.meter_log = out / "meter-commands.log"
        self.meter_log.unlink(missing_ok=True)
        self.program = None
        self.step = "set-up"
        self.failures = []

    def start(self):
        """The display, the window manager and the virtual meter."""
        self.desktop.start_display()
        meter = self.desktop.start([str(self.bin / "rv7300s-sim"), "--model", "RV7361", "--serial", METER_SERIAL,
                                    "--log", str(self.meter_log)], "meter",
                                   env=dict(self.desktop.env, RV7300S_PORT_DIR=str(self.ports)),
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if not meter.stdout.readline().startswith("COM"):
            raise Failure("the virtual meter did not start (see meter.log)")
        self.meter = meter

    def meter_line(self, line):
        """A control line to the virtual meter: "hangup", "plugin", "status N D"..."""
        self.meter.stdin.write(line + "\n")
        self.meter.stdin.flush()

    def close(self):
        if self.program and self.program.process.poll() is None:
            self.program.process.kill()
            self.program.process.wait()
        self.desktop.close()
        shutil.rmtree(self.temp, ignore_errors=True)

    def start_program(self, name="rv7300s"):
        self.program = Program(self.desktop, self.bin, self.settings, self.ports, self.files, name)
        self.desktop.x("xdotool", "mousemove", "0", "0")
        return self.program

    def heard(self):
        return self.meter_log.read_text().splitlines() if self.meter_log.exists() else []

    def wait_connected(self):
        already = self.heard().count(MAIN_READING)
        wait_for("the window to connect to the virtual meter (readings asked)",
                 lambda: self.program.check_alive() or self.heard().count(MAIN_READING) > already + 2)

    def done(self, name):
        """After each step: the program still runs, and the screen is kept."""
        if self.program:
            self.program.check_alive()
        self.step = name
        shot = self.desktop.screenshot(name)
        print(f"ok: {name} ({shot.name})", flush=True)

    def expect(self, condition, seen):
        """A check from outside; the scenario goes on after a wrong outcome, to show what else is wrong."""
        if not condition:
            self.failures.append(f"after step '{self.step}': {seen}")
            print(f"FAILED: {seen}", file=sys.stderr, flush=True)

    def require(self, condition, seen):
        """A check that what follows depends on."""
        if not condition:
            raise Failure(seen)

    def recording_count(self, path):
        info = run(str(self.bin / "rv7300s-cli"), "info", str(path))
        fields = dict(line.split(": ", 1) for line in info.splitlines() if ": " in line)
        self.expect(fields.get("serial") == METER_SERIAL, f"{path.name} names meter {fields.get('serial')!r}:\n{info}")
        return int(fields["records"])

    def recording_times(self, path):
        """A recording's start and stop as rv7300s-cli info tells them, and its last record's time as its
        export lists it; each as (year, month, day, hour, minute, second), to be compared."""
        info = json.loads(run(str(self.bin / "rv7300s-cli"), "info", str(path), "--json"))
        csv = self.files / f"{path.stem} times.csv"
        run(str(self.bin / "rv7300s-cli"), "export", str(path), str(csv), "--language", "en", "--time", "real")
        last = csv.read_text(encoding="cp1252").splitlines()[-1].split(",")
        csv.unlink()
        return tuple(calendar_time(text) for text in (info["start"], info["stop"], f"{last[1]},{last[2]}"))


def calendar_time(text):
    """"2024/05/01,13:04:05" as (2024, 5, 1, 13, 4, 5); anything else fails the scenario."""
    fields = re.fullmatch(r"(\d+)/(\d+)/(\d+),(\d+):(\d+):(\d+)", text)
    if not fields:
        raise Failure(f"{text!r} is no date and time")
    return tuple(map(int, fields.groups()))


def leave(s, p, save_to=None):
    """Esc, Yes to the exit question and, with `save_to`, Yes to "Save data?" and that path in the Save As
    dialog; then the program ends by itself with status 0 and lets the meter go."""
    p.keys("Escape")
    p.answer("This will exit the application. Do you want to proceed?", "y")
    if save_to:
        p.answer("Save data?", "y")
        p.dialog("the Save As dialog of the exit", "file-dialog")
        p.type_path(save_to)
    status = p.wait_ended()
    s.step = "exit"
    s.desktop.screenshot("exited")
    s.expect(status == 0, f"rv7300s ended with status {status} after the exit (expected 0)")
    heard = s.heard()
    s.expect(heard and heard[-1] == GO_TO_LOCAL, f"the meter last heard {heard[-3:]} (expected {GO_TO_LOCAL} last)")
    s.expect((s.settings / SETTINGS_FILE).exists(), f"no {SETTINGS_FILE} in the settings folder after the exit")


def language(s):
    """Language > Japanese, then back to English: every word of the window changes, then comes back."""
    p = s.start_program()
    s.wait_connected()
    s.done("connected")
    left, top, width, _ = p.client_area()

    def menu_bar():
        return s.desktop.pixels(left, top, width, MENU_BAR_STRIP)

    english = menu_bar()
    title = p.title()
    p.keys("alt+l", "j")
    time.sleep(1)
    s.done("japanese")
    japanese = menu_bar()
    s.expect(japanese != english, "the menu bar looks the same after Language > Japanese")
    s.expect(p.title() == title, f"the title changed to {p.title()!r}")
    p.keys("alt+l", "e")
    time.sleep(1)
    s.done("english-again")
    s.expect(menu_bar() == english, "the menu bar is not the English one again after Language > English")
    leave(s, p)


def files(s):
    """Record, Save As, Save as CSV, then Open that recording, each through the real file dialog; Open over an
    unsaved run: "Save data?" Cancel opens nothing, No opens the file and keeps the run as the last discarded
    one, which rv7300s-cli recover brings back."""
    p = s.start_program()
    s.wait_connected()
    s.done("connected")
    p.record(SECONDS_RECORDED)
    s.done("recorded")
    saved = s.files / "first run.vdmm"
    p.choose_file(["alt+f", "a"], saved)
    s.require(saved.exists(), f"Save As wrote no {saved}; the folder holds {sorted(os.listdir(s.files))}")
    s.expect(saved.name in p.title(), f"the title {p.title()!r} does not name {saved.name}")
    count = s.recording_count(saved)
    s.expect(count >= SECONDS_RECORDED - 1, f"{saved.name} holds {count} records after {SECONDS_RECORDED} s")
    s.done("saved-as")
    csv = s.files / "first run.csv"
    p.choose_file(["alt+f", "Up", "Up", "Return"], csv)  # Save as CSV: above Exit at the menu's end
    s.require(csv.exists(), f"Save as CSV wrote no {csv}; the folder holds {sorted(os.listdir(s.files))}")
    rows = csv.read_text(encoding="utf-8", errors="replace").splitlines()
    s.expect(len(rows) > count, f"{csv.name} has {len(rows)} lines for {count} records")
    s.done("saved-csv")
    # A new run, unsaved: the title marks the file as changed; opening it again must drop the mark.
    p.record(SECONDS_RECORDED)
    s.expect(p.title().endswith(f" - [{saved.name} *]"), f"the title {p.title()!r} after a new unsaved run")
    s.done("recorded-again")
    journal = s.settings / JOURNAL_FILE
    discarded = s.settings / DISCARDED_JOURNAL_FILE
    unsaved_title = p.title()
    p.keys("alt+f", "o")
    p.answer("Save data?", "Escape")
    time.sleep(1)
    s.done("open-cancelled")
    s.expect(p.windows() == [p.window], f"a window came up after Cancel to \"Save data?\": {p.windows()}")
    s.expect(p.title() == unsaved_title, f"the title {p.title()!r} after Cancel (was {unsaved_title!r})")
    s.expect(journal.exists(), f"{JOURNAL_FILE} went with Cancel to \"Save data?\"")
    s.expect(not discarded.exists(), f"{DISCARDED_JOURNAL_FILE} was made although nothing was discarded")
    p.keys("alt+f", "o")
    p.answer("Save data?", "n")
    p.choose_file([], saved)
    s.expect(p.title().endswith(f" - [{saved.name}]"), f"the title {p.title()!r} after File > Open of {saved.name}")
    s.done("opened")
    s.expect(not journal.exists(), f"{JOURNAL_FILE} stayed after the run was let go")
    s.require(discarded.exists(), f"no {DISCARDED_JOURNAL_FILE}: the run let go at File > Open is gone")
    out = s.files / "let go at open.vdmm"
    run(str(s.bin / "rv7300s-cli"), "recover", str(discarded), str(out))
    recovered = s.recording_count(out)
    s.expect(recovered >= count + SECONDS_RECORDED - 1,
             f"recover brought back {recovered} records of the {count} saved and a {SECONDS_RECORDED} s run after")
    leave(s, p)  # nothing unsaved: no question


def exit_with_recording(s):
    """Exit with an unsaved recording: asked, saved, the meter let go, the settings written."""
    p = s.start_program()
    s.wait_connected()
    p.record(SECONDS_RECORDED)
    s.done("recorded")
    saved = s.files / "at exit.vdmm"
    leave(s, p, save_to=saved)
    s.require(saved.exists(), f"the exit's Save As wrote no {saved}")
    count = s.recording_count(saved)
    s.expect(count >= SECONDS_RECORDED - 1, f"{saved.name} holds {count} records after {SECONDS_RECORDED} s")


def restart(s):
    """The next start puts the window back where the user left it."""
    p = s.start_program()
    s.wait_connected()
    placed = p.client_area()[:2]
    s.desktop.x("xdotool", "windowmove", "--sync", p.window, *map(str, PARKED_AT))
    time.sleep(0.5)
    parked = p.client_area()[:2]
    s.require(parked != placed, f"xdotool windowmove left the window at {placed}")
    s.done("parked")
    leave(s, p)
    p = s.start_program("rv7300s-second")
    s.wait_connected()
    s.done("second-start")
    again = p.client_area()[:2]
    s.expect(again == parked, f"the window starts at {again}, the first run left it at {parked}")


def recovery(s):
    """A run killed without a word after an earlier run was stopped and saved: the next start offers its
    records back, and they can be saved; the recovered recording stops at its last record, not at the stop
    of the saved run before it."""
    p = s.start_program()
    s.wait_connected()
    p.record(SECONDS_RECORDED)
    first = s.files / "stopped run.vdmm"
    p.choose_file(["alt+f", "a"], first)
    s.require(first.exists(), f"Save As wrote no {first}")
    earlier_stop = s.recording_times(first)[1]
    s.done("first-run-saved")
    p.activate()
    p.click(START_BUTTON)
    time.sleep(SECONDS_RECORDED)
    journal = s.settings / JOURNAL_FILE
    s.expect(journal.exists(), f"no {JOURNAL_FILE} in the settings folder while recording")
    time.sleep(1.5)  # one more second's block reaches the disk
    s.done("recording")
    p.process.kill()  # as a crash or a power cut would end it
    p.process.wait()
    p = s.start_program("rv7300s-after-kill")
    p.answer("Recover the records that were not saved?", "y")
    s.done("recovered")
    s.expect(not list(s.settings.glob("recording-*" + ".journal")),
             f"a journal was kept aside after Yes: {sorted(os.listdir(s.settings))}")
    p.activate()
    p.click(RECORD_TAB)
    s.done("recovered-start-and-stop")  # the record page: its Start and Stop times, for a look
    saved = s.files / "recovered.vdmm"
    p.choose_file(["alt+f", "a"], saved)
    s.require(saved.exists(), f"Save As wrote no {saved} after the recovery")
    count = s.recording_count(saved)
    s.expect(count >= 2 * (SECONDS_RECORDED - 1),
             f"{saved.name} holds {count} records of two {SECONDS_RECORDED} s runs")
    start, stop, last = s.recording_times(saved)
    s.require(earlier_stop < start, f"the killed run started at {start}, not after the saved run's stop "
                                    f"{earlier_stop}: nothing to tell the two stops apart")
    s.expect(start <= stop, f"{saved.name} stops at {stop}, before its start {start}")
    s.expect(last <= stop, f"{saved.name} stops at {stop}, before its last record at {last}")
    s.expect(not journal.exists(), f"{JOURNAL_FILE} is still there after the records were saved")
    s.done("saved")
    leave(s, p)


def clear(s):
    """Clear: its Cancel clears nothing; All Clear of records not saved asks first, and Enter (No) keeps them and
    their journal; Yes clears them, and rv7300s-cli recover brings them back from the last discarded run."""
    p = s.start_program()
    s.wait_connected()
    p.record(SECONDS_RECORDED)
    journal = s.settings / JOURNAL_FILE
    s.require(journal.exists(), f"no {JOURNAL_FILE} for the unsaved run")
    s.done("recorded")
    recorded = p.looks(RECORD_PAGES)
    p.clear(CLEAR_CANCEL)
    s.done("clear-cancelled")
    s.expect(p.looks(RECORD_PAGES) == recorded, "the record pages changed with the Clear dialog's Cancel")
    s.expect(journal.exists(), f"{JOURNAL_FILE} went with the Clear dialog's Cancel")
    p.clear(ALL_CLEAR)
    p.answer("N records are not saved. Clear them all?", "Return")
    s.done("all-clear-declined")
    s.expect(journal.exists(), f"{JOURNAL_FILE} went although All Clear was declined")
    saved = s.files / "kept.vdmm"
    p.choose_file(["alt+f", "a"], saved)
    s.require(saved.exists(), f"Save As wrote no {saved}")
    count = s.recording_count(saved)
    s.expect(count >= SECONDS_RECORDED - 1, f"{saved.name} holds {count} records after a {SECONDS_RECORDED} s run")
    # Appended to the saved recording, not saved again: asked again, and Yes clears.
    p.record(SECONDS_RECORDED)
    p.clear(ALL_CLEAR)
    p.answer("N records are not saved. Clear them all?", "y")
    s.done("all-cleared")
    s.expect(not journal.exists(), f"{JOURNAL_FILE} is still there after everything was cleared")
    discarded = s.settings / DISCARDED_JOURNAL_FILE
    s.require(discarded.exists(), f"no {DISCARDED_JOURNAL_FILE}: the records cleared are gone")
    out = s.files / "all cleared.vdmm"
    run(str(s.bin / "rv7300s-cli"), "recover", str(discarded), str(out))
    recovered = s.recording_count(out)
    s.expect(recovered >= count + SECONDS_RECORDED - 1,
             f"recover brought back {recovered} records of the {count} saved and a {SECONDS_RECORDED} s run after")
    leave(s, p)  # nothing unsaved: no question


def exit_choices(s):
    """Exit with a run not saved: "Save data?" has Cancel (back to the window, the run as it was) and Yes as its
    default (Enter saves); No ends the program and keeps the run's journal as the last discarded run, which
    rv7300s-cli recover brings back until the next discard takes its place."""
    exit_question = "This will exit the application. Do you want to proceed?"
    journal = s.settings / JOURNAL_FILE
    discarded = s.settings / DISCARDED_JOURNAL_FILE
    p = s.start_program()
    s.wait_connected()
    p.record(SECONDS_RECORDED)
    s.done("recorded")
    p.keys("Escape")
    p.answer(exit_question, "y")
    p.answer("Save data?", "Escape")
    time.sleep(1)
    s.done("save-question-cancelled")
    s.expect(journal.exists(), f"{JOURNAL_FILE} went with Cancel to \"Save data?\"")
    s.expect(not discarded.exists(), f"{DISCARDED_JOURNAL_FILE} was made although nothing was discarded")
    saved = s.files / "enter at exit.vdmm"
    p.keys("Escape")
    p.answer(exit_question, "y")
    p.answer("Save data?", "Return")
    p.dialog("the Save As dialog that Enter in \"Save data?\" opens", "file-dialog")
    p.type_path(saved)
    status = p.wait_ended()
    s.expect(status == 0, f"rv7300s ended with status {status} after saving at exit")
    s.require(saved.exists(), f"Enter in \"Save data?\" wrote no {saved}")
    count = s.recording_count(saved)
    s.expect(count >= SECONDS_RECORDED - 1, f"{saved.name} holds {count} records after a {SECONDS_RECORDED} s run")

    recovered = []
    for n, seconds in enumerate((2, 5)):
        p = s.start_program(f"rv7300s-discarding-{n + 1}")  # a clean exit left nothing to recover
        s.wait_connected()
        p.record(seconds)
        p.keys("Escape")
        p.answer(exit_question, "y")
        p.answer("Save data?", "n")
        status = p.wait_ended()
        s.step = f"discarded-{n + 1}"
        s.desktop.screenshot(s.step)
        s.expect(status == 0, f"rv7300s ended with status {status} after No to \"Save data?\"")
        s.expect(not journal.exists(), f"{JOURNAL_FILE} stayed after the run was discarded")
        s.require(discarded.exists(), f"no {DISCARDED_JOURNAL_FILE}: the discarded run is gone")
        out = s.files / f"discarded {n + 1}.vdmm"
        run(str(s.bin / "rv7300s-cli"), "recover", str(discarded), str(out))
        recovered.append(s.recording_count(out))
    s.expect(recovered[0] >= 1 and recovered[1] > recovered[0],
             f"recover brought back {recovered} records of a 2 s and then a 5 s discarded run")
    s.expect(sorted(f.name for f in s.settings.glob("*.journal")) == [DISCARDED_JOURNAL_FILE],
             f"journals left in the settings folder: {sorted(os.listdir(s.settings))}")


def settings_kept(s):
    """A setting changed with OK, and the language, are written at once: killed right after, the program starts
    again with them."""
    settings_file = s.settings / SETTINGS_FILE

    def stored(name):
        shown = run(str(s.bin / "rv7300s-cli"), "settings", "show", str(settings_file))
        return dict(line.split(": ", 1) for line in shown.splitlines() if ": " in line).get(name)

    p = s.start_program()
    s.wait_connected()
    p.keys("alt+s")
    dialog = p.dialog("the settings dialog", "settings")
    p.click(RECORD_SETTING_TAB, dialog)
    p.click(INTERVAL_SECONDS, dialog)
    s.desktop.key("ctrl+a")
    s.desktop.type("2")
    s.desktop.key("Return")  # OK
    p.wait_closed(dialog, "the settings dialog")
    s.done("interval-2s")
    p.process.kill()  # as a crash or a power cut would end it
    p.process.wait()
    s.require(settings_file.exists(), f"no {SETTINGS_FILE} after the settings dialog's OK")
    s.expect(stored("intervalSeconds") == "2", f"{SETTINGS_FILE} holds intervalSeconds {stored('intervalSeconds')}")

    p = s.start_program("rv7300s-after-kill")
    s.wait_connected()
    s.done("restarted")  # the information page reads Interval 2s
    p.keys("alt+l", "j")
    time.sleep(1)
    s.done("japanese")
    p.process.kill()
    p.process.wait()
    s.expect(stored("language") == "0", f"{SETTINGS_FILE} holds language {stored('language')} after Japanese")
    s.expect(stored("intervalSeconds") == "2", f"{SETTINGS_FILE} lost intervalSeconds: {stored('intervalSeconds')}")
    p = s.start_program("rv7300s-japanese")
    s.wait_connected()
    s.done("restarted-japanese")
    leave(s, p)


def graph(s):
    """The graph of a run: emptied by a manual sample after it, back as it was when Clear last removes that sample;
    a file reopens with the graph its records give: the run on scales of its own readings, or no line when saved
    after a manual sample (also from a file that an earlier version wrote then, with its reset scales and the run's
    first record)."""
    p = s.start_program()
    s.wait_connected()
    p.record(GRAPH_SECONDS)
    p.click(GRAPH_TAB)
    time.sleep(0.5)
    run_graph = p.graph()
    rows = p.plotted_rows()
    s.done("run")
    s.require(len(rows) > 3, f"the run's line crosses {len(rows)} rows of the graph")
    p.click(RECORD_TAB)
    p.click(MANUAL_BUTTON)
    p.click(GRAPH_TAB)
    s.done("manual-sample")
    s.expect(not p.plotted_rows(), "the graph still shows a line after the manual sample")
    p.clear(CLEAR_LAST)
    time.sleep(0.5)
    s.done("manual-sample-cleared")
    s.expect(p.graph() == run_graph, "the run's graph is not back as it was after Clear last removed the manual sample")

    with_run = s.files / "run.vdmm"
    p.choose_file(["alt+f", "a"], with_run)
    p.click(RECORD_TAB)
    p.click(MANUAL_BUTTON)
    after_manual = s.files / "after manual.vdmm"
    p.choose_file(["alt+f", "a"], after_manual)
    s.require(with_run.exists() and after_manual.exists(), f"Save As wrote {sorted(os.listdir(s.files))}")
    # The same file as the earlier version wrote it: its graph's first record (the last four int32 of the file
    # are the time span, the base interval, the first record and whether the sub reading shows) still at the run.
    earlier = s.files / "earlier manual.vdmm"
    data = bytearray(after_manual.read_bytes())
    data[-8:-4] = (1).to_bytes(4, "little")
    earlier.write_bytes(bytes(data))
    p.clear(ALL_CLEAR)  # saved: no question
    p.click(GRAPH_TAB)
    p.choose_file(["alt+f", "o"], with_run)
    time.sleep(0.5)
    s.done("opened-run")
    s.expect(p.graph() == run_graph, f"{with_run.name} opens with another graph than its run had")
    for file in (after_manual, earlier):
        p.choose_file(["alt+f", "o"], file)
        time.sleep(0.5)
        s.done(f"opened-{file.stem.replace(' ', '-')}")
        made_up = p.plotted_rows()
        s.expect(not made_up, f"{file.name} (saved after a manual sample) opens with a line in rows "
                              f"{made_up[0] if made_up else ''}-{made_up[-1] if made_up else ''}")


def records_around_the_gap(s, recording):
    """The records before and after the one gap of 3 s or more in a recording's times; a recording with
    another number of such gaps is a failure (0, 0)."""
    csv = recording.with_suffix(".csv")
    run(str(s.bin / "rv7300s-cli"), "export", str(recording), str(csv), "--language", "en")
    rows = csv.read_text(encoding="cp1252").splitlines()
    header = next(i for i, row in enumerate(rows) if row.startswith("No,"))
    seconds = [int(h) * 3600 + int(m) * 60 + int(sec)
               for h, m, sec in (row.split(",")[2].split(":") for row in rows[header + 1:])]
    gaps = [i for i in range(1, len(seconds)) if seconds[i] - seconds[i - 1] >= 3]
    s.expect(len(gaps) == 1, f"the times of {recording.name} {seconds} show {len(gaps)} gaps of 3 s or more")
    return (gaps[0], len(seconds) - gaps[0]) if len(gaps) == 1 else (0, 0)


def reconnect(s):
    """The meter pulled during a recording and plugged back: the window reconnects by itself without
    ":FACT:INIT", gives the meter back the run's range and SLOW that its keys changed while it was away, and
    the same run goes on in the same store; the list shows the gap, the graph draws no line across it."""
    p = s.start_program()
    s.wait_connected()
    p.activate()
    p.click(START_BUTTON)
    time.sleep(SECONDS_RECORDED)
    s.done("recording")
    pulled_at = len(s.heard())
    s.meter_line("hangup")
    for key in ("status 11 1", "status 14 1"):  # auto-ranging and SLOW, pressed at the meter while away
        s.meter_line(key)
    time.sleep(4)  # the window finds the meter silent and waits for it
    s.done("meter-away")
    s.meter_line("plugin")
    wait_for("the window to give the meter the run's state back",
             lambda: p.check_alive() or ":SYST:SLOW 0" in s.heard()[pulled_at:])
    back_at = len(s.heard())
    wait_for("readings after the reconnection",
             lambda: p.check_alive() or s.heard()[back_at:].count(MAIN_READING) > 2)
    time.sleep(SECONDS_RECORDED)
    s.done("meter-back")
    # The journal follows the run across the gap: a copy of it, taken while the run goes on, holds both sides.
    time.sleep(1.5)  # one more second's block reaches the disk
    copy = s.files / "journal copy.journal"
    shutil.copyfile(s.settings / JOURNAL_FILE, copy)
    run(str(s.bin / "rv7300s-cli"), "recover", str(copy), str(s.files / "journal copy.vdmm"))
    before, after = records_around_the_gap(s, s.files / "journal copy.vdmm")
    s.expect(before >= SECONDS_RECORDED - 1 and after >= SECONDS_RECORDED - 1,
             f"the journal holds {before} records before the gap and {after} after it")
    p.click(STOP_BUTTON)
    heard = s.heard()[pulled_at:]
    s.expect(":FACT:INIT" not in heard, f"the meter was reset after the reconnection: {heard[:12]}")
    for restore in (":CONF DCV,6", ":SYST:SLOW 0"):
        s.expect(restore in heard, f"no {restore} after the reconnection: {heard[:12]}")
    s.done("stopped")

    saved = s.files / "across the gap.vdmm"
    p.choose_file(["alt+f", "a"], saved)
    s.require(saved.exists(), f"Save As wrote no {saved}")
    count = s.recording_count(saved)
    info = dict(line.split(": ", 1) for line in run(str(s.bin / "rv7300s-cli"), "info", str(saved)).splitlines()
                if ": " in line)
    s.expect(info.get("runRecords") == str(count), f"the run holds {info.get('runRecords')} of {count} records")
    before, after = records_around_the_gap(s, saved)
    s.expect(before >= SECONDS_RECORDED - 1 and after >= SECONDS_RECORDED, f"{saved.name} holds {before} records "
             f"before the gap and {after} after it")
    p.activate()
    s.done("list")
    p.click(GRAPH_TAB)
    s.done("graph")
    p.click(RECORD_TAB)
    leave(s, p)


SCENARIOS = {"language": language, "files": files, "exit": exit_with_recording, "restart": restart,
             "recovery": recovery, "clear": clear, "exit-choices": exit_choices, "settings-kept": settings_kept,
             "graph": graph, "reconnect": reconnect}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    bin_dir = Path(sys.argv[1]).resolve()
    name = sys.argv[2]
    out = Path(os.environ.get("RV7300S_E2E_OUT") or bin_dir.parent / "e2e") / name
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.png"):
        old.unlink()
    scenario = Scenario(bin_dir, out)
    try:
        scenario.start()
        SCENARIOS[name](scenario)
    except (Failure, subprocess.TimeoutExpired, OSError) as failure:
        print(f"FAILED: {name}, after step '{scenario.step}': {failure}", file=sys.stderr)
        if scenario.desktop.env:
            try:
                shot = scenario.desktop.screenshot("failure")
                print(f"screen at the failure: {shot}", file=sys.stderr)
            except Failure:
                pass
        return 1
    finally:
        scenario.close()
    if scenario.failures:
        print(f"FAILED: {name}:\n  " + "\n  ".join(scenario.failures), file=sys.stderr)
        return 1
    print(f"passed: {name} (screenshots in {out})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built gradix on a real X server, used as a person would.

Starts its own Xvfb and session bus, runs the program in fresh temporary home
and configuration folders, types, pastes and clicks with xdotool, puts text on
the clipboard and reads it with xclip, reads the files from disk, and checks
what a user would see: the window's title and height, the report on the
clipboard and in the desktop file, the language file. Expected values come
from the script's own calculation.

Usage: gradix_e2e.py PROGRAM CONTACT_EMAIL
"""

import datetime
import os
import random
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Failure, ProgramRun, ask_to_close, fail, run_tool,  # noqa: E402
                      start_session_bus, start_x_server, wait_for)
# The conversions of the first start: a point and a comma in each field.
from conversion_table import CONVERSION_TABLE  # noqa: E402

PROGRAM = ""
EMAIL = ""

# The window's controls, in twips (15 to a pixel) from the top-left of the client area.
TWIPS_PER_PIXEL = 15
CLIENT_WIDTH = 5745
NORMAL_HEIGHT = 2745
WARNING_HEIGHT = 3450
CONTROLS = {  # left, top, width, height
    "Text1": (240, 240, 1575, 375),
    "Text2": (240, 720, 1575, 375),
    "Text3": (240, 1200, 1575, 375),
    "Text4": (240, 1680, 1575, 375),
    "Check1": (2325, 150, 3480, 465),
    "Command1": (225, 2250, 1590, 330),
}
FIELD_OF_SCALE = {"C": "Text1", "F": "Text2", "R": "Text3", "K": "Text4"}

RUSSIAN_TITLE = "Градикс   ver. 6.0"
ENGLISH_TITLE = "Gradix   ver. 6.0"
MESSAGE_TITLE = "Gradix"



# ---- The script's own calculation of what the window must show ----


def write_number(v):
    """A value as the fields show it: 15 significant digits, a blank before a
    value that is not negative, E for the exponent."""
    if v == 0:
        return " 0"
    text = "%.15g" % v
    mantissa, _, exponent = text.partition("e")
    if exponent:
        text = mantissa + "E" + exponent[0] + exponent[1:].rjust(2, "0")
    return text if v < 0 else " " + text


def read_number(text):
    # The inputs used here are plain decimal numbers.
    return float(text) if text.strip() else 0.0


def convert(scale, x):
    """The three other fields for a reading x typed in `scale`, each step in the
    program's order and rounding, and whether the warning opens."""
    if scale == "C":
        values = {"F": (9 / 5) * x + 32, "R": (4 / 5) * x, "K": x + 273.15}
    elif scale == "F":
        values = {"C": (x - 32) * (5 / 9), "R": (x - 32) * (4 / 9),
                  "K": (x - 32) * (5 / 9) + 273.15}
    elif scale == "R":
        values = {"C": (5 / 4) * x, "F": (9 / 4) * x + 32, "K": (5 / 4) * x + 273.15}
    else:
        values = {"C": x - 273.15, "F": (x - 273.15) * (9 / 5) + 32,
                  "R": (x - 273.15) * (4 / 5)}
    texts = {s: write_number(v) for s, v in values.items()}
    celsius = read_number(texts["C"]) if scale != "C" else x
    warns = not (celsius + 273.15 > 0)
    return texts, warns


def expected_line(scale, typed):
    """The report line without its stamp: the typed field first (its commas
    turned into points), then the others in the order C, F, R, K."""
    shown = typed.replace(",", ".")
    texts, warns = convert(scale, read_number(shown))
    texts[scale] = shown
    order = [scale] + [s for s in "CFRK" if s != scale]
    pieces = [texts[s] + "° " + s for s in order]
    return " = ".join(pieces), warns


def check_calculator():
    # The script's calculation against values known by hand.
    known = [
        ("C", "36,6", "36.6° C =  97.88° F =  29.28° R =  309.75° K", False),
        ("F", "0", "0° F = -17.7777777777778° C = -14.2222222222222° R =  255.372222222222° K",
         False),
        ("R", "80", "80° R =  100° C =  212° F =  373.15° K", False),
        ("K", "0", "0° K = -273.15° C = -459.67° F = -218.52° R", True),
    ]
    for scale, typed, line, warns in known:
        got = expected_line(scale, typed)
        if got != (line, warns):
            fail("The test's own calculation is wrong for %r: %r." % (typed, got))


# ---- Tools ----


def run(args, timeout=10, check=True):
    return run_tool(args, TOOLS_ENV, timeout, check)




def need_tools():
    missing = [t for t in ("Xvfb", "xdotool", "xclip", "xdpyinfo") if shutil.which(t) is None]
    if missing:
        fail("The end-to-end test needs %s; install xvfb, xdotool, xclip and x11-utils "
             "(tools/test.sh does)." % ", ".join(missing))


# ---- The program and its windows ----


class Gradix(ProgramRun):
    """One run of the program in the given home and configuration folders."""

    def __init__(self, home, config, runtime, workdir, name, extra_env=None):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("LC_", "XDG_", "QT_", "DBUS_", "WAYLAND"))
               and k not in ("LANGUAGE", "XAUTHORITY", "SESSION_MANAGER")}
        env.update(DISPLAY=X_SERVER.display, HOME=home, XDG_CONFIG_HOME=config,
                   XDG_RUNTIME_DIR=runtime, LANG="ru_RU.UTF-8", QT_QPA_PLATFORM="xcb",
                   DBUS_SESSION_BUS_ADDRESS=BUS.address)
        env.update(extra_env or {})
        self.name = name
        super().__init__([PROGRAM], env, os.path.join(workdir, name + ".log"), home, X_SERVER)
        RUNS.append(self)

    def assert_alive(self, when):
        if not self.alive():
            fail("gradix ended (exit status %s) %s; its output:\n%s"
                 % (self.process.returncode, when, self.report()))

    def windows(self):
        """The program's visible top-level windows and their titles."""
        self.assert_alive("while its windows were looked for")
        found = run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                    check=False)
        result = []
        for wid in found.stdout.decode().split():
            name = run(["xdotool", "getwindowname", wid], check=False)
            if name.returncode == 0:
                result.append((wid, name.stdout.decode().rstrip("\n")))
        return result

    def main_window(self):
        titles = (RUSSIAN_TITLE, ENGLISH_TITLE)
        return wait_for("the main window",
                        lambda: next((w for w, t in self.windows() if t in titles), None))

    def window_titled(self, title, timeout=30.0):
        return wait_for('a window titled "%s"' % title,
                        lambda: next((w for w, t in self.windows() if t == title), None),
                        timeout)

def title_of(wid):
    return run(["xdotool", "getwindowname", wid]).stdout.decode().rstrip("\n")


def geometry_of(wid):
    out = run(["xdotool", "getwindowgeometry", "--shell", wid]).stdout.decode()
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["WIDTH"]), int(values["HEIGHT"])


def pixels_per_twip(wid):
    width, _ = geometry_of(wid)
    scale = width / (CLIENT_WIDTH / TWIPS_PER_PIXEL)
    if abs(scale - round(scale)) > 0.01 or scale < 1:
        fail("The window is %d pixels wide, not %d." % (width, CLIENT_WIDTH // TWIPS_PER_PIXEL))
    return scale / TWIPS_PER_PIXEL


def client_height(wid, scale):
    return round(geometry_of(wid)[1] / (scale * TWIPS_PER_PIXEL)) * TWIPS_PER_PIXEL


def focus(wid):
    run(["xdotool", "windowfocus", "--sync", wid])


def click(wid, control):
    left, top, width, height = CONTROLS[control]
    scale = pixels_per_twip(wid)
    x = int((left + width / 2) * scale)
    y = int((top + height / 2) * scale)
    run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1"])


def type_text(text):
    run(["xdotool", "type", "--delay", "15", "--", text])


def press(key):
    run(["xdotool", "key", key])


def put_on_clipboard(text):
    """Makes xclip own the clipboard with `text` (UTF-8, control characters and
    all), as another program's copy would; it serves the text until the
    program takes the clipboard over."""
    data = text.encode("utf-8")
    try:
        # xclip stays in the background as the owner: its output goes nowhere,
        # or this call would wait for it.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=data, env=TOOLS_ENV,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10,
                       check=True)
    except (subprocess.TimeoutExpired, subprocess.CalledProcessError) as e:
        fail("xclip could not take the clipboard: %s." % e)
    wait_for("xclip to own the clipboard",
             lambda: run(["xclip", "-selection", "clipboard", "-o"], check=False).stdout == data)


def clipboard():
    got = run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"], check=False)
    return got.stdout.decode("utf-8") if got.returncode == 0 else None


STAMP = re.compile(r"\t\( (\d\d):(\d\d):(\d\d)    (\d\d)\.(\d\d)\.(\d{4}) \)")


def split_stamp(line):
    """A report line's values and signs, and the time of its stamp, which must
    read TAB "( hh:mm:ss    dd.mm.yyyy )"."""
    tab = line.find("\t")
    m = STAMP.fullmatch(line, tab) if tab >= 0 else None
    if not m:
        fail('The report line %r does not end in a stamp TAB "( hh:mm:ss    dd.mm.yyyy )".'
             % line)
    hh, mm, ss, dd, mo, yyyy = (int(g) for g in m.groups())
    return line[:tab], datetime.datetime(yyyy, mo, dd, hh, mm, ss)


def check_report(text, header, lines, where, before=""):
    """A report text of CR LF lines: the header, then `before` (lines written
    by other means), then `lines` (pairs of the stamp-free line and the moment
    its Enter was pressed), in order. A stamp is the time of its calculation,
    up to a second old. The program's clock gives the stamp from its first
    tick, a second after start: lines without one (and so without a TAB) may
    come first, none after a stamped line."""
    if not text.endswith("\r\n"):
        fail("The report in %s does not end in CR LF: %r." % (where, text[-80:]))
    if not text.startswith(header + "\r\n"):
        fail("The report in %s starts with %r, not %r."
             % (where, text.split("\r\n", 1)[0], header))
    if before:
        if not text.startswith(header + "\r\n" + before):
            fail("The report in %s does not start with its header and the %d lines before "
                 "the calculations." % (where, before.count("\r\n")))
        text = header + "\r\n" + text[len(header) + 2 + len(before):]
    got = text[:-2].split("\r\n")
    if len(got) - 1 != len(lines):
        fail("The report in %s holds %d lines, expected %d: %r."
             % (where, len(got) - 1, len(lines), got[1:]))
    stamped = False
    for number, (line, (want, pressed)) in enumerate(zip(got[1:], lines), 1):
        if "\t" not in line and not stamped:
            if line != want:
                fail("Report line %d in %s is %r, expected %r." % (number, where, line, want))
            continue
        values, stamp = split_stamp(line)
        stamped = True
        if values != want:
            fail("Report line %d in %s is %r, expected %r." % (number, where, values, want))
        if not (pressed - datetime.timedelta(seconds=3) <= stamp
                <= pressed + datetime.timedelta(seconds=1)):
            fail("The stamp of report line %d in %s is %s, but Enter was pressed at %s."
                 % (number, where, stamp, pressed.strftime("%H:%M:%S")))


def russian_header():
    return "Вычисления были проведены программой Местраго Борвина Тальмировича ( %s )" % EMAIL


def english_header():
    return "Calculations were carried out(spent) Borvin Mestrago's by program ( %s )" % EMAIL


class Session:
    """What the user has done in one run, to check the clipboard against:
    the report's header, the lines written before its calculations (`before`)
    and the calculations' lines."""

    def __init__(self, app, wid, header, before="", timeout=30.0):
        self.app, self.wid, self.header = app, wid, header
        self.before, self.timeout = before, timeout
        self.scale = pixels_per_twip(wid)
        self.lines = []
        self.stamp_seen = False

    def calculate(self, scale, typed, click_first=True, until_stamped=False):
        """Clicks into the scale's field (which empties the fields), types and
        presses Enter (with until_stamped, until the line carries the stamp);
        checks the clipboard and returns whether the warning should open."""
        if click_first:
            click(self.wid, FIELD_OF_SCALE[scale])
        type_text(typed)
        if until_stamped:
            return self.enter_until_stamped(scale, typed)
        return self.enter(scale, typed)

    def paste(self, scale, pasted, converted):
        """Clicks into the scale's field, pastes `pasted` from the clipboard
        with Ctrl+V and presses Enter; the field must have taken `converted`."""
        click(self.wid, FIELD_OF_SCALE[scale])
        put_on_clipboard(pasted)
        press("ctrl+v")
        return self.enter(scale, converted)

    def enter(self, scale, shown):
        """Presses Enter in the scale's field, which holds `shown`; checks that
        the clipboard's report holds one more line, for that text, and that it
        carries the stamp once an earlier line did. Returns whether the
        warning should open."""
        line, warns = expected_line(scale, shown)
        pressed = datetime.datetime.now()
        press("Return")
        self.lines.append((line, pressed))
        self.pressed = time.monotonic()
        want = self.before.count("\r\n") + len(self.lines) + 1
        text = wait_for(
            "the clipboard to hold %d report lines" % len(self.lines),
            lambda: (lambda t: t if t is not None and t.count("\r\n") >= want else None)(
                clipboard()), self.timeout)
        check_report(text, self.header, self.lines, "the clipboard", self.before)
        self.report = text
        self.newest = text[:-2].rsplit("\r\n", 1)[1]
        if "\t" in self.newest:
            self.stamp_seen = True
        elif self.stamp_seen:
            fail("The report line %r carries no stamp, though an earlier one did."
                 % self.newest)
        self.app.assert_alive("after a calculation")
        return warns

    def enter_until_stamped(self, scale, shown, timeout=15.0):
        """Presses Enter in the scale's field until the newest line carries the
        stamp, which the program's clock gives from its first tick, a second
        after start (later under a sanitizer). Each Enter repeats the same
        calculation and adds its line. Returns whether the warning should open."""
        deadline = time.monotonic() + timeout
        while True:
            warns = self.enter(scale, shown)
            if self.stamp_seen:
                return warns
            if time.monotonic() > deadline:
                fail("No report line carried a stamp within %.0f s of the first Enter "
                     "(%d lines)." % (timeout, len(self.lines)))
            time.sleep(0.1)

    def height(self):
        return client_height(self.wid, self.scale)


# ---- The scenes ----


def first_start(root):
    home, config = os.path.join(root, "home"), os.path.join(root, "config")
    os.makedirs(os.path.join(home, "Рабочий стол"))
    os.makedirs(config)
    app = Gradix(home, config, RUNTIME, root, "first-start")
    wid = app.window_titled(RUSSIAN_TITLE)
    language_file = os.path.join(config, "gradix", "Setuplog.log")
    wait_for("the language file to be created holding 0",
             lambda: os.path.exists(language_file)
             and open(language_file, "rb").read() == b" 0 \r\n")
    focus(wid)
    session = Session(app, wid, russian_header())
    if session.height() != NORMAL_HEIGHT:
        fail("The window's client height is %d twips at start, not %d."
             % (session.height(), NORMAL_HEIGHT))
    # A point and a comma in each of the four fields; the first one until the
    # clock gives the stamp.
    for number, (scale, typed) in enumerate(CONVERSION_TABLE):
        if session.calculate(scale, typed, until_stamped=number == 0):
            fail("The test expects no warning for %r in %s." % (typed, scale))
        if session.height() != NORMAL_HEIGHT:
            fail("The window grew after %r in %s, which is above absolute zero."
                 % (typed, scale))
    desktop_file = os.path.join(home, "Рабочий стол", "gradix.txt")
    if os.path.exists(desktop_file):
        fail("The report file was written although its box was not ticked.")

    # 0 K: the window grows for five seconds, then shrinks back.
    if not session.calculate("K", "0"):
        fail("The test expects a warning for 0 K.")
    wait_for("the window to grow to %d twips for the warning" % WARNING_HEIGHT,
             lambda: session.height() == WARNING_HEIGHT, timeout=3)
    wait_for("the window to shrink back after the warning",
             lambda: session.height() == NORMAL_HEIGHT, timeout=10)
    shown = time.monotonic() - session.pressed
    if not 4.5 <= shown <= 8.0:
        fail("The warning showed for %.1f s, not five." % shown)

    # Ticking the file box: the report goes stamped to the desktop file too,
    # holding the header and the lines made since.
    click(wid, "Check1")
    filed_from = len(session.lines)
    for scale, typed in [("C", "100"), ("R", "-8,8")]:
        session.calculate(scale, typed)
    # Pasted text: line breaks and control characters (C0, DEL, C1) never
    # reach the field, so a calculation is one report line that states the
    # text converted.
    for scale, pasted, converted in [("C", "5\r\n6", "56"),
                                     ("F", "1\n000", "1000"),
                                     ("K", "\u202e\x1b3\x001\x7f0\u200b\r,\t5\x85\u2028", "310,5")]:
        session.paste(scale, pasted, converted)
    # After a result, Alt+letter and Ctrl+digit make no character: they
    # neither empty the fields nor type, and Enter reports the same again.
    session.calculate("C", "100")
    press("alt+a")
    press("ctrl+1")
    session.enter("C", "100")
    # Ctrl+Z is a character: it empties the fields, and nothing brings back
    # what the emptying took.
    press("ctrl+z")
    session.enter("C", "")
    filed = session.lines[filed_from:]
    content = wait_for("the report file to hold %d lines" % len(filed),
                       lambda: os.path.exists(desktop_file)
                       and (lambda b: b if b.count(b"\r\n") == len(filed) + 2 else None)(
                           open(desktop_file, "rb").read()))
    text = content.decode("utf-8")
    if not text.endswith("\r\n\r\n"):
        fail("The report file does not end with one extra CR LF: %r." % text[-80:])
    check_report(text[:-2], russian_header(), filed, "the report file")
    # The file's lines and the clipboard's last lines are the same, stamps and all.
    if not clipboard().endswith(text[:-2].split("\r\n", 1)[1]):
        fail("The report file's lines differ from the clipboard's.")

    # The language button: English texts, the choice remembered, the report
    # restarted with the English header, the cursor in the Fahrenheit field.
    click(wid, "Command1")
    wait_for("the English title", lambda: title_of(wid) == ENGLISH_TITLE)
    wait_for("the language file to hold 1",
             lambda: open(language_file, "rb").read() == b" 1 \r\n")
    session.header = english_header()
    session.lines = []
    session.calculate("F", "212", click_first=False)
    text = wait_for("the report file to start again with the English header",
                    lambda: (lambda t: t if t.startswith(english_header()) else None)(
                        open(desktop_file, "rb").read().decode("utf-8")))
    if not text.endswith("\r\n\r\n"):
        fail("The report file does not end with one extra CR LF: %r." % text[-80:])
    check_report(text[:-2], english_header(), session.lines, "the report file")
    app.assert_alive("at the end of the first run")
    app.stop()
    return home, config, language_file


def second_start(root, home, config, language_file):
    app = Gradix(home, config, RUNTIME, root, "second-start")
    # The design-time title shows until the language is applied.
    wid = app.main_window()
    wait_for("the remembered English title", lambda: title_of(wid) == ENGLISH_TITLE)
    if open(language_file, "rb").read() != b" 1 \r\n":
        fail("The second start changed the language file.")
    focus(wid)
    session = Session(app, wid, english_header())
    # Typed without a click: the English start puts the cursor in Fahrenheit.
    session.calculate("F", "32", click_first=False, until_stamped=True)
    app.assert_alive("at the end of the second run")
    app.stop()


def start_without_desktop(root):
    home, config = os.path.join(root, "bare-home"), os.path.join(root, "bare-config")
    os.makedirs(home)
    os.makedirs(config)
    app = Gradix(home, config, RUNTIME, root, "no-desktop")
    box = app.window_titled(MESSAGE_TITLE)
    if any(title == RUSSIAN_TITLE for _, title in app.windows()):
        fail("The main window was shown before the message about the missing desktop.")
    # The box stays until it is dismissed.
    time.sleep(0.5)
    if any(title == RUSSIAN_TITLE for _, title in app.windows()):
        fail("The main window was shown while the message box was still open.")
    focus(box)
    press("Return")
    wid = app.window_titled(RUSSIAN_TITLE)
    wait_for("the message box to close",
             lambda: all(title != MESSAGE_TITLE for _, title in app.windows()))
    language_file = os.path.join(config, "gradix", "Setuplog.log")
    if open(language_file, "rb").read() != b" 0 \r\n":
        fail("The language file was not created on a start without a desktop folder.")

    # The file box ticked: a message says the report could not be saved, the
    # clipboard still gets it, and the program goes on.
    focus(wid)
    session = Session(app, wid, russian_header())
    session.calculate("C", "4", until_stamped=True)
    click(wid, "Check1")
    session.calculate("C", "5")
    problem = app.window_titled(MESSAGE_TITLE)
    focus(problem)
    press("Return")
    wait_for("the message box to close",
             lambda: all(title != MESSAGE_TITLE for _, title in app.windows()))
    app.assert_alive("after the report could not be saved")
    focus(wid)
    session.calculate("C", "6")
    problem = app.window_titled(MESSAGE_TITLE)
    focus(problem)
    press("Return")
    app.assert_alive("at the end of the run without a desktop folder")
    app.stop()


def ended_during_the_start_up_box(root):
    """SIGTERM or SIGHUP (a logout) while the start-up message box is open ends
    the program, as it does once the window is up: the box closes, the main
    window never opens, and the exit status is 0."""
    for how in (signal.SIGTERM, signal.SIGHUP):
        name = "box-" + how.name
        home, config = os.path.join(root, name + "-home"), os.path.join(root, name + "-config")
        os.makedirs(home)
        os.makedirs(config)
        app = Gradix(home, config, RUNTIME, root, name)
        app.window_titled(MESSAGE_TITLE)
        app.process.send_signal(how)
        try:
            status = app.process.wait(10)
        except subprocess.TimeoutExpired:
            fail("gradix did not end within 10 s of %s with its start-up message box open."
                 % how.name)
        if status != 0:
            fail("gradix ended with status %s after %s during its start-up message box; "
                 "its output:\n%s" % (status, how.name, app.report()))
        app.stop()


def start_with_special_files(root):
    """A FIFO or a link to /dev/zero at the language file's place and at
    user-dirs.dirs: the window comes up in Russian all the same, standard error
    names the language file, and both places are left as they were."""
    for name, language_kind, dirs_kind in (("fifo-language", "fifo", "zeros"),
                                           ("zeros-language", "zeros", "fifo")):
        home, config = os.path.join(root, name + "-home"), os.path.join(root, name + "-config")
        os.makedirs(os.path.join(home, "Рабочий стол"))
        os.makedirs(os.path.join(config, "gradix"))
        language_file = os.path.join(config, "gradix", "Setuplog.log")
        places = ((language_file, language_kind),
                  (os.path.join(config, "user-dirs.dirs"), dirs_kind))
        for place, kind in places:
            if kind == "fifo":
                os.mkfifo(place)
            else:
                os.symlink("/dev/zero", place)
        app = Gradix(home, config, RUNTIME, root, name)
        wid = app.main_window()
        wait_for("the Russian title", lambda: title_of(wid) == RUSSIAN_TITLE)
        app.assert_alive("with special files at start-up")
        wait_for("a line about the language file on standard error",
                 lambda: language_file in app.output())
        for place, kind in places:
            if kind == "fifo" and not stat.S_ISFIFO(os.lstat(place).st_mode):
                fail("The FIFO %s was replaced." % place)
            if kind == "zeros" and os.readlink(place) != "/dev/zero":
                fail("The link %s was replaced." % place)
        app.stop()


def column_matches_window(root):
    """gradix --from prints, for every value of the conversion table (and 0 K
    and the column -40 to 100 in steps of 10), the line that the window writes
    to gradix.txt for the same typed text. The window reads an empty field as
    0; the command line refuses a value with no digit."""
    home, config = os.path.join(root, "column-home"), os.path.join(root, "column-config")
    os.makedirs(os.path.join(home, "Рабочий стол"))
    os.makedirs(config)
    app = Gradix(home, config, RUNTIME, root, "column")
    wid = app.window_titled(RUSSIAN_TITLE)
    focus(wid)
    session = Session(app, wid, russian_header())
    # Stamped before the box is ticked: the file holds the table's lines alone.
    session.calculate("C", "36.6", until_stamped=True)
    click(wid, "Check1")
    column = [("C", str(v)) for v in range(-40, 101, 10)]
    table = CONVERSION_TABLE + [("K", "0"), ("C", "")] + column
    for scale, typed in table:
        click(wid, FIELD_OF_SCALE[scale])
        if typed:
            type_text(typed)
        session.enter(scale, typed)
    desktop_file = os.path.join(home, "Рабочий стол", "gradix.txt")
    content = wait_for("the report file to hold %d lines" % len(table),
                       lambda: os.path.exists(desktop_file)
                       and (lambda b: b if b.count(b"\r\n") == len(table) + 2 else None)(
                           open(desktop_file, "rb").read()))
    app.stop()
    window = content.decode("utf-8")[:-4].split("\r\n")
    lines = [split_stamp(line)[0] for line in window[1:]]

    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(HOME=home, XDG_CONFIG_HOME=config, LANG="ru_RU.UTF-8")

    def cli(args, stdin=b""):
        done = subprocess.run([PROGRAM] + args, input=stdin, env=env, capture_output=True,
                              timeout=30)
        if done.returncode != 0:
            fail("gradix %s exited with %d: %s" % (" ".join(args), done.returncode,
                                                   done.stderr.decode(errors="replace")))
        return done.stdout.decode("utf-8")

    for (scale, typed), line in zip(table, lines):
        if not any(c.isdigit() for c in typed):
            continue
        printed = cli(["--from", scale, "--", typed])
        if printed != line + "\n":
            fail("gradix --from %s %r printed %r; the window wrote %r."
                 % (scale, typed, printed, line))
    refused = subprocess.run([PROGRAM, "--from", "C", "--lang", "en", "--", ""], env=env,
                             capture_output=True, timeout=30)
    if (refused.returncode, refused.stdout, refused.stderr) != (
            1, b"", b"gradix: value 1: The value holds no digit\n"):
        fail("gradix --from C '' gave status %d, %r and %r, not a refusal."
             % (refused.returncode, refused.stdout, refused.stderr))
    # The column as one input, with the header and the file's line ends.
    seq = "".join("%s\n" % typed for _, typed in column).encode()
    printed = cli(["--from", "C", "--header", "ru", "--crlf"], seq)
    want = "\r\n".join([window[0]] + lines[-len(column):]) + "\r\n"
    if printed != want:
        fail("seq -40 10 100 | gradix --from C --header ru --crlf printed %r, not the "
             "window's %r." % (printed, want))
    # --stamp ends the line with the window's stamp.
    values, stamp = split_stamp(cli(["--from", "C", "--stamp", "36.6"])[:-1])
    if values != lines[0] or abs((datetime.datetime.now() - stamp).total_seconds()) > 5:
        fail("gradix --from C --stamp 36.6 printed %r with the stamp %s." % (values, stamp))


def two_windows_one_report_file(root):
    """Two running windows of one user, both with the file box ticked. The one
    that saved first writes gradix.txt; the other tells once that another
    window writes it, still converts and reports to the clipboard, keeps its
    lines and saves them all, unasked, once the first window is closed. No
    line is lost and none of one window's lines gets into the other's report."""
    home, config = os.path.join(root, "two-home"), os.path.join(root, "two-config")
    os.makedirs(os.path.join(home, "Рабочий стол"))
    os.makedirs(config)
    desktop_file = os.path.join(home, "Рабочий стол", "gradix.txt")
    first = Gradix(home, config, RUNTIME, root, "two-first")
    first_wid = first.window_titled(RUSSIAN_TITLE)
    second = Gradix(home, config, RUNTIME, root, "two-second")
    second_wid = second.window_titled(RUSSIAN_TITLE)
    # Side by side: a click must land on the window it is meant for.
    run(["xdotool", "windowmove", "--sync", first_wid, "0", "0"])
    run(["xdotool", "windowmove", "--sync", second_wid, "520", "360"])
    sessions = {}
    for app, wid in ((first, first_wid), (second, second_wid)):
        focus(wid)
        click(wid, "Check1")
        sessions[wid] = Session(app, wid, russian_header())

    def calculate(wid, typed, until_stamped=False):
        focus(wid)
        sessions[wid].calculate("C", typed, until_stamped=until_stamped)

    def file_holds(wid, what):
        lines = sessions[wid].lines
        text = wait_for("the report file to hold %s" % what,
                        lambda: (lambda b: b.decode("utf-8") if b.count(b"\r\n") == len(lines) + 2
                                 else None)(open(desktop_file, "rb").read()))
        check_report(text[:-2], russian_header(), lines, "the report file (%s)" % what)

    def boxes():
        return [w for w, t in second.windows() if t == MESSAGE_TITLE]

    calculate(first_wid, "1", until_stamped=True)
    file_holds(first_wid, "the first window's line")
    # One Enter only: the box that follows takes the keyboard. (A line before
    # the clock's first tick has no stamp, which the checks allow.)
    calculate(second_wid, "2")
    box = wait_for("the second window to tell that another window writes the file",
                   lambda: next(iter(boxes()), None))
    focus(box)
    press("Return")
    wait_for("the message box to close", lambda: not boxes())
    calculate(first_wid, "3")
    file_holds(first_wid, "the first window's lines, no other")
    calculate(second_wid, "4")
    if boxes():
        fail("The second window told a second time that another window writes the file.")
    file_holds(first_wid, "the first window's lines after the second one calculated again")

    ask_to_close(X_SERVER.display, first_wid)
    try:
        status = first.process.wait(10)
    except subprocess.TimeoutExpired:
        fail("The first window did not end within 10 s of its close.")
    if status != 0:
        fail("The first window ended with status %s; its output:\n%s" % (status, first.report()))
    file_holds(second_wid, "the second window's lines once the first is closed")
    calculate(second_wid, "5")
    file_holds(second_wid, "the second window's next line")
    if boxes():
        fail("The second window opened a message box after it took over the file.")
    second.assert_alive("after it took over the report file")
    first.stop()
    second.stop()


def end_with_a_save_pending(root):
    """The report's save runs beside the window: ended right after a
    calculation, by its window's close, by SIGTERM or by SIGHUP (a logout), the
    program still leaves the complete newest report in the file."""
    for how in ("close", "SIGTERM", "SIGHUP"):
        home, config = os.path.join(root, "end-" + how), os.path.join(root, "end-config-" + how)
        os.makedirs(os.path.join(home, "Рабочий стол"))
        os.makedirs(config)
        app = Gradix(home, config, RUNTIME, root, "end-by-" + how)
        wid = app.window_titled(RUSSIAN_TITLE)
        focus(wid)
        click(wid, "Check1")
        session = Session(app, wid, russian_header())
        for typed in ("1", "2", "3", "4", "5"):
            session.calculate("C", typed, until_stamped=typed == "1")
        # The clipboard holds the last line: the file may still be being saved.
        if how == "close":
            ask_to_close(X_SERVER.display, wid)
        else:
            app.process.send_signal(getattr(signal, how))
        try:
            status = app.process.wait(10)
        except subprocess.TimeoutExpired:
            fail("gradix did not end within 10 s of its %s." % how)
        if status != 0:
            fail("gradix ended with status %s after its %s; its output:\n%s"
                 % (status, how, app.report()))
        text = open(os.path.join(home, "Рабочий стол", "gradix.txt"), "rb").read().decode()
        if not text.endswith("\r\n\r\n"):
            fail("After the %s the report file does not end with one extra CR LF: %r."
                 % (how, text[-80:]))
        check_report(text[:-2], russian_header(), session.lines,
                     "the report file after the " + how)
        app.stop()


def long_report_and_a_kill(root):
    """A report of 100,000 lines filled through the program's test hook and a
    calculation's after them is on the clipboard and in the file byte for
    byte; killed
    at a random moment among quick calculations after it, the program leaves a
    complete report of the lines before and nothing else in the folder."""
    filled = 100000
    home, config = os.path.join(root, "long-home"), os.path.join(root, "long-config")
    desktop = os.path.join(home, "Рабочий стол")
    os.makedirs(desktop)
    os.makedirs(config)
    app = Gradix(home, config, RUNTIME, root, "long-report",
                 {"GRADIX_FILL_REPORT": str(filled)})
    wid = app.window_titled(RUSSIAN_TITLE)
    focus(wid)
    click(wid, "Check1")
    # The filled lines, one block with a fixed stamp, come before the
    # calculations' lines.
    fill_line = expected_line("C", "36.6")[0] + "\t( 14:05:09    18.12.2025 )"
    block = (fill_line + "\r\n") * filled
    session = Session(app, wid, russian_header(), before=block, timeout=30)
    session.calculate("R", "-12,5", until_stamped=True)
    clip = session.report
    desktop_file = os.path.join(desktop, "gradix.txt")
    lines_now = filled + len(session.lines) + 2
    content = wait_for("the report file to hold the long report",
                       lambda: os.path.exists(desktop_file)
                       and (lambda b: b if b.count(b"\r\n") == lines_now else None)(
                           open(desktop_file, "rb").read()), 30).decode("utf-8")
    if content != clip + "\r\n":
        fail("The report file is not the clipboard's report and one more CR LF.")
    calculated = len(session.lines)

    # Quick calculations, each a 7.7 MB save, and a kill among them.
    killed = threading.Event()

    def kill():
        killed.set()
        app.process.send_signal(signal.SIGKILL)
    killer = threading.Timer(random.uniform(0.05, 1.5), kill)
    killer.start()
    for typed in ("1", "2", "3", "4", "5", "6", "7", "8", "9"):
        if killed.is_set():
            break
        try:
            click(wid, FIELD_OF_SCALE["C"])
            type_text(typed)
            session.lines.append((expected_line("C", typed)[0], datetime.datetime.now()))
            press("Return")
        except Failure:
            # The kill may land between the check above and a click, whose
            # window is then gone: only then is the failure expected.
            if not killed.is_set():
                raise
            break
    killer.join()
    app.process.wait(10)
    left = sorted(os.listdir(desktop))
    if left != ["gradix.txt"]:
        fail("After a kill the desktop folder holds %s, not gradix.txt alone." % left)
    content = open(desktop_file, "rb").read().decode("utf-8")
    if not content.endswith("\r\n\r\n"):
        fail("After a kill the report file does not end with one extra CR LF: %r."
             % content[-80:])
    saved = content[:-2].count("\r\n") - 1 - filled
    if not calculated <= saved <= len(session.lines):
        fail("After a kill the report file holds %d calculations, expected %d to %d."
             % (saved, calculated, len(session.lines)))
    check_report(content[:-2], session.header, session.lines[:saved],
                 "the report file after a kill", block)
    print("killed after %d calculations; the file held %d" % (len(session.lines), saved))
    app.stop()


def resident_kib(app):
    with open("/proc/%d/status" % app.process.pid) as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


def pastes_give_their_memory_back(root):
    """Ten pastes of a 100,000-line report (7.7 MB) leave the program's
    resident memory within 1 MiB of where it was: each paste's text goes back
    to the system once sent. It stayed in the heap from the second paste on."""
    filled = 100000
    home, config = os.path.join(root, "paste-home"), os.path.join(root, "paste-config")
    os.makedirs(os.path.join(home, "Рабочий стол"))
    os.makedirs(config)
    app = Gradix(home, config, RUNTIME, root, "pastes", {"GRADIX_FILL_REPORT": str(filled)})
    wid = app.window_titled(RUSSIAN_TITLE)
    focus(wid)
    fill_line = expected_line("C", "36.6")[0] + "\t( 14:05:09    18.12.2025 )"
    session = Session(app, wid, russian_header(), before=(fill_line + "\r\n") * filled,
                      timeout=30)
    session.calculate("C", "1,5")  # its check pastes the report once
    readings = []

    def settled():
        readings.append(resident_kib(app))
        return len(readings) >= 5 and max(readings[-5:]) == min(readings[-5:])
    wait_for("the program's resident memory to settle", settled, 30, 0.2)
    before = readings[-1]
    for paste in range(10):
        if clipboard() != session.report:
            fail("Paste %d of the long report is not the report." % (paste + 1))
    after = []
    try:
        wait_for("the resident memory to come back within 1 MiB of %d KiB" % before,
                 lambda: after.append(resident_kib(app)) or after[-1] - before <= 1024, 5)
    except Failure:
        fail("After ten pastes of the long report the program holds %d KiB more than "
             "before (%d KiB)." % (after[-1] - before, before))
    print("ten pastes: resident %d KiB before, %d KiB after" % (before, after[-1]))
    app.stop()


def display_gone_with_a_save_pending(root, slow_sync):
    """At a logout the X server goes away under the program, and Qt ends it at
    once (exit status 1). On a slow disk (each sync 300 ms, by a preloaded
    library) the save still running then finishes, and the one waiting after
    it: the file holds the complete newest report."""
    global X_SERVER, TOOLS_ENV
    saved = X_SERVER, TOOLS_ENV
    workdir = os.path.join(root, "display-gone")
    os.makedirs(workdir)
    X_SERVER = start_x_server(workdir, "display-loss scene of the end-to-end test")
    TOOLS_ENV = dict(saved[1], DISPLAY=X_SERVER.display)
    try:
        home, config = os.path.join(workdir, "home"), os.path.join(workdir, "config")
        desktop_file = os.path.join(home, "Рабочий стол", "gradix.txt")
        os.makedirs(os.path.dirname(desktop_file))
        os.makedirs(config)
        asan = os.environ.get("ASAN_OPTIONS", "")
        app = Gradix(home, config, RUNTIME, workdir, "display-gone",
                     {"LD_PRELOAD": slow_sync, "GRADIX_SYNC_DELAY_MS": "300",
                      # The preloaded library comes before a sanitizer's runtime;
                      # and Qt's exit() leaves every object of the program
                      # alive, which a leak check would count as leaks.
                      "ASAN_OPTIONS": asan + (":" if asan else "")
                      + "verify_asan_link_order=0:detect_leaks=0"})
        wid = app.window_titled(RUSSIAN_TITLE)
        focus(wid)
        click(wid, "Check1")
        session = Session(app, wid, russian_header())
        for typed in ("1", "2", "3"):
            session.calculate("C", typed, until_stamped=typed == "1")
        # The clipboard holds the last line; the first save is still syncing.
        X_SERVER.stop()
        try:
            status = app.process.wait(15)
        except subprocess.TimeoutExpired:
            fail("gradix did not end within 15 s of losing its display.")
        if status < 0:
            fail("gradix ended by signal %d after losing its display; its output:\n%s"
                 % (-status, app.report()))
        if not os.path.exists(desktop_file):
            fail("After the display went away the report file was never written; "
                 "its output:\n%s" % app.report())
        text = open(desktop_file, "rb").read().decode()
        if not text.endswith("\r\n\r\n"):
            fail("After the display went away the report file does not end with one extra "
                 "CR LF: %r." % text[-80:])
        check_report(text[:-2], russian_header(), session.lines,
                     "the report file after the display went away")
        app.stop()
    finally:
        X_SERVER.stop()
        X_SERVER, TOOLS_ENV = saved


def main():
    global PROGRAM, EMAIL, TOOLS_ENV, RUNTIME, X_SERVER, BUS
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    PROGRAM, EMAIL = os.path.abspath(sys.argv[1]), sys.argv[2]
    began = time.monotonic()
    apps_root = tempfile.mkdtemp(prefix="gradix-e2e-")
    try:
        check_calculator()
        need_tools()
        if not os.access(PROGRAM, os.X_OK):
            fail("The program %s is not built." % PROGRAM)
        locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
        if not re.search(r"^ru_RU\.utf-?8$", locales, re.I | re.M):
            fail("The end-to-end test needs the ru_RU.UTF-8 locale (tools/test.sh makes it).")
        X_SERVER = start_x_server(apps_root, "end-to-end test")
        BUS = start_session_bus(apps_root, "end-to-end test")
        TOOLS_ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                     "DISPLAY": X_SERVER.display, "LANG": "C.UTF-8"}
        RUNTIME = os.path.join(apps_root, "runtime")
        os.mkdir(RUNTIME, 0o700)
        home, config, language_file = first_start(apps_root)
        second_start(apps_root, home, config, language_file)
        start_without_desktop(apps_root)
        ended_during_the_start_up_box(apps_root)
        start_with_special_files(apps_root)
        column_matches_window(apps_root)
        end_with_a_save_pending(apps_root)
        two_windows_one_report_file(apps_root)
        if os.environ.get("GRADIX_E2E_FILL_HOOK") == "1":
            long_report_and_a_kill(apps_root)
            # A sanitizer's allocator holds freed memory back on purpose.
            if os.environ.get("GRADIX_E2E_PLAIN_HEAP") == "1":
                pastes_give_their_memory_back(apps_root)
        slow_sync = os.environ.get("GRADIX_E2E_SLOW_SYNC")
        if not slow_sync or not os.path.exists(slow_sync):
            fail("The end-to-end test needs its slow-disk library; GRADIX_E2E_SLOW_SYNC is %r."
                 % slow_sync)
        display_gone_with_a_save_pending(apps_root, slow_sync)
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        for app in RUNS:
            if not app.log.closed:
                print("--- output of gradix (%s) ---\n%s" % (app.name, app.report()),
                      file=sys.stderr)
        return 1
    finally:
        for app in RUNS:
            app.stop()
        if BUS is not None:
            BUS.stop()
        if X_SERVER is not None:
            X_SERVER.stop()
        shutil.rmtree(apps_root, ignore_errors=True)
    print("gradix end to end: all passed in %.1f s" % (time.monotonic() - began))
    return 0


TOOLS_ENV = {}
RUNTIME = ""
X_SERVER = None
BUS = None
RUNS = []

if __name__ == "__main__":
    sys.exit(main())

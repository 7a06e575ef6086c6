#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Win32 gradix.exe under Wine, used as a person would.

Starts its own Xvfb and a fresh Wine prefix (Russian code page 1251, a
Cyrillic user name) with the desktop folder the program looks for, types
into each field with xdotool, reads the fields' texts and the window's size
from inside Wine (window_texts.exe), the clipboard with xclip, the report
file and the language file from the prefix's drive C:, and what a screen
reader gets (accessible_names.exe). Every report line must equal the Linux
program's line for the same typed text (gradix --from SCALE TEXT), which is
the same core.

Usage: gradix_wine_e2e.py GRADIX_EXE WINDOW_TEXTS_EXE ACCESSIBLE_NAMES_EXE
                          LINUX_GRADIX CONTACT_EMAIL CONTACT_SITE CONTACT_ICQ
"""

import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from conversion_table import CONVERSION_TABLE  # noqa: E402
from wine_session import WineSession  # noqa: E402
from xsession import Failure, ask_to_close, check, fail, run_tool, start_x_server, wait_for  # noqa: E402,E501

# The window's titles, "Градикс   ver. 6.0" and "Gradix   ver. 6.0", name the
# version the Linux program prints (main() sets them).
RUSSIAN_TITLE = None
ENGLISH_TITLE = None
SCALES = "CFRK"

# Places in the client area, in twips (15 to a pixel at 96 dpi): left, top,
# width, height.
TWIPS_PER_PIXEL = 15
PLACES = {
    "Check1": (2325, 150, 3480, 465),
    "Command1": (225, 2250, 1590, 330),
    "Image1": (2025, 2235, 285, 360),
    "Label4": (3405, 2490, 1155, 255),
    "Label6": (3180, 1890, 1470, 210),
}
DEGREE_SIGN_ZEROS = [(1860, 240 + 480 * i, 135, 255) for i in range(4)]  # Label1(0..3)
# The outer height grows by 705 twips while the warning shows.
WARNING_GROWTH = 705 // TWIPS_PER_PIXEL

ROLE_SYSTEM_LINK = 0x1e

# The names a screen reader gets (i18n/interface_texts), by language.
NAMES = {
    "ru": {"scales": ["Цельсий", "Фаренгейт", "Реомюр", "Кельвин"], "degrees": "градусов",
           "face": "Анимированная рожица", "portrait": "Портрет"},
    "en": {"scales": ["Celsius", "Fahrenheit", "Réaumur", "Kelvin"], "degrees": "degrees",
           "face": "Animated face", "portrait": "Portrait"},
}

STAMP = re.compile(r"\t\( (\d\d):(\d\d):(\d\d)    (\d\d)\.(\d\d)\.(\d{4}) \)")


class Scene:
    """The X server, the Wine prefix and the tools that look at the program."""

    def __init__(self, work, args):
        (self.gradix, self.texts_exe, self.names_exe, self.linux, self.email, self.site,
         self.icq) = args
        self.work = work
        self.x_server = start_x_server(work, "Wine end-to-end test")
        self.wine = WineSession(work, self.x_server.display, "Wine end-to-end test")
        self.tools_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                          "DISPLAY": self.x_server.display}
        self.runs = []

    def stop(self):
        for process in self.runs:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.wine.stop()
        self.x_server.stop()

    # ---- the program ----

    def start(self, name):
        process = self.wine.spawn([self.gradix], name + ".log")
        self.runs.append(process)
        return process

    def window(self, title, timeout=60.0):
        """The window of that title as window_texts.exe reads it: its own line
        and its children's, once it is visible."""
        return wait_for('a visible window titled "%s"' % title,
                        lambda: self.read_window(title), timeout)

    def read_window(self, title):
        status, out = self.wine.run([self.texts_exe, title])
        if status != 0:
            return None
        lines = [json.loads(line) for line in out.decode("utf-8").splitlines() if line]
        return {"self": lines[0], "children": lines[1:]}

    def fields(self, title):
        """The four entry fields, top to bottom: Celsius, Fahrenheit, Réaumur, Kelvin."""
        window = self.read_window(title)
        check(window is not None, 'The window "%s" is gone.' % title)
        edits = sorted((c for c in window["children"] if c["class"].lower() == "edit"),
                       key=lambda c: c["rect"][1])
        check(len(edits) == 4, "The window has %d edit fields, not 4: %r"
              % (len(edits), window["children"]))
        return edits

    def accessible(self, title):
        status, out = self.wine.run([self.names_exe, title])
        check(status == 0, 'accessible_names.exe found no window "%s" (status %d).'
              % (title, status))
        return [json.loads(line) for line in out.decode("utf-8").splitlines() if line]

    # ---- the user ----

    def tool(self, args):
        return run_tool(args, self.tools_env)

    def click_at(self, x, y):
        self.tool(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def click_rect(self, rect):
        self.click_at((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)

    def click_place(self, title, place):
        left, top, width, height = PLACES[place] if isinstance(place, str) else place
        client = self.window(title)["self"]["client"]
        self.click_at(client[0] + (left + width // 2) // TWIPS_PER_PIXEL,
                      client[1] + (top + height // 2) // TWIPS_PER_PIXEL)

    def type_text(self, text):
        self.tool(["xdotool", "type", "--delay", "15", "--", text])

    def press(self, key):
        self.tool(["xdotool", "key", key])

    def clipboard(self):
        got = run_tool(["xclip", "-selection", "clipboard", "-o"], self.tools_env,
                       check_status=False)
        if got.returncode != 0:
            return None
        # Wine hands text to X with its CRs dropped: the lines come as LF.
        return got.stdout.decode("utf-8", errors="replace").replace("\n", "\r\n")

    def close(self, process, title):
        """Closes the window as a window manager's close button does and waits
        for the program to end."""
        found = self.tool(["xdotool", "search", "--name", "^%s$" % re.escape(title)])
        for wid in found.stdout.decode().split():
            ask_to_close(self.x_server.display, wid)
        wait_for("gradix.exe to end after its window was closed",
                 lambda: process.poll() is not None, timeout=20)

    # ---- what the Linux program says ----

    def linux_line(self, scale, typed):
        """The report line (without stamp) that gradix --from writes for the text."""
        done = subprocess.run([self.linux, "--from", scale, typed], capture_output=True,
                              env={"PATH": "/usr/bin:/bin", "LANG": "ru_RU.UTF-8"}, timeout=10)
        check(done.returncode == 0, "gradix --from %s %r failed: %s"
              % (scale, typed, done.stderr.decode(errors="replace")))
        return done.stdout.decode("utf-8").rstrip("\n")


def values_of(line, scale):
    """The field texts, by scale, of a report line made in `scale`'s field."""
    order = [scale] + [s for s in SCALES if s != scale]
    pieces = re.split(r"° [CFRK](?: = |$)", line)
    check(len(pieces) == 5 and pieces[4] == "", "Cannot split the report line %r." % line)
    return dict(zip(order, pieces[:4]))


def split_stamp(line):
    tab = line.find("\t")
    m = STAMP.fullmatch(line, tab) if tab >= 0 else None
    check(m, 'The report line %r does not end in a stamp TAB "( hh:mm:ss    dd.mm.yyyy )".'
          % line)
    hh, mm, ss, dd, mo, yyyy = (int(g) for g in m.groups())
    return line[:tab], datetime.datetime(yyyy, mo, dd, hh, mm, ss)


def check_report(text, header, lines, where):
    """A report of CR LF lines: the header, then `lines` (pairs of the Linux
    program's line and the moment its Enter was pressed). The first lines may
    come before the clock's first tick without a stamp; none after a stamped one."""
    check(text.endswith("\r\n"), "The report in %s does not end in CR LF: %r."
          % (where, text[-80:]))
    got = text[:-2].split("\r\n")
    check(got[0] == header, "The report in %s starts with %r, not %r." % (where, got[0], header))
    check(len(got) - 1 == len(lines), "The report in %s holds %d lines, expected %d: %r."
          % (where, len(got) - 1, len(lines), got[1:]))
    stamped = False
    for number, (line, (want, pressed)) in enumerate(zip(got[1:], lines), 1):
        if "\t" not in line and not stamped:
            check(line == want, "Report line %d in %s is %r; the Linux program writes %r."
                  % (number, where, line, want))
            continue
        values, stamp = split_stamp(line)
        stamped = True
        check(values == want, "Report line %d in %s is %r; the Linux program writes %r."
              % (number, where, values, want))
        check(pressed - datetime.timedelta(seconds=3) <= stamp
              <= pressed + datetime.timedelta(seconds=1),
              "The stamp of report line %d in %s is %s, but Enter was pressed at %s."
              % (number, where, stamp, pressed.strftime("%H:%M:%S")))


# ---- The scenes ----


def calculate(scene, title, scale, typed, lines, header):
    """Clicks into the scale's field, types, presses Enter; checks the four
    fields against the Linux program's line and the clipboard's report."""
    want = scene.linux_line(scale, typed)
    index = SCALES.index(scale)
    # The click empties the fields when it moves the focus, the first typed
    # key after a result does when it does not.
    scene.click_rect(scene.fields(title)[index]["rect"])
    scene.type_text(typed)
    pressed = datetime.datetime.now()
    entered = time.monotonic()
    scene.press("Return")
    lines.append((want, pressed))
    expected = values_of(want, scale)

    def shown():
        texts = [f["text"] for f in scene.fields(title)]
        return texts if all(texts[i] == expected[s] for i, s in enumerate(SCALES)) else None
    wait_for("the fields to show %r for %r typed in %s (they show %r)"
             % (want, typed, scale, [f["text"] for f in scene.fields(title)]), shown, timeout=10)
    report = wait_for("the clipboard to hold %d report lines" % len(lines),
                      lambda: (lambda t: t if t and t.count("\r\n") >= len(lines) + 1 else None)(
                          scene.clipboard()), timeout=10)
    check_report(report, header, lines, "the clipboard")
    return entered


def first_start(scene):
    desktop = scene.wine.desktop()
    os.makedirs(desktop)
    language_file = scene.wine.drive_c("Setuplog.log")
    app = scene.start("first-start")
    scene.window(RUSSIAN_TITLE)
    wait_for("c:\\Setuplog.log to be created holding 0",
             lambda: os.path.exists(language_file)
             and open(language_file, "rb").read() == b" 0 \r\n")
    header = ("Вычисления были проведены программой Местраго Борвина Тальмировича ( %s )"
              % scene.email)
    normal = scene.window(RUSSIAN_TITLE)["self"]["rect"]

    # The file box ticked first: the report goes to the desktop file too.
    scene.click_place(RUSSIAN_TITLE, "Check1")
    lines = []
    for scale, typed in CONVERSION_TABLE:
        calculate(scene, RUSSIAN_TITLE, scale, typed, lines, header)
        height = scene.window(RUSSIAN_TITLE)["self"]["rect"]
        check(height == normal, "The window's rectangle changed from %r to %r after %r in %s, "
              "which is above absolute zero." % (normal, height, typed, scale))

    # 0 K: the window grows at the bottom for five seconds, then shrinks back.
    pressed = calculate(scene, RUSSIAN_TITLE, "K", "0", lines, header)
    grown = normal[:3] + [normal[3] + WARNING_GROWTH]

    def rect():
        return scene.window(RUSSIAN_TITLE)["self"]["rect"]
    wait_for("the window to grow by %d pixels for the warning" % WARNING_GROWTH,
             lambda: rect() == grown, timeout=3)
    while rect() == grown:
        check(time.monotonic() - pressed < 8, "The warning still shows 8 s after Enter.")
        time.sleep(0.1)
    shown = time.monotonic() - pressed
    check(rect() == normal, "After the warning the window's rectangle is %r, not %r."
          % (rect(), normal))
    check(4.5 <= shown, "The warning closed after %.1f s, not five." % shown)

    # The report file: header, every line, one extra CR LF, in code page 1251.
    report_file = os.path.join(desktop, "gradix.txt")
    content = wait_for("the report file to hold %d lines" % len(lines),
                       lambda: os.path.exists(report_file)
                       and (lambda b: b if b.count(b"\r\n") == len(lines) + 2 else None)(
                           open(report_file, "rb").read()))
    try:
        text = content.decode("cp1251")
    except UnicodeDecodeError as e:
        fail("The report file is not in code page 1251: %s." % e)
    check(text.endswith("\r\n\r\n"), "The report file does not end with one extra CR LF: %r."
          % text[-80:])
    check(b"\xb0 C" in content, "The report file's degree sign is not the byte 0xB0.")
    check_report(text[:-2], header, lines, "the report file")
    check(scene.clipboard().endswith(text[:-2].split("\r\n", 1)[1]),
          "The report file's lines differ from the clipboard's.")

    check_names(scene, RUSSIAN_TITLE, "ru")
    check_about_window(scene, RUSSIAN_TITLE, "ru")

    # The language button: English, remembered in c:\Setuplog.log.
    scene.click_place(RUSSIAN_TITLE, "Command1")
    scene.window(ENGLISH_TITLE, timeout=10)
    wait_for("c:\\Setuplog.log to hold 1",
             lambda: open(language_file, "rb").read() == b" 1 \r\n", timeout=10)
    check(app.poll() is None, "gradix.exe ended during the first run (status %s)."
          % app.returncode)
    scene.close(app, ENGLISH_TITLE)


def second_start(scene):
    language_file = scene.wine.drive_c("Setuplog.log")
    app = scene.start("second-start")
    scene.window(ENGLISH_TITLE)
    check(open(language_file, "rb").read() == b" 1 \r\n",
          "The second start changed c:\\Setuplog.log.")
    header = ("Calculations were carried out(spent) Borvin Mestrago's by program ( %s )"
              % scene.email)
    calculate(scene, ENGLISH_TITLE, "F", "32", [], header)
    check_names(scene, ENGLISH_TITLE, "en")
    scene.close(app, ENGLISH_TITLE)


def check_about_window(scene, title, language):
    """A click on the face opens the about window, whose portrait has its name."""
    about = "ICQ " + scene.icq
    scene.click_place(title, "Image1")
    scene.window(about, timeout=10)
    names = [n["name"] for n in scene.accessible(about)]
    check(NAMES[language]["portrait"] in names,
          "No control of the about window is named %r for a screen reader: %r."
          % (NAMES[language]["portrait"], names))
    found = scene.tool(["xdotool", "search", "--name", "^%s$" % re.escape(about)])
    for wid in found.stdout.decode().split():
        ask_to_close(scene.x_server.display, wid)
    wait_for("the about window to close", lambda: scene.read_window(about) is None, timeout=10)


def check_names(scene, title, language):
    """The names a screen reader gets through Active Accessibility: the four
    fields by their scales, each degree sign's raised 0, the face; the two
    addresses as links."""
    want = NAMES[language]
    got = scene.accessible(title)
    client = scene.window(title)["self"]["client"]

    def at(twips):
        """The controls whose rectangle lies on the twips rectangle (to a pixel)."""
        left, top, width, height = twips
        box = [client[0] + left // TWIPS_PER_PIXEL, client[1] + top // TWIPS_PER_PIXEL]
        box += [box[0] + width // TWIPS_PER_PIXEL, box[1] + height // TWIPS_PER_PIXEL]
        return [c for c in got if "rect" in c
                and all(abs(a - b) <= 2 for a, b in zip(c["rect"], box))]

    problems = []
    edits = sorted((c for c in got if c.get("class", "").lower() == "edit"),
                   key=lambda c: c["rect"][1])
    if [e["name"] for e in edits] != want["scales"]:
        problems.append("the fields are named %r, not %r"
                        % ([e["name"] for e in edits], want["scales"]))
    for number, place in enumerate(DEGREE_SIGN_ZEROS):
        names = [c["name"] for c in at(place)]
        if want["degrees"] not in names:
            problems.append("the raised 0 of degree sign %d is named %r, not %r"
                            % (number, names, want["degrees"]))
    element_names = [c["name"] for c in got]
    if want["face"] not in element_names:
        problems.append("nothing is named %r (the face); the names: %r"
                        % (want["face"], element_names))
    for place, address in (("Label4", scene.email), ("Label6", scene.site)):
        links = [c for c in got if c["name"] == address]
        if not any(c["role"] == ROLE_SYSTEM_LINK for c in links):
            problems.append("%s (%s) is not a link named so: %r"
                            % (place, address, links or at(PLACES[place])))
    if problems:
        fail("For a screen reader under Wine (%s): %s." % (title, "; ".join(problems)))


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    args = sys.argv[1:]
    for path in args[:4]:
        check(os.path.exists(path), "%s does not exist: build it first." % path)
    global RUSSIAN_TITLE, ENGLISH_TITLE
    version = subprocess.run([args[3], "--version"], capture_output=True, text=True,
                             check=True).stdout.split()[-1]
    RUSSIAN_TITLE = "Градикс   ver. " + version
    ENGLISH_TITLE = "Gradix   ver. " + version
    missing = [t for t in ("Xvfb", "xdotool", "xclip", "xdpyinfo") if shutil.which(t) is None]
    check(not missing, "The Wine end-to-end test needs %s (apt-get install xvfb xdotool xclip "
          "x11-utils; tools/windows-test.sh does)." % ", ".join(missing))
    with tempfile.TemporaryDirectory(prefix="gradix-wine-e2e-") as work:
        scene = Scene(work, args)
        try:
            first_start(scene)
            second_start(scene)
        except Failure as e:
            # What the runs printed (Wine's own errors among it) goes with the failure.
            said = "".join("\n--- %s:\n%s" % (name, open(os.path.join(work, name),
                                                           errors="replace").read())
                           for name in ("first-start.log", "second-start.log")
                           if os.path.exists(os.path.join(work, name)))
            raise Failure(str(e) + said) from None
        finally:
            scene.stop()
    print("The Wine end-to-end test passed.")


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        sys.exit(1)

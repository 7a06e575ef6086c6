#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built gradix as a screen reader meets it, through the AT-SPI bus.

Runs in a private session bus with its own accessibility bus and X server
(Xvfb), in fresh temporary home and configuration folders. Listeners for the
events a screen reader speaks from are registered before the program starts.
Reads with pyatspi what assistive technology reads: the role and name of every
control in both languages, the descriptions and check states, the field texts
after calculations typed with xdotool, the events that announce the warning,
which shows only while the window uncovers it, the face's silence while it
animates and its click action. A second run at QT_SCALE_FACTOR=2 checks that
nothing of this changes on a scaled screen, and that the window is twice as
large there.

Usage: atspi_test.py PROGRAM CONTACT_EMAIL CONTACT_SITE CONTACT_ICQ
"""

import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Failure, ProgramRun, ask_to_close, check, fail,  # noqa: E402
                      start_x_server)

PRIVATE_BUS_MARK = "GRADIX_ATSPI_PRIVATE_BUS"
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")

PROGRAM = EMAIL = SITE = ICQ = ""

# AT-SPI's roles (Atspi.Role), once the accessibility bus runs. The tests
# compare roles, never the library's display names for them, which change
# between releases ("push button" became "button").
Role = None

# What the window says, per language.
RUSSIAN = {
    "title": "Градикс   ver. 6.0",
    "fields": ["Цельсий", "Фаренгейт", "Реомюр", "Кельвин"],
    "tooltip": ' Напечатайте значение и нажмите "Enter"',
    "check1": 'Записывать результаты вычислений в файле "gradix.txt" на "Рабочем столе"',
    "check2": "Записывать результаты вычислений в Буфер обмена",
    "check3": "Добавлять в отчёт дату и время каждого вычисления",
    "label5": "Другие мои программы Вы найдёте на",
    "label3": "Отзывы и свои предложения присылайте Местраго Борвину Тальмировичу",
    "button": "English",
    "animation": "Анимированная рожица",
    "warning": "Температуры ниже ноля по Кельвину не бывает в принципе",
    "portrait": "Портрет",
    "degrees": "градусов",
    "focus": 0,  # Celsius takes the focus when the language is applied
}
ENGLISH = {
    "title": "Gradix   ver. 6.0",
    "fields": ["Celsius", "Fahrenheit", "Réaumur", "Kelvin"],
    "tooltip": 'Print value and press "Enter"',
    "check1": 'Save results in a file "gradix.txt"',
    "check2": "Save results in a Clipboard",
    "check3": "Add in the report date and time of each calculation",
    "label5": "You will find other my programs on",
    "label3": "Responses and the offers send\nBorvin Mestrago",
    "button": "Русский",
    "animation": "Animated face",
    "warning": "Such temperature does not happen basically",
    "portrait": "Portrait",
    "degrees": "degrees",
    "focus": 1,  # Fahrenheit
}
PORTRAIT_TOOLTIP = "  Привет с большого бодуна  "

# Field texts after a calculation, C, F, R, K.
AT_0_KELVIN = ["-273.15", "-459.67", "-218.52", "0"]
AT_36_6_CELSIUS = ["36.6", " 97.88", " 29.28", " 309.75"]

WINDOW_SIZE = (383, 183)  # logical pixels at scale 1
WARNING_HEIGHT = 230


# ---- The private session: bus, X server, accessibility bus ----


def enter_private_session(argv):
    """Runs this script again inside a session bus of its own, with home and
    configuration folders of its own: what the accessibility bus and the
    program store there stays in them."""
    missing = [t for t in ("dbus-run-session", "Xvfb", "xdotool") if shutil.which(t) is None]
    if not any(os.path.exists(p) for p in BUS_LAUNCHERS):
        missing.append("at-spi-bus-launcher")
    if missing:
        fail("The accessibility test needs %s; install dbus, xvfb, xdotool and at-spi2-core "
             "(tools/test.sh does)." % ", ".join(missing))
    root = tempfile.mkdtemp(prefix="gradix-atspi-")
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("LC_", "XDG_", "QT_", "DBUS_", "AT_SPI", "WAYLAND", "GTK_"))
           and k not in ("DISPLAY", "LANGUAGE", "XAUTHORITY", "SESSION_MANAGER")}
    folders = {}
    for name in ("home", "config", "data", "cache", "runtime"):
        folders[name] = os.path.join(root, name)
        os.mkdir(folders[name], 0o700)
    os.makedirs(os.path.join(folders["home"], "Рабочий стол"))
    # The desktop's opener of addresses, recording what it is asked to open.
    opener = os.path.join(root, "bin", "xdg-open")
    os.makedirs(os.path.dirname(opener))
    with open(opener, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' % os.path.join(root, "opened"))
    os.chmod(opener, 0o755)
    env["PATH"] = os.path.dirname(opener) + os.pathsep + env.get("PATH", "/usr/bin:/bin")
    env.update(HOME=folders["home"], XDG_CONFIG_HOME=folders["config"],
               XDG_DATA_HOME=folders["data"], XDG_CACHE_HOME=folders["cache"],
               XDG_RUNTIME_DIR=folders["runtime"], GSETTINGS_BACKEND="memory",
               LANG="ru_RU.UTF-8", GRADIX_ATSPI_ROOT=root)
    env[PRIVATE_BUS_MARK] = "1"
    try:
        done = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)]
                              + argv[1:], env=env)
        return done.returncode
    finally:
        shutil.rmtree(root, ignore_errors=True)


def wait_for_accessibility_bus():
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    deadline = time.monotonic() + 15
    while True:
        try:
            bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
            return
        except GLib.Error:
            if time.monotonic() > deadline:
                fail("The accessibility bus did not start.")
            time.sleep(0.1)


# ---- Events, as a screen reader would hear them ----


class Events:
    """Every showing, visibility, children and name change on the accessibility
    bus, with the role and name of its source, in order."""

    TYPES = ("object:state-changed:showing", "object:state-changed:visible",
             "object:children-changed", "object:property-change:accessible-name")

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.seen = []
        for t in self.TYPES:
            pyatspi.Registry.registerEventListener(self.record, t)

    def record(self, event):
        try:
            role, name = event.source.getRole(), event.source.name
        except Exception:  # the source is gone already
            role, name = None, ""
        self.seen.append((event.type, role, name, event.detail1))

    def mark(self):
        return len(self.seen)

    def since(self, mark):
        return self.seen[mark:]


def pump(seconds=0.0):
    """Lets the events that arrived be delivered."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


def wait_for(what, probe, timeout=10.0):
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = probe()
        except Exception as e:  # a window or object that is still being made
            value, last_error = None, e
        if value:
            return value
        if time.monotonic() > deadline:
            fail("Timed out after %.0f s waiting for %s%s." % (
                timeout, what, " (last error: %s)" % last_error if last_error else ""))
        time.sleep(0.05)


# ---- The program ----


class Gradix(ProgramRun):
    def __init__(self, pyatspi, x_server, workdir, scale=None):
        self.pyatspi = pyatspi
        self.display = x_server.display
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if scale:
            env["QT_SCALE_FACTOR"] = str(scale)
        super().__init__([PROGRAM], env, os.path.join(workdir, "gradix-%s.log" % (scale or 1)),
                         env["HOME"], x_server)

    def application(self):
        def probe():
            check(self.process.poll() is None,
                  "gradix ended (status %s):\n%s" % (self.process.returncode, self.report()))
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            return None
        return wait_for("gradix on the accessibility bus", probe)

    def frames(self):
        app = self.application()
        return [app.getChildAtIndex(i) for i in range(app.childCount)
                if app.getChildAtIndex(i).getRole() == Role.FRAME]

    def main_frame(self):
        return wait_for("the main window", lambda: next(
            (f for f in self.frames() if f.name in (RUSSIAN["title"], ENGLISH["title"])), None))

    def x_window(self, titles=(RUSSIAN["title"], ENGLISH["title"]), what="the main window"):
        def probe():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.process.pid)], capture_output=True, env=self.env())
            for wid in found.stdout.decode().split():
                name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                                      env=self.env()).stdout.decode().rstrip("\n")
                if name in titles:
                    return wid
            return None
        return wait_for("%s on the X server" % what, probe)

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), check=True, env=self.env())

    def x_size(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.x_window()],
                             capture_output=True, check=True, env=self.env()).stdout.decode()
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def expected_controls(texts):
    """(role, name) of each child of the main window, in the window's order."""
    return ([(Role.TEXT, name) for name in texts["fields"]]
            + [(Role.LABEL, texts["degrees"])] * 4 + [(Role.LABEL, letter) for letter in "CFRK"]
            + [(Role.CHECK_BOX, texts["check1"]), (Role.CHECK_BOX, texts["check2"]),
               (Role.CHECK_BOX, texts["check3"]), (Role.LABEL, texts["label5"]),
               (Role.LINK, SITE), (Role.LABEL, texts["label3"]),
               (Role.PUSH_BUTTON, texts["button"]), (Role.IMAGE, texts["animation"]),
               (Role.ALERT, texts["warning"]), (Role.LINK, EMAIL)])


def nick(role):
    """A role's stable short name (push-button), for a failure message."""
    return role.value_nick if role is not None else "(gone)"


def nicks(roles):
    return [nick(r) for r in roles]


def child_with(accessible, role):
    return next(c for c in children(accessible) if c.getRole() == role)


def controls(frame):
    return [(c.getRole(), c.name) for c in children(frame)]


def fields(frame):
    return [c for c in children(frame) if c.getRole() == Role.TEXT]


def field_texts(frame):
    return [f.queryText().getText(0, -1) for f in fields(frame)]


def has_state(accessible, state):
    return accessible.getState().contains(state)


def shown(control):
    return "-" if control == "-" else "(%s, %r)" % (nick(control[0]), control[1])


def compare_tables(what, seen, expected):
    if seen != expected:
        lines = ["%s: the window's controls differ from the table (seen | expected):" % what]
        for i in range(max(len(seen), len(expected))):
            s = seen[i] if i < len(seen) else "-"
            e = expected[i] if i < len(expected) else "-"
            lines.append("  %s %s | %s" % ("  " if s == e else "!!", shown(s), shown(e)))
        fail("\n".join(lines))


def check_language(pyatspi, gradix, texts, what):
    """The table of roles and names, descriptions, the face as one picture and
    that no focusable control goes unnamed."""
    expected = expected_controls(texts)

    def named():
        frame = gradix.main_frame()
        return frame if controls(frame) == expected else None
    try:
        frame = wait_for("the %s names" % what, named, 5)
    except Failure:
        compare_tables(what, controls(gradix.main_frame()), expected)
        raise
    check(frame.name == texts["title"], "%s: the window is named %r" % (what, frame.name))
    for field in fields(frame):
        check(field.description == texts["tooltip"],
              "%s: the %s field's description is %r" % (what, field.name, field.description))
    face = child_with(frame, Role.IMAGE)
    check(face.childCount == 0, "%s: the face holds %s" % (what, nicks(
        [c.getRole() for c in children(face)])))

    unnamed, focusable = [], []
    for node in descendants(gradix.application()):
        if has_state(node, pyatspi.STATE_FOCUSABLE):
            focusable.append(node.getRole())
            if not node.name.strip():
                unnamed.append(node.getRole())
    check(not unnamed, "%s: focusable controls without a name: %s" % (what, nicks(unnamed)))
    check(sorted(focusable) == sorted([Role.TEXT] * 4 + [Role.CHECK_BOX] * 3 + [Role.PUSH_BUTTON]),
          "%s: the focusable controls are %s" % (what, nicks(focusable)))
    return frame


def check_boxes(pyatspi, frame):
    boxes = [c for c in children(frame) if c.getRole() == Role.CHECK_BOX]
    states = [has_state(b, pyatspi.STATE_CHECKED) for b in boxes]
    check(states == [False, True, True], "the check boxes read as checked: %s" % states)


def focused_field(pyatspi, frame):
    return next((f.name for f in fields(frame) if has_state(f, pyatspi.STATE_FOCUSED)), None)


def type_into(pyatspi, gradix, frame, field, typed, texts):
    """Moves the focus to `field` with the keyboard, types `typed` and Enter."""
    gradix.xdotool("windowfocus", "--sync", gradix.x_window())
    wait_for("the focus in a field", lambda: focused_field(pyatspi, frame))
    names = texts["fields"]
    for _ in range(4):
        if focused_field(pyatspi, frame) == names[field]:
            break
        # Shift+Tab walks back: Text2, Text1, Text4.
        gradix.xdotool("key", "shift+Tab")
        pump(0.1)
    wait_for("the focus in the %s field" % names[field],
             lambda: focused_field(pyatspi, frame) == names[field])
    gradix.xdotool("type", "--delay", "20", "--", typed)
    gradix.xdotool("key", "Return")


def calculate(pyatspi, gradix, frame, field, typed, expected, texts):
    """Types `typed` into `field` and waits for the four fields to read
    `expected`."""
    type_into(pyatspi, gradix, frame, field, typed, texts)
    names = texts["fields"]
    try:
        wait_for("the fields to read %s" % expected, lambda: field_texts(frame) == expected, 5)
    except Failure:
        fail("After %r in the %s field the fields read %r, not %r"
             % (typed, names[field], field_texts(frame), expected))


def warning_events(events, mark, texts):
    spoken = [e for e in events.since(mark) if e[1] == Role.ALERT]
    showing = [e for e in spoken if e[0] == "object:state-changed:showing" and e[3] == 1]
    renamed = [e for e in spoken if e[0] == "object:property-change:accessible-name"]
    return showing, renamed, all(e[2] == texts["warning"] for e in spoken)


def check_warning_announced(events, mark, texts, what):
    """Once per warning: the line becomes showing, then its name is announced."""
    def heard():
        showing, renamed, right_text = warning_events(events, mark, texts)
        return showing and renamed and right_text
    try:
        wait_for("the warning's announcement", heard, 5)
    except Failure:
        fail("%s: after a result at absolute zero the bus carried these events of the "
             "alert: %s" % (what, [e for e in events.since(mark) if e[1] == Role.ALERT]))
    pump(0.3)
    spoken = [e for e in events.since(mark) if e[1] == Role.ALERT]
    showing, renamed, _ = warning_events(events, mark, texts)
    check(len(showing) == 1 and len(renamed) == 1 and spoken.index(showing[0])
          < spoken.index(renamed[0]),
          "%s: one warning was announced as %s" % (what, spoken))


def extents(accessible):
    import pyatspi
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x, y, x + w, y + h


def check_warning_covered(pyatspi, frame, what):
    """Below the normal window's edge the warning line is neither showing nor
    visible: a screen reader's review of the window does not meet it."""
    line = child_with(frame, Role.ALERT)
    states = [name for name, s in (("showing", pyatspi.STATE_SHOWING),
                                   ("visible", pyatspi.STATE_VISIBLE)) if has_state(line, s)]
    check(not states, "%s: the covered warning line is %s, at %s in a window at %s" % (
        what, " and ".join(states), extents(line), extents(frame)))


def check_warning_uncovered(pyatspi, frame, what):
    """While the window uncovers it the line is showing, inside the window."""
    line = child_with(frame, Role.ALERT)
    left, top, right, bottom = extents(frame)

    def inside():
        x0, y0, x1, y1 = extents(line)
        return (has_state(line, pyatspi.STATE_SHOWING) and x1 > x0 and y1 > y0
                and left <= x0 and top <= y0 and x1 <= right and y1 <= bottom)
    try:
        wait_for("the warning line to show inside the window", inside, 5)
    except Failure:
        fail("%s: the uncovered warning line is at %s (showing: %s) in a window at %s" % (
            what, extents(line), has_state(line, pyatspi.STATE_SHOWING), extents(frame)))


def check_nothing_announced(events, mark, what):
    pump(0.3)
    spoken = [e for e in events.since(mark) if e[1] == Role.ALERT]
    check(not spoken, "%s: announced without a warning: %s" % (what, spoken))


def screen_pixels(display, box):
    """The root window's pixels in box (x, y, width, height), as a tuple."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x11.XDestroyImage.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    handle = x11.XOpenDisplay(display.encode())
    check(handle, "Cannot open the display %s to read the screen." % display)
    try:
        x, y, w, h = box
        image = x11.XGetImage(handle, x11.XDefaultRootWindow(handle), x, y, w, h,
                              0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        check(image, "Cannot read the screen at %s." % (box,))
        pixels = tuple(x11.XGetPixel(image, i, j) for j in range(h) for i in range(w))
        x11.XDestroyImage(image)
        return pixels
    finally:
        x11.XCloseDisplay(handle)


def check_face_is_quiet(pyatspi, gradix, events, frame):
    """The face changes its picture on the screen while the bus carries no
    event of it: no showing, visibility or children change for a screen reader
    to speak."""
    face = child_with(frame, Role.IMAGE)
    x, y, w, h = face.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    mark = events.mark()
    pictures = set()
    # Three seconds are twelve steps of the animation.
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        pictures.add(screen_pixels(gradix.display, (x, y, w, h)))
        pump(0.05)
    check(len(pictures) > 1, "the face did not change on the screen in 3 s")
    from_face = [e for e in events.since(mark) if e[1] in (Role.IMAGE, Role.ANIMATION)]
    check(not from_face, "while the face animated the bus carried %d events of it: %s" % (
        len(from_face), from_face[:6]))


def about_frame(gradix):
    return next((f for f in gradix.frames() if f.name == "ICQ " + ICQ), None)


def check_face_click_action(gradix, frame):
    """The face's "click" action opens the about window, as a click does; the
    window is closed again."""
    action = child_with(frame, Role.IMAGE).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(names == ["click"], "the face offers the actions %s, not click" % names)
    check(about_frame(gradix) is None, "the about window is open before the face's action")
    action.doAction(0)
    wait_for("the about window opened by the face's action", lambda: about_frame(gradix), 5)
    ask_to_close(gradix.display, gradix.x_window(("ICQ " + ICQ,), "the about window"))
    wait_for("the about window to close", lambda: about_frame(gradix) is None, 5)


def check_message_box(pyatspi, gradix, frame, message):
    """A value out of range: the message box reads as an alert dialog titled
    "Gradix" with its text and an OK button, which closes it."""
    type_into(pyatspi, gradix, frame, 0, "1E+308", RUSSIAN)
    box = wait_for("the message box", lambda: next(
        (c for c in children(gradix.application()) if c.getRole() == Role.ALERT), None), 5)
    parts = [(d.getRole(), d.name) for d in descendants(box) if d.name]
    check(box.name == "Gradix" and (Role.LABEL, message) in parts
          and (Role.PUSH_BUTTON, "OK") in parts,
          "the message box reads as %r holding %s" % (box.name, [shown(p) for p in parts]))
    ok = next(d for d in descendants(box) if d.getRole() == Role.PUSH_BUTTON)
    ok.queryAction().doAction(0)
    wait_for("the message box to close", lambda: not any(
        c.getRole() == Role.ALERT for c in children(gradix.application())), 5)


def press_button(frame):
    button = child_with(frame, Role.PUSH_BUTTON)
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, "the button offers no Press action, only %s" % names)
    action.doAction(names.index("Press"))


def opened_addresses():
    path = os.path.join(os.environ["GRADIX_ATSPI_ROOT"], "opened")
    return open(path).read().splitlines() if os.path.exists(path) else []


def click_link(link, address):
    action = link.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("click" in names, "the link %r offers no click action, only %s" % (link.name, names))
    before = len(opened_addresses())
    action.doAction(names.index("click"))
    wait_for("%r to open %s" % (link.name, address),
             lambda: opened_addresses()[before:] == [address], 5)


def run_at_scale_1(pyatspi, events, x_server, workdir):
    gradix = Gradix(pyatspi, x_server, workdir)
    try:
        frame = check_language(pyatspi, gradix, RUSSIAN, "Russian")
        check_boxes(pyatspi, frame)
        check(gradix.x_size() == WINDOW_SIZE, "the window is %s" % (gradix.x_size(),))
        check_face_is_quiet(pyatspi, gradix, events, frame)
        check_warning_covered(pyatspi, frame, "at start-up")
        check_face_click_action(gradix, frame)

        mark = events.mark()
        calculate(pyatspi, gradix, frame, 0, "36,6", AT_36_6_CELSIUS, RUSSIAN)
        check_nothing_announced(events, mark, "36,6 °C")
        check_message_box(pyatspi, gradix, frame, "Значение вне допустимого диапазона")
        mark = events.mark()
        calculate(pyatspi, gradix, frame, 3, "0", AT_0_KELVIN, RUSSIAN)
        check_warning_announced(events, mark, RUSSIAN, "Russian")
        check(gradix.x_size() == (WINDOW_SIZE[0], WARNING_HEIGHT),
              "the warning window is %s" % (gradix.x_size(),))
        check_warning_uncovered(pyatspi, frame, "Russian")

        press_button(frame)
        frame = check_language(pyatspi, gradix, ENGLISH, "English")
        wait_for("the focus in the Fahrenheit field",
                 lambda: focused_field(pyatspi, frame) == "Fahrenheit")
        mark = events.mark()
        calculate(pyatspi, gradix, frame, 3, "0", AT_0_KELVIN, ENGLISH)
        check_warning_announced(events, mark, ENGLISH, "English")

        # The about window, opened by a click on the face (coordinates from
        # the bus hold at scale 1 only).
        face = child_with(frame, Role.IMAGE)
        x, y, w, h = face.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        gradix.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
        pump(0.2)
        gradix.xdotool("click", "1")
        about = wait_for("the about window", lambda: about_frame(gradix))
        portrait = children(about)
        check([(c.getRole(), c.name, c.description) for c in portrait]
              == [(Role.LINK, ENGLISH["portrait"], PORTRAIT_TOOLTIP)],
              "the about window holds %s" % [shown((c.getRole(), c.name)) for c in portrait])
        # The links and the portrait open their addresses through their
        # "click" action, without a mouse.
        links = [c for c in children(frame) if c.getRole() == Role.LINK] + portrait
        for link, address in zip(links, ["http://" + SITE, "mailto:" + EMAIL, "http://" + SITE]):
            click_link(link, address)
        mark = events.mark()
        press_button(frame)
        check_language(pyatspi, gradix, RUSSIAN, "Russian again")
        wait_for("the portrait's new name", lambda: any(
            e[0] == "object:property-change:accessible-name" and e[1] == Role.LINK
            and e[2] == RUSSIAN["portrait"] for e in events.since(mark)), 5)
    finally:
        gradix.stop()


def run_at_scale_2(pyatspi, events, x_server, workdir):
    gradix = Gradix(pyatspi, x_server, workdir, scale=2)
    try:
        # The language file of the first run says Russian.
        frame = check_language(pyatspi, gradix, RUSSIAN, "Russian at scale 2")
        check(gradix.x_size() == (2 * WINDOW_SIZE[0], 2 * WINDOW_SIZE[1]),
              "at scale 2 the window is %s" % (gradix.x_size(),))
        mark = events.mark()
        calculate(pyatspi, gradix, frame, 3, "0", AT_0_KELVIN, RUSSIAN)
        check_warning_announced(events, mark, RUSSIAN, "Russian at scale 2")
        check_warning_uncovered(pyatspi, frame, "at scale 2")
        # Five seconds on, the window shrinks back and covers the line again.
        wait_for("the window to shrink back", lambda: gradix.x_size() == (
            2 * WINDOW_SIZE[0], 2 * WINDOW_SIZE[1]), 10)
        check_warning_covered(pyatspi, frame, "after the warning at scale 2")
    finally:
        gradix.stop()


def main():
    global PROGRAM, EMAIL, SITE, ICQ, Role
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    PROGRAM, EMAIL, SITE, ICQ = sys.argv[1:]
    PROGRAM = os.path.abspath(PROGRAM)
    if os.environ.get(PRIVATE_BUS_MARK) != "1":
        try:
            return enter_private_session(sys.argv)
        except Failure as e:
            print("FAILED: %s" % e, file=sys.stderr)
            return 1

    workdir = os.environ["GRADIX_ATSPI_ROOT"]
    started = time.monotonic()
    try:
        server = start_x_server(workdir, "accessibility test", "1280x1024x24")
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    os.environ["DISPLAY"] = server.display
    launcher_path = next(p for p in BUS_LAUNCHERS if os.path.exists(p))
    launcher = subprocess.Popen([launcher_path, "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_accessibility_bus()
        try:
            import pyatspi
        except ImportError:
            fail("The accessibility test needs pyatspi for /usr/bin/python3 "
                 "(apt-get install python3-pyatspi; tools/test.sh does).")
        from gi.repository import Atspi
        Role = Atspi.Role
        # Listening starts before any program does: a listener registered just
        # before an event can miss it.
        events = Events(pyatspi)
        pump(0.2)
        run_at_scale_1(pyatspi, events, server, workdir)
        run_at_scale_2(pyatspi, events, server, workdir)
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    finally:
        launcher.terminate()
        launcher.wait()
        server.stop()
    print("accessibility: every check passed in %.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())

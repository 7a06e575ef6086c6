#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built gradix on Wayland: weston with its X11 backend inside a private
Xvfb, the program on Qt's Wayland platform.

Weston takes its keyboard and pointer from the X server, so xdotool types and
clicks into the compositor's X window as a person would; wl-paste reads the
clipboard; weston's scene graph (weston-debug) tells where each window is and
how large. Checks: the start, a conversion typed with a decimal comma and its
report on the clipboard, the warning's five seconds, the about window, and a
click where a title bar's maximise button sits on each window, which the
program must survive, staying its size.

Usage: wayland_e2e.py PROGRAM CONTACT_EMAIL CONTACT_ICQ
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Failure, ProgramRun, check, end_process, fail,  # noqa: E402
                      run_tool, start_session_bus, start_x_server, wait_for)

MAIN_TITLE = "Градикс   ver. 6.0"
CLIENT_SIZE = (383, 183)
WARNING_HEIGHT = 230
FIELD_CELSIUS = (32, 28)  # the Celsius field's middle, in the client area
FACE_CENTRE = (144, 161)
SOCKET = "gradix-wayland-0"

TOOLS_ENV = {}
WAYLAND_ENV = {}

VIEW = re.compile(r"View \d+ \(role xdg_toplevel, PID (\d+), .*?top-level window '(.*)'")
POSITION = re.compile(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")
OPAQUE = re.compile(r"\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\]")


def run(args, env, timeout=10, check_status=True):
    return run_tool(args, env, timeout, check_status)




class Window:
    """A top-level window as weston shows it: the whole surface with its title
    bar, and the client area (the part the program marks opaque)."""

    def __init__(self, title, outer, client):
        self.title, self.outer, self.client = title, outer, client

    def client_size(self):
        x1, y1, x2, y2 = self.client
        return x2 - x1, y2 - y1


def windows(pid):
    """The program's top-level windows, from weston's scene graph."""
    out = run(["weston-debug", "scene-graph"], WAYLAND_ENV, check_status=False)
    found, current = [], None
    for line in out.stdout.decode(errors="replace").splitlines():
        view = VIEW.search(line)
        if view:
            current = None
            if int(view.group(1)) == pid:
                current = [view.group(2), None, None]
                found.append(current)
            continue
        if current is not None:
            position, opaque = POSITION.search(line), OPAQUE.search(line)
            if position and current[1] is None:
                current[1] = tuple(int(v) for v in position.groups())
            if opaque:
                current[2] = tuple(int(v) for v in opaque.groups())
    return [Window(t, o, c) for t, o, c in found if o and c]


class Gradix(ProgramRun):
    def __init__(self, program, root, bus):
        home, config = os.path.join(root, "home"), os.path.join(root, "config")
        os.makedirs(os.path.join(home, "Рабочий стол"))
        os.makedirs(config)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("LC_", "XDG_", "QT_", "DBUS_", "WAYLAND"))
               and k not in ("DISPLAY", "LANGUAGE", "XAUTHORITY", "SESSION_MANAGER")}
        # No DISPLAY: the program cannot fall back to the X server.
        env.update(HOME=home, XDG_CONFIG_HOME=config, LANG="ru_RU.UTF-8",
                   XDG_RUNTIME_DIR=WAYLAND_ENV["XDG_RUNTIME_DIR"], WAYLAND_DISPLAY=SOCKET,
                   QT_QPA_PLATFORM="wayland", DBUS_SESSION_BUS_ADDRESS=bus.address)
        super().__init__([program], env, os.path.join(root, "gradix.log"), home)

    def assert_alive(self, when):
        if not self.alive():
            fail("gradix ended (exit status %s) %s." % (self.process.returncode, when))

    def window(self, title, timeout=30.0):
        seen = []

        def probe():
            self.assert_alive("while its windows were looked for")
            seen[:] = windows(self.process.pid)
            return next((w for w in seen if w.title == title), None)
        try:
            return wait_for('a window titled "%s" on the compositor' % title, probe, timeout)
        except Failure as e:
            fail("%s It shows: %s." % (e, ", ".join('"%s" at %s' % (w.title, w.outer)
                                                   for w in seen) or "nothing"))


def start_compositor(root):
    """weston on the X server, with a runtime folder of its own. Fails with one
    sentence when it cannot start."""
    runtime = os.path.join(root, "runtime")
    os.mkdir(runtime, 0o700)
    WAYLAND_ENV.update(PATH=TOOLS_ENV["PATH"], XDG_RUNTIME_DIR=runtime,
                       WAYLAND_DISPLAY=SOCKET, LANG="C.UTF-8", HOME=root)
    log_path = os.path.join(root, "weston.log")
    log = open(log_path, "wb")
    env = dict(TOOLS_ENV, XDG_RUNTIME_DIR=runtime, HOME=root)
    # No on-screen keyboard over the windows, and windows that appear and
    # leave at once, without animations. The pixman renderer draws on the
    # CPU: the GL one first sets up EGL on the X server, which can take
    # longer than the start's deadline on a busy machine.
    config = os.path.join(root, "weston.ini")
    with open(config, "w") as f:
        f.write("[input-method]\npath=\n\n[shell]\nanimation=none\n"
                "startup-animation=none\nclose-animation=none\nlocking=false\n")
    try:
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=" + SOCKET,
             "--width=900", "--height=700", "--config=" + config, "--debug"],
            env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    except OSError as e:
        fail("The Wayland compositor (weston) could not start: %s." % e)
    deadline = time.monotonic() + 30
    socket = os.path.join(runtime, SOCKET)
    while not (os.path.exists(socket) and compositor_window()):
        if weston.poll() is not None or time.monotonic() > deadline:
            if weston.poll() is None:
                weston.kill()
            weston.wait()
            log.close()
            said = [line for line in open(log_path, errors="replace").read().splitlines()
                    if line.strip()]
            fail("The Wayland compositor (weston) could not start (%s)."
                 % (said[-1].strip() if said else "no output"))
        time.sleep(0.05)
    log.close()
    return weston


def compositor_window():
    """The X window that weston draws its output into."""
    out = run(["xwininfo", "-root", "-tree"], TOOLS_ENV, check_status=False).stdout.decode(
        errors="replace")
    match = re.search(r"^\s*(0x[0-9a-f]+) \"Weston Compositor", out, re.M)
    return match.group(1) if match else None


CURSOR = re.compile(r"View \d+ \(role wl_pointer-cursor")


def pointer_view():
    """Where weston shows the pointer's image, from its scene graph; None
    when no image shows."""
    out = run(["weston-debug", "scene-graph"], WAYLAND_ENV, check_status=False)
    lines = out.stdout.decode(errors="replace").splitlines()
    for number, line in enumerate(lines):
        if CURSOR.search(line):
            position = next((POSITION.search(later) for later in lines[number + 1:number + 4]
                             if POSITION.search(later)), None)
            return tuple(int(v) for v in position.groups()) if position else None
    return None


def click_at(x, y):
    """Moves the pointer to x, y on the compositor's output (which starts at
    its X window's top-left, at scale 1) and clicks there once weston shows
    its pointer there too. Now and then weston 10 keeps its pointer at 0, 0
    whatever the X pointer does inside its window, until the pointer leaves
    the window and enters again; a click then lands on the panel's launcher,
    which opens a terminal that takes the typing. Each try moves by a pixel
    and back, so that the X server reports a motion, and out of the window
    when weston did not follow."""
    window = compositor_window()

    def arrived():
        for dx in (1, 0):
            run(["xdotool", "mousemove", "--window", window, str(x + dx), str(y)], TOOLS_ENV)
        view = pointer_view()
        if view is None or (view[0] <= x <= view[2] and view[1] <= y <= view[3]):
            return True
        # Out of the compositor's window (the X screen is larger) and in
        # again on the next try: the pointer enters it anew.
        run(["xdotool", "mousemove", "1010", "760"], TOOLS_ENV)
        return False
    wait_for("weston's pointer at %d, %d" % (x, y), arrived, timeout=10, interval=0.1)
    run(["xdotool", "click", "1"], TOOLS_ENV)


def type_keys(text):
    run(["xdotool", "type", "--delay", "30", "--", text], TOOLS_ENV)
    press_enter()


def press_enter():
    run(["xdotool", "key", "Return"], TOOLS_ENV)


LAST_PASTE = {}


def clipboard():
    got = run(["wl-paste", "--no-newline", "--type", "text/plain;charset=utf-8"], WAYLAND_ENV,
              check_status=False)
    # Kept for the failure message: what the last read said, and why not more.
    LAST_PASTE.update(status=got.returncode, stdout=got.stdout, stderr=got.stderr)
    return got.stdout.decode("utf-8", errors="replace") if got.returncode == 0 else ""


def maximise_button(window):
    """Where a title bar's maximise button sits: the second button from the
    right end of the title bar, as Qt's own title bar draws it."""
    x1, y1, x2, _ = window.outer
    return x2 - 42, y1 + 15


def check_survives_maximise(app, title, size):
    window = app.window(title)
    click_at(*maximise_button(window))
    # Nothing is to happen: a second for the compositor and the program to
    # act on the click, and the program must still run, its size unchanged.
    time.sleep(1.0)
    app.assert_alive("after a click where a maximise button would be on \"%s\"" % title)
    wait_for('"%s" to be %dx%d again after the click where a maximise button would be'
             % ((title,) + size),
             lambda: app.window(title).client_size() == size, timeout=5)
    app.assert_alive("after a click where a maximise button would be on \"%s\"" % title)


def check_stamped_report(app, email):
    """The report of 36,6 °C on the clipboard, with Enter pressed again (the
    same calculation, one more line) until the line carries the stamp, which
    the program's clock gives from its first tick, a second after start.
    Lines before the first stamped one carry no TAB at all."""
    header = ("Вычисления были проведены программой Местраго Борвина Тальмировича ( %s )"
              % email)
    line = re.escape("36.6° C =  97.88° F =  29.28° R =  309.75° K")
    stamp = r"\t\( \d\d:\d\d:\d\d    \d\d\.\d\d\.\d{4} \)"
    report = re.compile(re.escape(header) + r"\r\n(?:%s\r\n)*(?:%s%s\r\n)*" % (line, line, stamp))
    deadline = time.monotonic() + 15
    lines = 1
    while True:
        try:
            text = wait_for("%d report lines on the clipboard" % lines,
                            lambda: (lambda t: t if t.count("\r\n") >= lines + 1 else None)(
                                clipboard()))
        except Failure as e:
            fail("%s The last wl-paste ended with status %s, gave %r and said %r."
                 % (e, LAST_PASTE.get("status"), LAST_PASTE.get("stdout"),
                    LAST_PASTE.get("stderr", b"").decode(errors="replace").strip()))
        if text.count("\r\n") != lines + 1 or not report.fullmatch(text):
            fail("The clipboard holds %r, not the header and %d lines for 36,6 °C, the "
                 "unstamped ones first." % (text, lines))
        app.assert_alive("after the calculation")
        if "\t" in text:
            return
        if time.monotonic() > deadline:
            fail("No report line carried a stamp within 15 s (%d lines)." % lines)
        time.sleep(0.1)
        press_enter()
        lines += 1


def scenes(app, email, icq):
    main = app.window(MAIN_TITLE)
    if main.client_size() != CLIENT_SIZE:
        fail("The main window is %dx%d on Wayland, not %dx%d."
             % (main.client_size() + CLIENT_SIZE))
    # A conversion typed with a decimal comma; its report on the clipboard.
    x, y = main.client[:2]
    click_at(x + FIELD_CELSIUS[0], y + FIELD_CELSIUS[1])
    type_keys("36,6")
    check_stamped_report(app, email)

    # Below absolute zero: the window grows for five seconds.
    click_at(x + FIELD_CELSIUS[0], y + FIELD_CELSIUS[1])
    type_keys("-300")
    pressed = time.monotonic()
    wait_for("the window to grow for the warning",
             lambda: app.window(MAIN_TITLE).client_size()[1] == WARNING_HEIGHT, timeout=3)
    wait_for("the window to shrink back after the warning",
             lambda: app.window(MAIN_TITLE).client_size() == CLIENT_SIZE, timeout=10)
    shown = time.monotonic() - pressed
    if not 4.5 <= shown <= 8.0:
        fail("The warning showed for %.1f s, not five." % shown)

    # Each window is tried while it is the topmost, so that no other window
    # lies over the place of its button.
    check_survives_maximise(app, MAIN_TITLE, CLIENT_SIZE)

    # The about window, opened by a click on the face.
    main = app.window(MAIN_TITLE)
    click_at(main.client[0] + FACE_CENTRE[0], main.client[1] + FACE_CENTRE[1])
    about_title = "ICQ " + icq
    about = app.window(about_title)
    about_size = about.client_size()

    check_survives_maximise(app, about_title, about_size)


def main():
    global TOOLS_ENV
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program, email, icq = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    began = time.monotonic()
    root = tempfile.mkdtemp(prefix="gradix-wayland-")
    server = bus = weston = app = None
    try:
        missing = [t for t in ("Xvfb", "weston", "weston-debug", "xdotool", "xwininfo",
                               "wl-paste") if shutil.which(t) is None]
        if missing:
            fail("The Wayland test needs %s; install xvfb, weston, xdotool, x11-utils and "
                 "wl-clipboard (tools/test.sh does)." % ", ".join(missing))
        server = start_x_server(root, "Wayland test")
        display = server.display
        TOOLS_ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
                     "LANG": "C.UTF-8", "HOME": root}
        bus = start_session_bus(root, "Wayland test")
        weston = start_compositor(root)
        app = Gradix(program, root, bus)
        scenes(app, email, icq)
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        if app is not None and not app.log.closed:
            print("--- output of gradix ---\n%s" % app.output(), file=sys.stderr)
        weston_log = os.path.join(root, "weston.log")
        if os.path.exists(weston_log):
            tail = open(weston_log, errors="replace").read().splitlines()[-20:]
            print("--- end of weston's log ---\n%s" % "\n".join(tail), file=sys.stderr)
        return 1
    finally:
        if app is not None:
            app.stop()
        if weston is not None:
            end_process(weston, lambda: os.killpg(weston.pid, 9))
        if bus is not None:
            bus.stop()
        if server is not None:
            server.stop()
        shutil.rmtree(root, ignore_errors=True)
    print("gradix on Wayland: all passed in %.1f s" % (time.monotonic() - began))
    return 0


if __name__ == "__main__":
    sys.exit(main())

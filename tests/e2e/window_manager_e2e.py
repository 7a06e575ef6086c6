#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built gradix under a real window manager (openbox on its own Xvfb).

Checks what only a window manager shows: both windows centred on the screen
with their frames, the main window neither resizable nor maximisable (by the
title bar's double click, its buttons, Alt and the right button dragged, and a
pager's request), the about window kept off the task bar, and the exact titles.

Usage: window_manager_e2e.py PROGRAM CONTACT_ICQ
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Failure, ProgramRun, check, end_process, fail,  # noqa: E402
                      run_tool, start_session_bus, start_x_server, wait_for)

MAIN_TITLE = "Градикс   ver. 6.0"
WINDOW_SIZE = (383, 183)
FACE_CENTRE = (144, 161)  # the animation, in the main window's client area

TOOLS_ENV = {}


def run(args, check_status=True):
    return run_tool(args, TOOLS_ENV, 10, check_status).stdout.decode(errors="replace")




def cardinals(wid, prop):
    """A CARDINAL property as a list of numbers, or None while it is not set."""
    out = run(["xprop", "-notype"] + (["-root"] if wid is None else ["-id", wid]) + [prop],
              check_status=False)
    if "=" not in out:
        return None
    return [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]


def atoms(wid, prop):
    out = run(["xprop", "-notype", "-id", wid, prop], check_status=False)
    return set(out.split("=", 1)[1].replace(",", " ").split()) if "=" in out else set()


def client_geometry(wid):
    out = run(["xwininfo", "-id", wid])
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def frame_geometry(wid):
    """The frame's left, top, width and height, from the client area and
    _NET_FRAME_EXTENTS (left, right, top, bottom)."""
    left, right, top, bottom = cardinals(wid, "_NET_FRAME_EXTENTS")
    x, y, w, h = client_geometry(wid)
    return x - left, y - top, w + left + right, h + top + bottom


def windows_of(app):
    found = run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                check_status=False).split()
    return [(wid, run(["xdotool", "getwindowname", wid], check_status=False).rstrip("\n"))
            for wid in found]


def window_titled(app, title):
    def probe():
        check(app.alive(), "gradix ended (status %s):\n%s" % (app.process.returncode,
                                                             app.output()))
        return next((wid for wid, name in windows_of(app) if name == title), None)
    return wait_for('a window titled exactly "%s"' % title, probe)


def settled_frame(wid, what):
    """The frame once the window manager has framed the window and the program
    has placed it: the same for half a second."""
    wait_for("the window manager to frame %s" % what,
             lambda: cardinals(wid, "_NET_FRAME_EXTENTS") is not None)
    last, since = None, time.monotonic()
    while time.monotonic() - since < 0.5:
        now = frame_geometry(wid)
        if now != last:
            last, since = now, time.monotonic()
        time.sleep(0.05)
    return last


def check_centred(wid, what):
    x, y, w, h = settled_frame(wid, what)
    area_x, area_y, area_w, area_h = cardinals(None, "_NET_WORKAREA")[:4]
    dx = (x + w / 2) - (area_x + area_w / 2)
    dy = (y + h / 2) - (area_y + area_h / 2)
    if abs(dx) > 1 or abs(dy) > 1:
        fail("%s with its frame is off the screen's centre by %+.1f, %+.1f px "
             "(frame %dx%d at %d,%d)." % (what, dx, dy, w, h, x, y))


def check_fixed(wid):
    """The main window stays its size and never maximised, whatever the user
    tries through the window manager."""
    allowed = atoms(wid, "_NET_WM_ALLOWED_ACTIONS")
    for action in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                   "_NET_WM_ACTION_MAXIMIZE_VERT"):
        if action in allowed:
            fail("The window manager offers %s for the main window." % action)
    x, y, w, h = frame_geometry(wid)
    top = cardinals(wid, "_NET_FRAME_EXTENTS")[2]
    title_y = y + top // 2
    attempts = [
        ("a double click on the title bar",
         ["xdotool", "mousemove", str(x + w // 2), str(title_y),
          "click", "--repeat", "2", "--delay", "80", "1"]),
        # The middle one of the three buttons at the title bar's right end
        # (openbox's default theme), where a maximise button sits.
        ("a click on the maximise button",
         ["xdotool", "mousemove", str(x + w - 28), str(title_y), "click", "1"]),
        ("dragging the corner with Alt and the right button",
         ["xdotool", "mousemove", str(x + w - 5), str(y + h - 5), "keydown", "alt",
          "mousedown", "3", "mousemove", str(x + w + 120), str(y + h + 90), "sleep", "0.2",
          "mouseup", "3", "keyup", "alt"]),
    ]
    for what, command in attempts:
        run(command)
        time.sleep(0.4)
        state = atoms(wid, "_NET_WM_STATE")
        if {"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"} & state:
            fail("The main window was maximised by %s." % what)
        size = client_geometry(wid)[2:]
        if size != WINDOW_SIZE:
            fail("The main window became %dx%d after %s." % (size + (what,)))


class Gradix(ProgramRun):
    def __init__(self, program, root, bus):
        home, config = os.path.join(root, "home"), os.path.join(root, "config")
        runtime = os.path.join(root, "runtime")
        os.makedirs(os.path.join(home, "Рабочий стол"))
        os.makedirs(config)
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("LC_", "XDG_", "QT_", "DBUS_", "WAYLAND"))
               and k not in ("LANGUAGE", "XAUTHORITY", "SESSION_MANAGER")}
        env.update(DISPLAY=TOOLS_ENV["DISPLAY"], HOME=home, XDG_CONFIG_HOME=config,
                   XDG_RUNTIME_DIR=runtime, LANG="ru_RU.UTF-8", QT_QPA_PLATFORM="xcb",
                   DBUS_SESSION_BUS_ADDRESS=bus.address)
        super().__init__([program], env, os.path.join(root, "gradix.log"), home)


def start_window_manager(root, server):
    log_path = os.path.join(root, "openbox.log")
    log = open(log_path, "wb")
    try:
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=TOOLS_ENV, stdout=log,
                              stderr=subprocess.STDOUT)
    except OSError as e:
        fail("openbox could not start: %s." % e)
    deadline = time.monotonic() + 30
    while cardinals(None, "_NET_WORKAREA") is None:
        if wm.poll() is not None or time.monotonic() > deadline:
            log.close()
            said = open(log_path, errors="replace").read().strip()
            end_process(wm)
            fail("openbox did not start managing the screen (%s). %s"
                 % (said.splitlines()[-1] if said else "no output", server.state()))
        time.sleep(0.05)
    return wm


def main():
    global TOOLS_ENV
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program, icq = os.path.abspath(sys.argv[1]), sys.argv[2]
    began = time.monotonic()
    root = tempfile.mkdtemp(prefix="gradix-wm-")
    server = bus = wm = app = None
    try:
        missing = [t for t in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo")
                   if shutil.which(t) is None]
        if missing:
            fail("The window-manager test needs %s; install xvfb, openbox, xdotool and "
                 "x11-utils (tools/test.sh does)." % ", ".join(missing))
        server = start_x_server(root, "window-manager test")
        display = server.display
        TOOLS_ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
                     "LANG": "C.UTF-8", "HOME": root}
        bus = start_session_bus(root, "window-manager test")
        wm = start_window_manager(root, server)
        app = Gradix(program, root, bus)
        main_window = window_titled(app, MAIN_TITLE)
        check_centred(main_window, "The main window")
        check_fixed(main_window)
        check(app.alive(), "gradix ended while the window manager was used on it.")

        # The about window, opened by a click on the face.
        fx, fy, _, _ = client_geometry(main_window)
        run(["xdotool", "mousemove", str(fx + FACE_CENTRE[0]), str(fy + FACE_CENTRE[1]),
             "click", "1"])
        about = window_titled(app, "ICQ " + icq)
        check_centred(about, "The about window")
        if "_NET_WM_STATE_SKIP_TASKBAR" not in atoms(about, "_NET_WM_STATE"):
            fail("The about window does not ask to be kept off the task bar.")
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        if app is not None:
            print("--- output of gradix ---\n%s" % app.output(), file=sys.stderr)
        return 1
    finally:
        if app is not None:
            app.stop()
        end_process(wm)
        if bus is not None:
            bus.stop()
        if server is not None:
            server.stop()
        shutil.rmtree(root, ignore_errors=True)
    print("gradix under a window manager: all passed in %.1f s" % (time.monotonic() - began))
    return 0


if __name__ == "__main__":
    sys.exit(main())

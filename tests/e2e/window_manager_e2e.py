#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built gradix under a real window manager (openbox or xfwm4, on its own
Xvfb).

Checks what only a window manager shows: both windows centred on the screen
with their frames; the actions the window manager offers for each (neither
window resizable nor maximisable, nor the about window minimisable where the
window manager follows the program's hints); the main window keeping its size
whatever the title bar's double click, its buttons, or Alt and the right
button dragged do; both windows back to their size after a pager's request for
full screen or maximised; the about window kept off the task bar; and the
exact titles.

Usage: window_manager_e2e.py WINDOW_MANAGER PROGRAM CONTACT_ICQ
(WINDOW_MANAGER: openbox or xfwm4)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from collections import namedtuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Failure, ProgramRun, check, end_process, fail,  # noqa: E402
                      run_tool, start_session_bus, start_x_server, wait_for)

MAIN_TITLE = "Градикс   ver. 6.0"
WINDOW_SIZE = (383, 183)
ABOUT_SIZE = (138, 173)
FACE_CENTRE = (144, 161)  # the animation, in the main window's client area

# How each window manager starts, where its theme puts the main window's
# maximise button (pixels left of the frame's right edge, None without one),
# and whether it lets a tool window be minimised whatever the window asks.
WindowManager = namedtuple("WindowManager", "command maximise_button minimises_tools")
WINDOW_MANAGERS = {
    # The middle one of the three buttons at the title bar's right end.
    # Openbox reads no minimise function from the Motif hints: only a menu's or
    # a tool bar's window type takes minimising away.
    "openbox": WindowManager(["openbox", "--sm-disable"], 28, True),
    # xfwm4 draws no maximise button on a window it may not maximise.
    "xfwm4": WindowManager(["xfwm4", "--compositor=off", "--sm-client-disable"], None, False),
}

# The states in which a window takes a size of the window manager's choosing.
SIZE_STATES = {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_HORZ",
               "_NET_WM_STATE_MAXIMIZED_VERT"}
UNRESIZABLE = ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
               "_NET_WM_ACTION_MAXIMIZE_VERT")
# A pager's requests, in the order a user might make them.
PAGER_REQUESTS = [
    ("full screen", "add,fullscreen"),
    ("leaving full screen", "remove,fullscreen"),
    ("maximised", "add,maximized_vert,maximized_horz"),
    ("leaving maximised", "remove,maximized_vert,maximized_horz"),
]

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


def check_actions(wid, what, offered, refused):
    """The actions the window manager offers for the window
    (_NET_WM_ALLOWED_ACTIONS) include all of `offered` and none of `refused`."""
    allowed = wait_for("the window manager to say what it allows for %s" % what,
                       lambda: atoms(wid, "_NET_WM_ALLOWED_ACTIONS"))
    missing = sorted(set(offered) - allowed)
    if missing:
        fail("The window manager does not offer %s for %s." % (", ".join(missing), what))
    wrong = sorted(set(refused) & allowed)
    if wrong:
        fail("The window manager offers %s for %s." % (", ".join(wrong), what))


def window_manager_caught_up(wid):
    """Returns once the window manager has handled all that reached it before:
    it handles what it gets in order, and its answer to a harmless request
    (keep the window above others, then no longer) shows when it got so far."""
    for change, present in (("add", True), ("remove", False)):
        run(["wmctrl", "-i", "-r", wid, "-b", change + ",above"])
        wait_for("the window manager to %s the keep-above state" % change,
                 lambda: ("_NET_WM_STATE_ABOVE" in atoms(wid, "_NET_WM_STATE")) == present)


def size_and_states(wid):
    return client_geometry(wid)[2:], SIZE_STATES & atoms(wid, "_NET_WM_STATE")


def describe(size, states):
    return "%dx%d%s" % (size + (" (%s)" % ", ".join(sorted(states)) if states else "",))


def check_user_attempts(wid, maximise_button):
    """The main window stays its size and never maximised, whatever the user
    tries on it through the window manager."""
    x, y, w, h = frame_geometry(wid)
    top = cardinals(wid, "_NET_FRAME_EXTENTS")[2]
    title_y = y + top // 2
    attempts = [
        ("a double click on the title bar",
         ["xdotool", "mousemove", str(x + w // 2), str(title_y),
          "click", "--repeat", "2", "--delay", "80", "1"]),
        ("dragging the corner with Alt and the right button",
         ["xdotool", "mousemove", str(x + w - 5), str(y + h - 5), "keydown", "alt",
          "mousedown", "3", "mousemove", str(x + w + 120), str(y + h + 90), "sleep", "0.2",
          "mouseup", "3", "keyup", "alt"]),
    ]
    if maximise_button is not None:
        attempts.insert(1, ("a click on the maximise button",
                            ["xdotool", "mousemove", str(x + w - maximise_button),
                             str(title_y), "click", "1"]))
    for what, command in attempts:
        run(command)
        window_manager_caught_up(wid)
        size, states = size_and_states(wid)
        if size != WINDOW_SIZE or states:
            fail("The main window became %s after %s." % (describe(size, states), what))


def check_pager_requests(app, wid, what, size):
    """After each of a pager's requests that would change its size, the window
    is soon its own size again and in none of those states, whether the window
    manager refused the request or the program undid it; the program lives on."""
    for request, change in PAGER_REQUESTS:
        run(["wmctrl", "-i", "-r", wid, "-b", change])
        window_manager_caught_up(wid)
        try:
            wait_for("%s to be %dx%d again after a request for %s" % ((what,) + size + (request,)),
                     lambda: size_and_states(wid) == (size, set()), timeout=10)
        except Failure:
            fail("%s stayed %s after a pager's request for %s."
                 % (what, describe(*size_and_states(wid)), request))
        check(app.alive(), "gradix ended after a pager's request for %s on %s (status %s)."
              % (request, what.lower(), app.process.returncode))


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


def start_window_manager(name, root, server, bus):
    log_path = os.path.join(root, name + ".log")
    log = open(log_path, "wb")
    env = dict(TOOLS_ENV, DBUS_SESSION_BUS_ADDRESS=bus.address)
    try:
        wm = subprocess.Popen(WINDOW_MANAGERS[name].command, env=env, stdout=log,
                              stderr=subprocess.STDOUT)
    except OSError as e:
        fail("%s could not start: %s." % (name, e))
    deadline = time.monotonic() + 30
    while cardinals(None, "_NET_WORKAREA") is None:
        if wm.poll() is not None or time.monotonic() > deadline:
            log.close()
            said = open(log_path, errors="replace").read().strip()
            end_process(wm)
            fail("%s did not start managing the screen (%s). %s"
                 % (name, said.splitlines()[-1] if said else "no output", server.state()))
        time.sleep(0.05)
    return wm


def main():
    global TOOLS_ENV
    if len(sys.argv) != 4 or sys.argv[1] not in WINDOW_MANAGERS:
        print("\n".join(__doc__.strip().splitlines()[-2:]), file=sys.stderr)
        return 2
    wm_name, program, icq = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    manager = WINDOW_MANAGERS[wm_name]
    began = time.monotonic()
    root = tempfile.mkdtemp(prefix="gradix-wm-")
    server = bus = wm = app = None
    try:
        missing = [t for t in ("Xvfb", wm_name, "xdotool", "xprop", "xwininfo", "wmctrl")
                   if shutil.which(t) is None]
        if missing:
            fail("The window-manager test needs %s; install xvfb, %s, xdotool, wmctrl and "
                 "x11-utils (tools/test.sh does)." % (", ".join(missing), wm_name))
        server = start_x_server(root, "window-manager test")
        display = server.display
        TOOLS_ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
                     "LANG": "C.UTF-8", "HOME": root}
        bus = start_session_bus(root, "window-manager test")
        wm = start_window_manager(wm_name, root, server, bus)
        app = Gradix(program, root, bus)
        main_window = window_titled(app, MAIN_TITLE)
        check_centred(main_window, "The main window")
        check_actions(main_window, "the main window",
                      ("_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE"), UNRESIZABLE)
        check_user_attempts(main_window, manager.maximise_button)
        check(app.alive(), "gradix ended while the window manager was used on it.")
        check_pager_requests(app, main_window, "The main window", WINDOW_SIZE)

        # The about window, opened by a click on the face: the main window
        # still answers after all that.
        fx, fy, _, _ = client_geometry(main_window)
        run(["xdotool", "mousemove", str(fx + FACE_CENTRE[0]), str(fy + FACE_CENTRE[1]),
             "click", "1"])
        about = window_titled(app, "ICQ " + icq)
        check_centred(about, "The about window")
        if "_NET_WM_STATE_SKIP_TASKBAR" not in atoms(about, "_NET_WM_STATE"):
            fail("The about window does not ask to be kept off the task bar.")
        unminimisable = () if manager.minimises_tools else ("_NET_WM_ACTION_MINIMIZE",)
        check_actions(about, "the about window", ("_NET_WM_ACTION_CLOSE",),
                      UNRESIZABLE + unminimisable)
        check_pager_requests(app, about, "The about window", ABOUT_SIZE)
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
    print("gradix under %s: all passed in %.1f s" % (wm_name, time.monotonic() - began))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Screenshots of the built gradix at QT_SCALE_FACTOR=2, for the README.

Runs the program on its own Xvfb and session bus in fresh home and
configuration folders, calculates 36,6 °C in the main window, opens the about
window with a click on the face, and writes main-window-scale2.png and
about-scale2.png into FOLDER. Needs xvfb, xdotool, x11-utils and ImageMagick's
import.

Usage: scaled_screenshots.py PROGRAM FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Failure, fail, run_tool, start_session_bus,  # noqa: E402
                      start_x_server, wait_for)

SCALE = 2
FACE_CENTRE = (135 + 9, 149 + 12)  # logical pixels in the main window
FAHRENHEIT_FIELD = "%dx%d+%d+%d" % (SCALE * 105, SCALE * 25, SCALE * 16, SCALE * 48)
MAIN_TITLE = "Градикс   ver. 6.0"


def window_titled(env, pid, accept):
    def probe():
        found = run_tool(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env,
                         check_status=False).stdout.decode().split()
        for wid in found:
            name = run_tool(["xdotool", "getwindowname", wid], env,
                            check_status=False).stdout.decode().rstrip("\n")
            if accept(name):
                return wid
        return None
    return wait_for("the window", probe)


def capture(env, wid, path, crop=None):
    """The window's picture (or the part `crop`, an ImageMagick geometry) in
    `path`, and its bytes: equal pictures give equal files, the PNG's date
    chunks left out."""
    run_tool(["import", "-window", wid, "+repage"] + (["-crop", crop] if crop else [])
             + ["-define", "png:exclude-chunk=date,time", path], env)
    with open(path, "rb") as f:
        return f.read()


def settled_shot(env, wid, path, quiet=1.0):
    """Writes the window's picture once it has stayed the same for `quiet`
    seconds: the window has drawn what it shows and no tool tip is coming or
    going."""
    last = {"shot": None, "since": None}

    def probe():
        shot, now = capture(env, wid, path), time.monotonic()
        if shot != last["shot"]:
            last.update(shot=shot, since=now)
        return now - last["since"] >= quiet
    wait_for("a settled picture of %s" % os.path.basename(path), probe, interval=0.2)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    program, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("Xvfb", "xdotool", "xdpyinfo", "import"):
        if shutil.which(tool) is None:
            sys.exit("%s is needed (apt-get install xvfb xdotool x11-utils imagemagick)" % tool)
    root = tempfile.mkdtemp(prefix="gradix-shots-")
    server = bus = gradix = None
    try:
        server = start_x_server(root, "screenshots", "1600x1200x24")
        bus = start_session_bus(root, "screenshots")
        home, config = os.path.join(root, "home"), os.path.join(root, "config")
        os.makedirs(os.path.join(home, "Рабочий стол"))
        os.makedirs(config)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": server.display,
               "HOME": home, "XDG_CONFIG_HOME": config, "LANG": "ru_RU.UTF-8",
               "QT_QPA_PLATFORM": "xcb", "QT_SCALE_FACTOR": str(SCALE),
               "DBUS_SESSION_BUS_ADDRESS": bus.address}
        gradix = subprocess.Popen([program], env=env, cwd=home, stderr=subprocess.DEVNULL)
        # The Russian title comes with the language, and the focus in Celsius.
        main_window = window_titled(env, gradix.pid, lambda t: t == MAIN_TITLE)
        run_tool(["xdotool", "windowfocus", "--sync", main_window], env)
        # The face moves and the cursor blinks all the time: the calculation
        # is drawn once the empty Fahrenheit field shows its result.
        probe_path = os.path.join(root, "fahrenheit.png")
        empty = capture(env, main_window, probe_path, FAHRENHEIT_FIELD)
        run_tool(["xdotool", "type", "--delay", "30", "36,6"], env)
        run_tool(["xdotool", "key", "Return"], env)
        wait_for("the result in the Fahrenheit field",
                 lambda: capture(env, main_window, probe_path, FAHRENHEIT_FIELD) != empty)
        run_tool(["import", "-window", main_window, "+repage",
                  os.path.join(folder, "main-window-scale2.png")], env)

        geometry = run_tool(["xdotool", "getwindowgeometry", "--shell", main_window],
                            env).stdout.decode()
        values = dict(line.split("=", 1) for line in geometry.split())
        x = int(values["X"]) + SCALE * FACE_CENTRE[0]
        y = int(values["Y"]) + SCALE * FACE_CENTRE[1]
        run_tool(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env)
        about = window_titled(env, gradix.pid, lambda t: t.startswith("ICQ "))
        # Away from the portrait, so that no tool tip shows.
        run_tool(["xdotool", "mousemove", "--sync", "0", "0"], env)
        settled_shot(env, about, os.path.join(folder, "about-scale2.png"))
    except Failure as e:
        sys.exit("FAILED: %s" % e)
    finally:
        if gradix is not None:
            gradix.terminate()
            gradix.wait()
        if bus is not None:
            bus.stop()
        if server is not None:
            server.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Screenshots of the built gradix at QT_SCALE_FACTOR=2, for the README.

Runs the program on its own Xvfb in fresh home and configuration folders,
calculates 36,6 °C in the main window, opens the about window with a click on
the face, and writes main-window-scale2.png and about-scale2.png into FOLDER.
Needs xvfb, xdotool and ImageMagick's import.

Usage: scaled_screenshots.py PROGRAM FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SCALE = 2
FACE_CENTRE = (135 + 9, 149 + 12)  # logical pixels in the main window


def x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1600x1200x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().decode().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return server, ":" + number


def window_titled(env, pid, accept):
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, env=env).stdout.decode().split()
        for wid in found:
            name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                                  env=env).stdout.decode().rstrip("\n")
            if accept(name):
                return wid
        time.sleep(0.1)
    sys.exit("the window did not appear")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    program, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            sys.exit("%s is needed (apt-get install xvfb xdotool imagemagick)" % tool)
    root = tempfile.mkdtemp(prefix="gradix-shots-")
    server, display = x_server()
    try:
        home, config = os.path.join(root, "home"), os.path.join(root, "config")
        os.makedirs(os.path.join(home, "Рабочий стол"))
        os.makedirs(config)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
               "HOME": home, "XDG_CONFIG_HOME": config, "LANG": "ru_RU.UTF-8",
               "QT_QPA_PLATFORM": "xcb", "QT_SCALE_FACTOR": str(SCALE)}
        gradix = subprocess.Popen([program], env=env, cwd=home, stderr=subprocess.DEVNULL)
        try:
            main_window = window_titled(env, gradix.pid, lambda t: t == "Градикс   ver. 6.0")
            time.sleep(0.5)  # the language is applied; the focus is in Celsius
            subprocess.run(["xdotool", "windowfocus", "--sync", main_window], env=env, check=True)
            subprocess.run(["xdotool", "type", "--delay", "30", "36,6"], env=env, check=True)
            subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
            time.sleep(0.5)
            subprocess.run(["import", "-window", main_window, "+repage",
                            os.path.join(folder, "main-window-scale2.png")], env=env, check=True)

            geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", main_window],
                                      capture_output=True, env=env, check=True).stdout.decode()
            values = dict(line.split("=", 1) for line in geometry.split())
            x = int(values["X"]) + SCALE * FACE_CENTRE[0]
            y = int(values["Y"]) + SCALE * FACE_CENTRE[1]
            subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=env,
                           check=True)
            time.sleep(0.3)
            subprocess.run(["xdotool", "click", "1"], env=env, check=True)
            about = window_titled(env, gradix.pid, lambda t: t.startswith("ICQ "))
            time.sleep(0.5)
            # Away from the portrait, so that no tool tip shows.
            subprocess.run(["xdotool", "mousemove", "0", "0"], env=env, check=True)
            time.sleep(0.3)
            subprocess.run(["import", "-window", about, "+repage",
                            os.path.join(folder, "about-scale2.png")], env=env, check=True)
        finally:
            gradix.terminate()
            gradix.wait()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()

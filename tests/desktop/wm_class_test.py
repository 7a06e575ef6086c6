#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The installed program's main window on Xvfb carries the WM_CLASS that the
desktop entry's StartupWMClass names, so that a task bar or dock groups the
window under the menu entry's icon.

Usage: wm_class_test.py PROGRAM DESKTOP_ENTRY
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Failure, ProgramRun, check, fail,  # noqa: E402
                      start_session_bus, start_x_server)


def entry_value(path, key):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + "="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


def wm_class_of(env, pid):
    """(instance, class) of the first window of `pid` that has a WM_CLASS."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           env=env, capture_output=True, text=True).stdout.split()
    for wid in found:
        out = subprocess.run(["xprop", "-id", wid, "WM_CLASS"], env=env,
                             capture_output=True, text=True).stdout
        if "=" in out:
            return tuple(part.strip().strip('"') for part in out.split("=", 1)[1].split(","))
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program, entry = os.path.abspath(sys.argv[1]), sys.argv[2]
    wanted = entry_value(entry, "StartupWMClass")
    exec_name = entry_value(entry, "Exec")
    work = tempfile.mkdtemp(prefix="gradix-wmclass-")
    server = bus = run = None
    try:
        check(wanted, "The desktop entry has no StartupWMClass.")
        # Started under the name the menu entry runs, as the package installs it.
        installed = os.path.join(work, "bin", exec_name)
        os.makedirs(os.path.dirname(installed))
        shutil.copy(program, installed)
        server = start_x_server(work, "WM_CLASS test")
        bus = start_session_bus(work, "WM_CLASS test")
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(os.environ, DISPLAY=server.display, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_RUNTIME_DIR=work, DBUS_SESSION_BUS_ADDRESS=bus.address)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        run = ProgramRun([installed], env, os.path.join(work, "gradix.log"), work, server)
        deadline = time.monotonic() + 20
        wm_class = None
        while wm_class is None and time.monotonic() < deadline and run.alive():
            time.sleep(0.2)
            wm_class = wm_class_of(env, run.process.pid)
        check(wm_class, "No window of the program appeared: %s" % run.output().strip())
        check(wanted in wm_class, "The window's WM_CLASS is %s; the desktop entry's "
              "StartupWMClass=%s matches neither part." % (wm_class, wanted))
        print("WM_CLASS %s matches StartupWMClass=%s" % (wm_class, wanted))
        return 0
    except Failure as e:
        print(e, file=sys.stderr)
        return 1
    finally:
        if run:
            run.stop()
        if bus:
            bus.stop()
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

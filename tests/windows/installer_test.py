#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Windows installer under Wine, as a user without administrator rights
would run it: installed silently (/S) into a fresh prefix, the installed
program started from where the Start-menu entry points and closed again,
then uninstalled silently, after which nothing it installed is left: no
file, no folder, no Start-menu entry, no Uninstall key.

Usage: installer_test.py INSTALLER_EXE VERSION
"""

import glob
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from wine_session import WineSession  # noqa: E402
from xsession import Failure, ask_to_close, check, run_tool, start_x_server, wait_for  # noqa: E402

UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gradix"
TITLES = ("Градикс   ver. ", "Gradix   ver. ")
INSTALLED = ("gradix.exe", "LICENSE.txt", "README.txt", "uninstall.exe")


def user_folder(wine, *parts):
    """A folder of the prefix's user profile (its name follows the Unix user)."""
    found = [p for p in glob.glob(wine.drive_c("users", "*"))
             if os.path.basename(p) != "Public"]
    check(len(found) == 1, "The prefix has %d user profiles: %r." % (len(found), found))
    return os.path.join(found[0], *parts)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    installer, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    check(os.path.exists(installer), "There is no installer %s: tools/windows-package.sh "
          "makes it (tools/windows-test.sh runs it)." % installer)
    check(shutil.which("xdotool") is not None,
          "The installer test needs xdotool (apt-get install xdotool).")
    with tempfile.TemporaryDirectory(prefix="gradix-installer-") as work:
        x_server = start_x_server(work, "installer test")
        wine = None
        try:
            wine = WineSession(work, x_server.display, "installer test")
            run(wine, x_server, installer, version)
        finally:
            if wine is not None:
                wine.stop()
            x_server.stop()
    print("The installer test passed.")


def run(wine, x_server, installer, version):
    folder = user_folder(wine, "AppData", "Local", "Programs", "Gradix")
    shortcut = user_folder(wine, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                           "Programs", "Gradix.lnk")
    status, _ = wine.run([installer, "/S"], timeout=120)
    check(status == 0, "The silent installation ended with status %d." % status)
    for name in INSTALLED:
        check(os.path.isfile(os.path.join(folder, name)),
              "The installation has no %s in %s." % (name, folder))
    check(os.path.isfile(shortcut), "The installation made no Start-menu entry %s." % shortcut)
    status, out = wine.run(["reg", "query", UNINSTALL_KEY, "/v", "DisplayVersion"])
    check(status == 0 and re.search(r"DisplayVersion\s+REG_SZ\s+%s\s" % re.escape(version),
                                    out.decode("utf-8", errors="replace")),
          "The Uninstall key has no DisplayVersion %s: %r." % (version, out))

    # The installed program, as the Start-menu entry starts it: its main
    # window comes up (the desktop folder exists, so no message box first),
    # and it ends when the window is closed.
    os.makedirs(wine.desktop(), exist_ok=True)
    program = wine.spawn([os.path.join(folder, "gradix.exe")], "installed-gradix.log")
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": x_server.display}

    def main_window():
        found = run_tool(["xdotool", "search", "--onlyvisible", "--name", "ver\\."], env,
                         check_status=False)
        for wid in found.stdout.decode().split():
            name = run_tool(["xdotool", "getwindowname", wid], env, check_status=False)
            if name.stdout.decode().startswith(TITLES):
                return wid
        return None
    try:
        wid = wait_for("the installed program's main window", main_window, timeout=60)
        ask_to_close(x_server.display, wid)
        wait_for("the installed program to end after its window was closed",
                 lambda: program.poll() is not None, timeout=20)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()

    # The uninstaller copies itself away and works from there: what it takes
    # away goes after uninstall.exe itself has ended.
    status, _ = wine.run([os.path.join(folder, "uninstall.exe"), "/S"], timeout=60)
    check(status == 0, "The silent uninstallation ended with status %d." % status)
    wait_for("the uninstaller to remove the installation folder and the Start-menu entry",
             lambda: not os.path.exists(folder) and not os.path.exists(shortcut), timeout=60)
    wait_for("the uninstaller to remove its Uninstall key",
             lambda: not wine.registry_has(UNINSTALL_KEY), timeout=30)
    check(not glob.glob(os.path.join(os.path.dirname(shortcut), "Gradix*")),
          "The Start menu still holds a Gradix entry.")


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        sys.exit(1)

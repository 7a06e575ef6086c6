#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built gradix with a display that is named but cannot be used: an X
display with no server, a Wayland socket that is gone or that nobody listens
on, a platform plugin that is not installed. Each is one sentence naming the
display or the package to install, and exit status 1, instead of Qt's abort.
Where Qt would fall back to a display that works, the window still opens.

Usage: unreachable_display_test.py PROGRAM QT_PLATFORM_PLUGIN_DIR
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import Failure, ProgramRun, start_x_server  # noqa: E402


def free_x_display():
    """A display number with no X server: no socket file and no abstract
    socket of that number."""
    with open("/proc/net/unix") as f:
        listening = f.read()
    for number in range(209, 400):
        if (not os.path.exists("/tmp/.X11-unix/X%d" % number)
                and "/tmp/.X11-unix/X%d\n" % number not in listening):
            return ":%d" % number
    raise Failure("No free X display number between 209 and 399.")


def xcb_plugin_package(plugin_dir):
    """The package of this system that ships Qt's X11 platform plugin."""
    owner = subprocess.run(["dpkg-query", "-S", os.path.join(plugin_dir, "libqxcb.so")],
                           capture_output=True, text=True).stdout
    if not owner:
        raise Failure("No package ships %s/libqxcb.so." % plugin_dir)
    return owner.split(":")[0].split(",")[0]


def base_env(runtime):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                        "XDG_SESSION_TYPE", "QT_QPA_PLATFORM_PLUGIN_PATH")}
    env.update({"HOME": runtime, "XDG_CONFIG_HOME": os.path.join(runtime, ".config"),
                "XDG_RUNTIME_DIR": runtime})
    return env


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program, plugin_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    problems = []
    work = tempfile.mkdtemp(prefix="gradix-display-")
    os.chmod(work, 0o700)
    server = None
    listener = None
    try:
        x_gone = free_x_display()
        # A socket file left behind by a compositor that has ended: it exists,
        # but nothing accepts on it.
        stale = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        stale.bind(os.path.join(work, "wayland-stale"))
        stale.close()
        # A socket that accepts, standing in for a compositor.
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(os.path.join(work, "wayland-live"))
        listener.listen(8)
        env = base_env(work)

        # name, environment, arguments, texts the one line must hold; the
        # last case's plugin folder is hidden (see below).
        cases = [
            ("DISPLAY with no server", {"DISPLAY": x_gone}, [], [x_gone]),
            ("-display with no server", {}, ["-display", x_gone], [x_gone]),
            ("X11 asked for, no server", {"DISPLAY": x_gone, "QT_QPA_PLATFORM": "xcb"}, [],
             [x_gone]),
            ("WAYLAND_DISPLAY socket gone", {"WAYLAND_DISPLAY": "wayland-gone"}, [],
             ["wayland-gone"]),
            ("WAYLAND_DISPLAY socket nobody listens on", {"WAYLAND_DISPLAY": "wayland-stale"},
             [], ["wayland-stale"]),
            ("absolute WAYLAND_DISPLAY gone",
             {"WAYLAND_DISPLAY": os.path.join(work, "nowhere", "wayland-0")}, [],
             [os.path.join(work, "nowhere", "wayland-0")]),
            # Qt tries Wayland, then X: both gone, the first one is named.
            ("Wayland then X11, both gone",
             {"WAYLAND_DISPLAY": "wayland-gone", "DISPLAY": x_gone,
              "QT_QPA_PLATFORM": "wayland;xcb"}, [], ["wayland-gone"]),
        ]
        # The installed plugins hidden behind an empty folder in a mount
        # namespace of the test's own: the plugin is missing as on a system
        # without the package, and nothing is uninstalled.
        empty = os.path.join(work, "no-plugins")
        os.mkdir(empty)
        # Root makes the mount namespace alone: a chroot may not make user
        # namespaces (EPERM), and root needs none.
        as_root = [] if os.geteuid() == 0 else ["--map-root-user"]
        hidden = ["unshare"] + as_root + ["--mount", "sh", "-c",
                  'mount --bind "$0" "$1" && shift && exec "$@"', empty, plugin_dir]
        missing_plugin = [
            ("Wayland asked for, its plugin missing",
             {"WAYLAND_DISPLAY": "wayland-live", "QT_QPA_PLATFORM": "wayland"}, [],
             ["qt6-wayland"]),
            ("Wayland session, its plugin missing, no X",
             {"WAYLAND_DISPLAY": "wayland-live"}, [], ["qt6-wayland"]),
            ("X11 asked for, its plugin missing", {"DISPLAY": x_gone, "QT_QPA_PLATFORM": "xcb"},
             [], [xcb_plugin_package(plugin_dir)]),
        ]
        for (name, extra, args, wanted), prefix in ([(c, []) for c in cases]
                                                    + [(c, hidden) for c in missing_plugin]):
            try:
                r = subprocess.run(prefix + [program] + args, env=dict(env, **extra),
                                   capture_output=True, text=True, timeout=10)
            except subprocess.TimeoutExpired:
                problems.append("%s: still running after 10 s" % name)
                continue
            lines = r.stderr.splitlines()
            if r.returncode != 1:
                problems.append("%s: exit status %s, not 1; standard error: %r"
                                % (name, r.returncode, r.stderr))
            elif not (len(lines) == 1 and lines[0].startswith("gradix: ")
                      and all(w in lines[0] for w in wanted)):
                problems.append("%s: standard error is not one line naming %s: %r"
                                % (name, " and ".join(wanted), r.stderr))
            else:
                print("%s: %s" % (name, lines[0]))

        # Where Qt falls back from a Wayland socket that is gone to a working X
        # display, the window opens.
        server = start_x_server(work, "unreachable display test")
        fallbacks = [
            ("Wayland gone, X works", {"WAYLAND_DISPLAY": "wayland-gone"}),
            ("wayland;xcb, Wayland gone, X works",
             {"WAYLAND_DISPLAY": "wayland-gone", "QT_QPA_PLATFORM": "wayland;xcb"}),
        ]
        for name, extra in fallbacks:
            run_env = dict(env, DISPLAY=server.display, **extra)
            run = ProgramRun([program], run_env, os.path.join(work, "gradix.log"), work, server)
            try:
                deadline = time.monotonic() + 20
                shown = False
                while not shown and run.alive() and time.monotonic() < deadline:
                    shown = subprocess.run(
                        ["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid)],
                        env=run_env, capture_output=True, text=True).stdout.strip() != ""
                    if not shown:
                        time.sleep(0.1)
                if shown:
                    print("%s: the window opened" % name)
                else:
                    problems.append("%s: no window opened (%s): %s"
                                    % (name, "still running" if run.alive() else
                                       "exit status %s" % run.process.returncode,
                                       run.report().strip()))
            finally:
                run.stop()
    except Failure as e:
        problems.append(str(e))
    finally:
        if listener:
            listener.close()
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)

    for p in problems:
        print("FAIL: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

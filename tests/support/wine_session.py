# SPDX-License-Identifier: MIT
"""A fresh Wine prefix of its own for a test or a benchmark on an X server:
created with wineboot, served by one persistent Wine server until stop(),
with the Russian code page (1251) and a Cyrillic user name, as a Russian
Windows has them."""

import os
import shutil
import subprocess
import time

from xsession import fail

# The user WNetGetUserA reports: Cyrillic with a blank.
USER = "Иван Петров"


class WineSession:
    def __init__(self, workdir, display, purpose, lang="ru_RU.UTF-8"):
        for tool in ("wine", "wineserver", "wineboot"):
            if shutil.which(tool) is None:
                fail("The %s needs %s (apt-get install wine wine64; tools/windows-test.sh "
                     "does)." % (purpose, tool))
        self.workdir, self.purpose = workdir, purpose
        self.prefix = os.path.join(workdir, "wineprefix")
        home = os.path.join(workdir, "wine-home")
        os.makedirs(home, exist_ok=True)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("LC_", "WINE", "XDG_", "DBUS_", "WAYLAND"))
                    and k not in ("LANGUAGE", "XAUTHORITY")}
        self.env.update(
            WINEPREFIX=self.prefix, HOME=home, DISPLAY=display, LANG=lang, LC_ALL=lang,
            USER=USER, LOGNAME=USER, WINEDEBUG="-all",
            # No menu entries on the host, and no offer to install Mono or
            # Gecko, which would wait for an answer.
            WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")
        self.server = None
        self._start()

    def _start(self):
        started = time.monotonic()
        os.makedirs(self.prefix, exist_ok=True)
        # A persistent server: Wine's own ends with its last program, and a
        # program that starts while it is ending may be killed with it.
        self.server = subprocess.Popen(
            ["wineserver", "-f", "-p"], env=self.env, stdin=subprocess.DEVNULL,
            stdout=open(os.path.join(self.workdir, "wineserver.log"), "wb"),
            stderr=subprocess.STDOUT, start_new_session=True)
        log = os.path.join(self.workdir, "wineboot.log")
        with open(log, "wb") as out:
            try:
                done = subprocess.run(["wineboot", "--init"], env=self.env, stdin=subprocess.DEVNULL,
                                      stdout=out, stderr=subprocess.STDOUT, timeout=120)
            except subprocess.TimeoutExpired:
                fail("wineboot did not create the Wine prefix for the %s within 120 s."
                     % self.purpose)
        if done.returncode != 0:
            fail("wineboot could not create the Wine prefix for the %s: %s"
                 % (self.purpose, open(log, errors="replace").read().strip()))
        self.boot_seconds = time.monotonic() - started

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def desktop(self):
        """The desktop folder the program's report goes to on the NT family."""
        return self.drive_c("Documents and Settings", USER, "Рабочий стол")

    def windows_path(self, unix_path):
        """A host path as the programs see it: through Wine's Z: drive."""
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def spawn(self, args, log_name):
        """Starts a Windows program; its output goes to a log file, never to a
        pipe: Wine's background services inherit it and would hold it open."""
        log = open(os.path.join(self.workdir, log_name), "ab")
        return subprocess.Popen(["wine"] + list(args), env=self.env, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT, cwd=self.workdir)

    def run(self, args, timeout=30):
        """Runs a Windows program to its end: its exit status and its output."""
        out_path = os.path.join(self.workdir, "wine-run.out")
        with open(out_path, "wb") as out:
            process = subprocess.Popen(["wine"] + list(args), env=self.env,
                                       stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.DEVNULL, cwd=self.workdir)
            try:
                status = process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                fail("%s did not finish within %d s under Wine." % (" ".join(args), timeout))
        with open(out_path, "rb") as f:
            return status, f.read()

    def registry_has(self, key):
        """Whether `reg query` finds the key (HKCU\\...)."""
        status, _ = self.run(["reg", "query", key])
        return status == 0

    def stop(self):
        if self.server is None:
            return
        subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()
        self.server = None

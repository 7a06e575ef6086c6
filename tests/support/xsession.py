# SPDX-License-Identifier: MIT
"""What the tests of the real program on an X server share: failing with one
sentence, a private Xvfb, and a program run with its output kept in a file."""

import os
import signal
import subprocess
import time


class Failure(Exception):
    pass


def fail(sentence):
    raise Failure(sentence)


def check(condition, sentence):
    if not condition:
        fail(sentence)


def start_x_server(workdir, purpose, screen="1024x768x24"):
    """Xvfb on a free display number that it picks itself and writes to a pipe
    once it accepts connections. Fails with one sentence naming `purpose` when
    none can start."""
    log_path = os.path.join(workdir, "xvfb.log")
    read_end, write_end = os.pipe()
    try:
        with open(log_path, "wb") as log:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)
    except OSError as e:
        fail("No X server could start for the %s: %s." % (purpose, e))
    finally:
        os.close(write_end)
    os.set_blocking(read_end, False)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n"):
        try:
            chunk = os.read(read_end, 16)
        except BlockingIOError:
            chunk = None
        if chunk == b"" or server.poll() is not None or time.monotonic() > deadline:
            if server.poll() is None:
                server.kill()
                server.wait()
            os.close(read_end)
            with open(log_path, errors="replace") as f:
                said = f.read().strip().splitlines()
            fail("No X server could start for the %s (Xvfb: %s)."
                 % (purpose, said[-1] if said else "no output, no display number"))
        if chunk:
            number += chunk
        else:
            time.sleep(0.02)
    os.close(read_end)
    return server, ":" + number.decode().strip()


class ProgramRun:
    """One run of a program with its output going to a log file."""

    def __init__(self, args, env, log_path, cwd):
        self.log_path = log_path
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen(args, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, cwd=cwd)

    def alive(self):
        return self.process.poll() is None

    def output(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def stop(self):
        # There is no window manager to close a window through; nothing is
        # saved at the end of a run, so ending the process is the same.
        if self.log.closed:
            return
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

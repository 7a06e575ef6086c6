# SPDX-License-Identifier: MIT
"""What the tests of the real program on an X server share: failing with one
sentence, a private Xvfb proven to accept clients, a private session bus, and
a program run with its output kept in a file."""

import ctypes
import os
import random
import shutil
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


def run_tool(args, env, timeout=10, check_status=True):
    """Runs a helper program (xdotool, xprop, wl-paste…) to its end; fails with
    one sentence when it hangs or, with check_status, when it fails."""
    try:
        done = subprocess.run(args, env=env, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        fail("%s did not finish within %d s." % (" ".join(args), timeout))
    if check_status and done.returncode != 0:
        fail("%s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace").strip()))
    return done


def wait_for(what, probe, timeout=30.0, interval=0.05):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            fail("Timed out after %.0f s waiting for %s." % (timeout, what))
        time.sleep(interval)


def end_process(process, kill=None):
    """Asks a helper process (a window manager, a compositor) to end and waits
    for it; after five seconds `kill` (default: the process's own kill) ends it."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        (kill or process.kill)()
        process.wait()


class XServer:
    """A running Xvfb: its display name and its log."""

    def __init__(self, process, display, log_path):
        self.process, self.display, self.log_path = process, display, log_path

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def state(self):
        """One sentence on the server and its log, for a failure message."""
        status = self.process.poll()
        alive = "running" if status is None else "ended with status %s" % status
        said = self.log().strip()
        return "The X server on %s is %s; its log:\n%s" % (
            self.display, alive, said if said else "(empty)")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def ask_to_close(display, wid):
    """Sends the window WM_DELETE_WINDOW, as a window manager's close button
    does (the tests that use this run no window manager)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]  # an XEvent is 24 longs

    handle = x11.XOpenDisplay(display.encode())
    check(handle, "Cannot open the display %s to close a window." % display)
    event = ClientMessage(type=33, window=int(wid), format=32)  # 33: ClientMessage
    event.message_type = x11.XInternAtom(handle, b"WM_PROTOCOLS", 0)
    event.data[0] = x11.XInternAtom(handle, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(handle, int(wid), 0, 0, ctypes.byref(event))
    x11.XFlush(handle)
    x11.XCloseDisplay(handle)


def start_x_server(workdir, purpose, screen="1024x768x24"):
    """Xvfb on a free display number, returned once an X client has connected
    to it through that display name, as the program will. Fails with one
    sentence naming `purpose`, and the server's log, when none can start or
    none accepts a client within 30 s.

    The number is drawn at random from a wide range rather than left to
    Xvfb, which tries 0, 1, 2... and so meets every other server starting at
    the same time on each number (waiting seconds on each one's lock file);
    a number that is taken after all (by a server of another /tmp, a chroot's,
    whose socket names are shared) makes Xvfb end at once, and another is
    drawn."""
    if shutil.which("xdpyinfo") is None:
        fail("The %s needs xdpyinfo to see that its X server accepts clients "
             "(apt-get install x11-utils; tools/test.sh does)." % purpose)
    log_path = os.path.join(workdir, "xvfb.log")
    deadline = time.monotonic() + 30
    while True:
        number = random.randrange(100, 30000)
        server = _start_xvfb(number, screen, log_path, purpose)
        if _ready(server, deadline):
            return server
        if server.process.poll() is None or time.monotonic() > deadline:
            break  # it runs but answers no client, or time is up
    said = server.answer if server.answer else "no answer"
    server.stop()
    fail("No X server could start for the %s (on %s: %s). %s"
         % (purpose, server.display, said, server.state()))


def _start_xvfb(number, screen, log_path, purpose):
    read_end, write_end = os.pipe()
    try:
        with open(log_path, "wb") as log:
            # -noreset: without it the server resets whenever its last client
            # leaves, and refuses whoever connects in that moment; the probe
            # below is such a client.
            process = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-screen", "0", screen,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)
    except OSError as e:
        os.close(read_end)
        fail("No X server could start for the %s: %s." % (purpose, e))
    finally:
        os.close(write_end)
    server = XServer(process, ":%d" % number, log_path)
    server.ready_pipe = read_end
    return server


def _ready(server, deadline):
    """Whether the server wrote its display number (once its sockets are
    open) and then answered a client that completed the connection set-up.
    Keeps the last refusal in server.answer."""
    server.answer = None

    def not_ready(why):
        raise _NotReady(why)
    try:
        read_line(server.ready_pipe, server.process, deadline, not_ready, "display number")
    except _NotReady as e:
        server.answer = str(e)
        return False
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": server.display}
    while time.monotonic() <= deadline:
        if server.process.poll() is not None:
            server.answer = "it ended after giving its display number"
            return False
        try:
            tried = subprocess.run(["xdpyinfo"], env=env, capture_output=True, timeout=5)
        except subprocess.TimeoutExpired:
            server.answer = "xdpyinfo had no answer within 5 s"
            continue
        if tried.returncode == 0:
            return True
        said = tried.stderr.decode(errors="replace").strip()
        server.answer = "xdpyinfo: %s" % (said or "exit status %d" % tried.returncode)
        time.sleep(0.1)
    return False


class _NotReady(Exception):
    pass


def read_line(fd, process, deadline, give_up, what):
    """The first line a starting server writes to the pipe `fd` (which this
    closes), without its line end; give_up(why) when the server ends first or
    the deadline passes."""
    os.set_blocking(fd, False)
    line = b""
    try:
        while not line.endswith(b"\n"):
            try:
                chunk = os.read(fd, 256)
            except BlockingIOError:
                chunk = None
            if chunk == b"" or process.poll() is not None:
                give_up("it gave no %s" % what)
            if time.monotonic() > deadline:
                give_up("no %s in time" % what)
            if chunk:
                line += chunk
            else:
                time.sleep(0.02)
    finally:
        os.close(fd)
    return line.decode().strip()


# A session bus as a desktop has one, with no services to start: a name that
# nobody owns (a settings portal, say) is refused at once.
SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionBus:
    """A running dbus-daemon: its address (for DBUS_SESSION_BUS_ADDRESS)."""

    def __init__(self, process, address):
        self.process, self.address = process, address

    def stop(self):
        end_process(self.process)


def start_session_bus(workdir, purpose):
    """A private session bus in `workdir`, returned once it listens. The
    program meets a bus on every desktop: Qt asks it for the desktop's
    settings at start, and without one that question never gets an answer."""
    if shutil.which("dbus-daemon") is None:
        fail("The %s needs dbus-daemon for its session bus (apt-get install dbus-daemon; "
             "tools/test.sh does)." % purpose)
    config = os.path.join(workdir, "session-bus.conf")
    with open(config, "w") as f:
        f.write(SESSION_BUS_CONFIG % os.path.join(workdir, "session-bus"))
    log_path = os.path.join(workdir, "session-bus.log")
    read_end, write_end = os.pipe()
    try:
        with open(log_path, "wb") as log:
            process = subprocess.Popen(
                ["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile",
                 "--print-address=%d" % write_end],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
    except OSError as e:
        fail("No session bus could start for the %s: %s." % (purpose, e))
    finally:
        os.close(write_end)

    def give_up(why):
        end_process(process)
        said = open(log_path, errors="replace").read().strip()
        fail("No session bus could start for the %s (%s); dbus-daemon said: %s"
             % (purpose, why, said or "nothing"))

    # The address is printed once the daemon listens on it.
    address = read_line(read_end, process, time.monotonic() + 15, give_up, "address")
    return SessionBus(process, address)


class ProgramRun:
    """One run of a program with its output going to a log file; with the X
    server it runs on, whose log goes with a failure to reach the display."""

    def __init__(self, args, env, log_path, cwd, x_server=None):
        self.log_path = log_path
        self.x_server = x_server
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen(args, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, cwd=cwd)

    def alive(self):
        return self.process.poll() is None

    def output(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def report(self):
        """The program's output, and the X server's state and log when the
        program could not use its display."""
        said = self.output()
        if self.x_server is not None and "connect to display" in said:
            said += "\n" + self.x_server.state()
        return said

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

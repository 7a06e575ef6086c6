#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Start-up of gradix.exe under Wine against a bare Win32 window built the
same way (bench/win32_floor.cpp), on a private Xvfb in a fresh Wine prefix.

    wine_startup.py [--runs N] SUBJECT.exe FLOOR.exe [LINUX_GRADIX]

Start-up is the time from just before `wine PROGRAM.exe` is spawned to the X
server's MapNotify of the program's first top-level window (the first whose
WM_CLASS names the program, as Wine sets it). The two programs take turns,
N rounds (20 by default) after one unmeasured warm-up round of both; each
round's ratio is printed beside the medians, to show how much of the ratio is
the machine's noise. The prefix has the desktop folder and the language file,
so no message box comes before the window and no run writes a file. Then the
sizes of the two programs, and of the Linux program when given."""

import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from xsession import Failure, fail, start_x_server  # noqa: E402
from wine_session import WineSession  # noqa: E402

try:
    from Xlib import X, display as xdisplay
except ImportError:
    sys.exit("The benchmark needs python3-xlib (apt-get install python3-xlib; "
             "tools/windows-bench.sh does).")


def wait_for_map(connection, program_class, deadline):
    """The time of the first MapNotify of a top-level window of the program."""
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            fail("No window of %s was mapped in time." % program_class)
        if connection.pending_events() == 0:
            # Block in the X connection's socket until an event or the deadline.
            select.select([connection.fileno()], [], [], min(left, 0.5))
            if connection.pending_events() == 0:
                continue
        event = connection.next_event()
        if event.type != X.MapNotify or event.override:
            continue
        now = time.monotonic()
        try:
            wm_class = event.window.get_wm_class()
        except Exception:  # the window is gone again
            continue
        if wm_class and wm_class[0].lower() == program_class:
            return now


def one_start(session, connection, exe):
    program_class = os.path.basename(exe).lower()
    started = time.monotonic()
    process = session.spawn([exe], "runs.log")
    mapped = wait_for_map(connection, program_class, started + 60)
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    return mapped - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("subject")
    parser.add_argument("floor")
    parser.add_argument("linux", nargs="?")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="gradix-wine-bench-") as work:
        server = start_x_server(work, "start-up benchmark under Wine", screen="1280x1024x24")
        session = None
        try:
            session = WineSession(work, server.display, "start-up benchmark under Wine")
            os.makedirs(session.desktop(), exist_ok=True)
            with open(session.drive_c("Setuplog.log"), "wb") as f:
                f.write(b" 0 \r\n")
            connection = xdisplay.Display(server.display)
            connection.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
            connection.sync()
            subject = os.path.abspath(args.subject)
            floor = os.path.abspath(args.floor)

            for exe in (subject, floor):  # warm-up: the page cache, Wine's DLLs
                one_start(session, connection, exe)
            rounds = []
            for number in range(args.runs):
                # Alternate which goes first, so neither always follows the other.
                order = (subject, floor) if number % 2 == 0 else (floor, subject)
                times = {exe: one_start(session, connection, exe) for exe in order}
                rounds.append((times[subject], times[floor]))
        finally:
            if session is not None:
                session.stop()
            server.stop()

    subject_ms = [s * 1000 for s, _ in rounds]
    floor_ms = [f * 1000 for _, f in rounds]
    ratios = [s / f for s, f in rounds]
    print("Start-up to the first mapped window under Wine (%s), %d alternating rounds"
          % (subprocess.run(["wine", "--version"], capture_output=True, text=True)
             .stdout.strip(), args.runs))
    print("%-8s %12s %12s %8s" % ("round", "gradix.exe", "floor", "ratio"))
    for number, ((s, f), r) in enumerate(zip(zip(subject_ms, floor_ms), ratios), 1):
        print("%-8d %9.1f ms %9.1f ms %7.2fx" % (number, s, f, r))
    quartiles = statistics.quantiles(ratios, n=4)
    print("median   %9.1f ms %9.1f ms %7.2fx" % (statistics.median(subject_ms),
                                                   statistics.median(floor_ms),
                                                   statistics.median(subject_ms)
                                                   / statistics.median(floor_ms)))
    print("each round's ratio: median %.2f, quartiles %.2f-%.2f, range %.2f-%.2f"
          % (statistics.median(ratios), quartiles[0], quartiles[2], min(ratios), max(ratios)))
    print()
    print("Sizes:")
    for name, path in (("gradix.exe", args.subject), ("the Win32 floor", args.floor),
                       ("the Linux gradix", args.linux)):
        if path:
            print("  %-18s %9d bytes  %s" % (name, os.path.getsize(path), path))
    if args.linux:
        # The Linux build keeps its debug information; as a package ships it:
        with tempfile.TemporaryDirectory() as work:
            stripped = os.path.join(work, "gradix")
            subprocess.run(["strip", "-o", stripped, args.linux], check=True)
            print("  %-18s %9d bytes  (stripped, as the Debian package ships it; it links Qt "
                  "dynamically)" % ("the Linux gradix", os.path.getsize(stripped)))


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        sys.exit(str(e))

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built gradix started from a terminal with no display, as over SSH:
--help and --version answer, a wrong argument is a usage error, and a missing
display is one sentence instead of Qt's abort.

Usage: command_line_test.py PROGRAM PROJECT_VERSION CONTACT_SITE CONTACT_EMAIL
"""

import os
import signal
import subprocess
import sys
import tempfile

USAGE_HINT = "Try 'gradix --help' for more information."


def run(program, args, home, env_extra=None, timeout=10, stdout=subprocess.PIPE):
    """The finished run; a program still running after `timeout` seconds is
    killed and raises subprocess.TimeoutExpired."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_RUNTIME_DIR": home})
    env.update(env_extra or {})
    return subprocess.run([program] + args, env=env, stdout=stdout, stderr=subprocess.PIPE,
                          text=True, timeout=timeout)


def run_quick(program, args, home, env_extra=None, stdout=subprocess.PIPE):
    """A run that must end at once; one that does not ends as status None."""
    try:
        return run(program, args, home, env_extra, stdout=stdout)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(args, None, "", "(still running after 10 s)")


def main():
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program, version, site, email = os.path.abspath(sys.argv[1]), *sys.argv[2:]
    problems = []

    def expect(name, condition, what):
        if not condition:
            problems.append("%s: %s" % (name, what))

    help_cases = [("--help", ["--help"]), ("-h", ["-h"])]
    version_cases = [("--version", ["--version"]), ("-v", ["-v"]),
                     ("Qt's -platform before --version", ["-platform", "offscreen", "--version"])]
    # name, arguments, the first line on standard error
    usage_errors = [
        ("unknown long option", ["--frobnicate"], "gradix: Unknown option 'frobnicate'."),
        ("unknown short option", ["-x"], "gradix: Unknown option 'x'."),
        ("missing value of a Qt option", ["-platform"], "gradix: Missing value after '-platform'."),
        ("stray argument", ["36.6"], "gradix: Unexpected argument '36.6'."),
    ]
    # name, environment, arguments: no display server is named
    no_display = [
        ("nothing set", {}, []),
        ("empty DISPLAY", {"DISPLAY": "", "WAYLAND_DISPLAY": ""}, []),
        ("X11 asked for", {"QT_QPA_PLATFORM": "xcb"}, []),
        ("Wayland then X11 asked for", {"QT_QPA_PLATFORM": "wayland;xcb"}, []),
        ("-platform wayland", {}, ["-platform", "wayland"]),
    ]

    with tempfile.TemporaryDirectory(prefix="gradix-cli-") as home:
        for name, args in help_cases:
            r = run_quick(program, args, home)
            expect(name, r.returncode == 0, "exit status %s, not 0" % r.returncode)
            expect(name, r.stdout.startswith("Usage: gradix [options] [VALUE...]\n"),
                   "the help does not start with the usage line: %r" % r.stdout[:80])
            for option in ("-h, --help", "-v, --version", "--from <scale>", "--stamp",
                           "--header <language>", "--crlf", "--lang <language>",
                           "seq -40 10 100 | gradix --from C"):
                expect(name, option in r.stdout, "the help does not list %s" % option)
            expect(name, r.stderr == "", "standard error: %r" % r.stderr)
            wide = [text for text in r.stdout.splitlines() if len(text) > 80]
            expect(name, not wide, "lines wider than 80 columns: %r" % wide)
            bugs = "\nReport bugs to: %s\nGradix home page: <http://%s>\n" % (email, site)
            expect(name, r.stdout.endswith(bugs), "the help does not end with %r: %r"
                   % (bugs, r.stdout[-120:]))
        for name, args in version_cases:
            r = run_quick(program, args, home)
            expect(name, r.returncode == 0, "exit status %s, not 0" % r.returncode)
            expect(name, r.stdout == "Gradix %s\n" % version,
                   "printed %r, not 'Gradix %s'" % (r.stdout, version))
            expect(name, r.stderr == "", "standard error: %r" % r.stderr)
        # An answer that cannot be written is a failure, with the system's words.
        for name, args in help_cases + version_cases:
            with open("/dev/full", "w") as full:
                r = run_quick(program, args, home, stdout=full)
            expect(name + " to a full disk", r.returncode == 1
                   and r.stderr.startswith("gradix: the standard output could not be written: ")
                   and r.stderr.count("\n") == 1,
                   "status %s, standard error %r" % (r.returncode, r.stderr))
        for name, args, first_line in usage_errors:
            r = run_quick(program, args, home)
            expect(name, r.returncode == 2, "exit status %s, not 2" % r.returncode)
            expect(name, r.stderr.splitlines() == [first_line, USAGE_HINT],
                   "standard error %r, not the error and the hint" % r.stderr)
            expect(name, r.stdout == "", "standard output: %r" % r.stdout)
        for name, env, args in no_display:
            r = run_quick(program, args, home, env)
            lines = r.stderr.splitlines()
            expect("no display, " + name, r.returncode == 1,
                   "exit status %s, not 1" % r.returncode)
            expect("no display, " + name,
                   len(lines) == 1 and "DISPLAY" in lines[0] and "WAYLAND_DISPLAY" in lines[0]
                   and "graphical session" in lines[0],
                   "standard error is not the one sentence naming DISPLAY and "
                   "WAYLAND_DISPLAY: %r" % r.stderr)
            # The way out it names works as printed on a machine that has
            # only the program: the package that brings xvfb-run, then the run.
            expect("no display, " + name,
                   "apt-get install xvfb" in r.stderr and "xvfb-run -a gradix" in r.stderr,
                   "the sentence does not name the package and the command: %r" % r.stderr)
        # None of these runs may leave a file behind (no language file).
        left = [os.path.relpath(os.path.join(d, f), home)
                for d, _, files in os.walk(home) for f in files]
        expect("runs that exit at once", not left, "files were written: %s" % left)

        # A platform that needs no display server still starts the window.
        for name, env, args in [("QT_QPA_PLATFORM=offscreen", {"QT_QPA_PLATFORM": "offscreen"}, []),
                                ("-platform offscreen", {}, ["-platform", "offscreen"])]:
            try:
                r = run(program, args, home, env, timeout=3)
                expect(name, False, "the program ended (status %d: %r) instead of showing its "
                       "window" % (r.returncode, r.stderr))
            except subprocess.TimeoutExpired:
                pass  # still running with its window: subprocess.run has killed it

    for p in problems:
        print(p, file=sys.stderr)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())

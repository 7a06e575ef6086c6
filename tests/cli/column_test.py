#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""gradix --from as a user runs it in a terminal or a pipe, with no display:
the lines, the options, the exit statuses, the messages on standard error,
input that is no text, long lines and long inputs.

Usage: column_test.py PROGRAM CONTACT_EMAIL
"""

import os
import re
import resource
import select
import signal
import subprocess
import sys
import tempfile

USAGE_HINT = b"Try 'gradix --help' for more information."
RU_WARNING = "Температуры ниже ноля по Кельвину не бывает в принципе".encode()
EN_WARNING = b"Such temperature does not happen basically"
RU_RANGE = "Значение вне допустимого диапазона".encode()
EN_RANGE = b"The value is out of range"
RU_NOT_UTF8 = "Текст не в кодировке UTF-8".encode()
RU_NUL = "В тексте есть символ NUL: это не текст в UTF-8".encode()
RU_NO_DIGIT = "В значении нет ни одной цифры".encode()
EN_NO_DIGIT = b"The value holds no digit"

D = "°".encode()


def line(*pieces):
    """A report line from (value, letter) pairs, without its line end."""
    return b" = ".join(v.encode() + D + b" " + s.encode() for v, s in pieces)


L36 = line(("36.6", "C"), (" 97.88", "F"), (" 29.28", "R"), (" 309.75", "K"))
LM40 = line(("-40", "C"), ("-40", "F"), ("-32", "R"), (" 233.15", "K"))
L0K = line(("0", "K"), ("-273.15", "C"), ("-459.67", "F"), ("-218.52", "R"))


class Runner:
    def __init__(self, program, home):
        self.program, self.home = program, home
        self.config = os.path.join(home, ".config")

    def env(self, extra=None):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
               and not k.startswith(("LC_", "XDG_"))}
        env.update({"HOME": self.home, "XDG_CONFIG_HOME": self.config, "LANG": "C.UTF-8"})
        for k, v in (extra or {}).items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = v
        return env

    def run(self, args, stdin=b"", env=None, stdout=subprocess.PIPE):
        args = [a if isinstance(a, bytes) else a.encode() for a in args]
        return subprocess.run([self.program.encode()] + args, input=stdin, env=self.env(env),
                              stdout=stdout, stderr=subprocess.PIPE, timeout=60)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program, email = os.path.abspath(sys.argv[1]), sys.argv[2]
    problems = []

    def expect(name, condition, what):
        if not condition:
            problems.append("%s: %s" % (name, what))

    ru_header = ("Вычисления были проведены программой Местраго Борвина Тальмировича ( %s )"
                 % email).encode()
    en_header = ("Calculations were carried out(spent) Borvin Mestrago's by program ( %s )"
                 % email).encode()

    # name, arguments, standard input, standard output, standard error lines, status
    cases = [
        ("a value", ["--from", "C", "36,6"], b"", L36 + b"\n", [], 0),
        ("the scale by name, any case", ["--from", "Celsius", "36,6"], b"", L36 + b"\n", [], 0),
        ("negative values are no options", ["--from", "c", "-40", "-,5", "-.5"], b"",
         LM40 + b"\n" + line(("-.5", "C"), (" 31.1", "F"), ("-0.4", "R"), (" 272.65", "K"))
         + b"\n" + line(("-.5", "C"), (" 31.1", "F"), ("-0.4", "R"), (" 272.65", "K")) + b"\n",
         [], 0),
        ("values after --", ["--from", "K", "--", "-0", "0"], b"",
         line(("-0", "K"), ("-273.15", "C"), ("-459.67", "F"), ("-218.52", "R")) + b"\n"
         + L0K + b"\n",
         [b"gradix: value 1: " + RU_WARNING, b"gradix: value 2: " + RU_WARNING], 0),
        ("values from the input", ["--from", "C"], b"36,6\n-40\n", L36 + b"\n" + LM40 + b"\n",
         [], 0),
        ("arguments win over the input", ["--from", "C", "-40"], b"36,6\n", LM40 + b"\n", [], 0),
        ("CR LF input, no line end at the end", ["--from", "C"], b"36,6\r\n-40",
         L36 + b"\n" + LM40 + b"\n", [], 0),
        # A missing reading is no 0 degrees: a value with no digit is refused.
        ("lines with no digit are refused, the rest goes on", ["--from", "C", "--lang", "en"],
         b"\nabc\n36,6\nN/A\n-\n.\n", L36 + b"\n",
         [b"gradix: line %d: %s" % (n, EN_NO_DIGIT) for n in (1, 2, 4, 5, 6)], 1),
        ("arguments with no digit", ["--from", "C", "--", "", "36,6", "e"], b"", L36 + b"\n",
         [b"gradix: value 1: " + RU_NO_DIGIT, b"gradix: value 3: " + RU_NO_DIGIT], 1),
        ("- is the input", ["--from", "C", "-"], b"36,6\n-40\n", L36 + b"\n" + LM40 + b"\n",
         [], 0),
        ("- among the values, also after --",
         ["--from", "C", "--lang", "en", "--", "-40", "-", "x", "-"], b"36,6\nN/A\n",
         LM40 + b"\n" + L36 + b"\n",
         [b"gradix: line 2: " + EN_NO_DIGIT, b"gradix: value 3: " + EN_NO_DIGIT], 1),
        ("no input, no line", ["--from", "C"], b"", b"", [], 0),
        ("control characters left out as a paste does", ["--from", "C"], b"\t3\x1b6,6\x7f\n",
         L36 + b"\n", [], 0),
        ("--crlf", ["--from", "C", "--crlf", "36,6", "-40"], b"",
         L36 + b"\r\n" + LM40 + b"\r\n", [], 0),
        ("--header ru", ["--header", "ru", "--from", "C", "36,6"], b"",
         ru_header + b"\n" + L36 + b"\n", [], 0),
        ("--header en with --crlf", ["--from", "C", "--header", "EN", "--crlf"], b"36,6\n",
         en_header + b"\r\n" + L36 + b"\r\n", [], 0),
        ("the header alone", ["--from", "C", "--header", "en"], b"", en_header + b"\n", [], 0),
        ("below absolute zero: the line and the warning", ["--from", "K"], b"5\n0\n",
         line(("5", "K"), ("-268.15", "C"), ("-450.67", "F"), ("-214.52", "R")) + b"\n"
         + L0K + b"\n", [b"gradix: line 2: " + RU_WARNING], 0),
        ("--lang en", ["--from", "K", "--lang", "en", "0"], b"", L0K + b"\n",
         [b"gradix: value 1: " + EN_WARNING], 0),
        ("out of range: a message and no line", ["--from", "C", "--lang", "en"],
         b"1E308\n-40\n1e999\n", LM40 + b"\n",
         [b"gradix: line 1: " + EN_RANGE, b"gradix: line 3: " + EN_RANGE], 1),
        ("NUL and invalid UTF-8 are reported and the rest goes on", ["--from", "C"],
         b"3\x006,6\n36,6\n36\xb0\n\xed\xa0\x80\n-40\n", L36 + b"\n" + LM40 + b"\n",
         [b"gradix: line 1: " + RU_NUL, b"gradix: line 3: " + RU_NOT_UTF8,
          b"gradix: line 4: " + RU_NOT_UTF8], 1),
        ("invalid UTF-8 in an argument", ["--from", "C", b"36\xb0", "36,6"], b"", L36 + b"\n",
         [b"gradix: value 1: " + RU_NOT_UTF8], 1),
    ]
    # name, arguments, the first line on standard error
    usage_errors = [
        ("unknown scale", ["--from", "X", "5"],
         b"gradix: Unknown scale 'X' for --from: use C, F, R or K."),
        ("no scale", ["--from"], b"gradix: Missing value after '--from'."),
        ("a negative value for --from", ["--from", "-40"],
         b"gradix: Unknown scale '-40' for --from: use C, F, R or K."),
        ("--from twice", ["--from", "C", "--from", "F"], b"gradix: --from is given more than once."),
        ("unknown header language", ["--from", "C", "--header", "de"],
         b"gradix: Unknown language 'de' for --header: use ru or en."),
        ("unknown message language", ["--from", "C", "--lang", "fr"],
         b"gradix: Unknown language 'fr' for --lang: use ru or en."),
        ("--stamp alone", ["--stamp"], b"gradix: --stamp needs --from."),
        ("--crlf alone", ["--crlf", "5"], b"gradix: --crlf needs --from."),
        ("a value alone", ["-40"], b"gradix: Unexpected argument '-40'."),
    ]

    with tempfile.TemporaryDirectory(prefix="gradix-column-") as home:
        run = Runner(program, home)
        for name, args, stdin, out, err, status in cases:
            r = run.run(args, stdin)
            expect(name, r.returncode == status, "exit status %s, not %s" % (r.returncode, status))
            expect(name, r.stdout == out, "standard output %r, not %r" % (r.stdout, out))
            expect(name, r.stderr.splitlines() == err,
                   "standard error %r, not %r" % (r.stderr, err))
        for name, args, first in usage_errors:
            r = run.run(args)
            expect(name, r.returncode == 2, "exit status %s, not 2" % r.returncode)
            expect(name, r.stderr.splitlines() == [first, USAGE_HINT],
                   "standard error %r, not the error and the hint" % r.stderr)
            expect(name, r.stdout == b"", "standard output: %r" % r.stdout)
        # The language file is only read: none of these runs wrote one.
        left = [os.path.relpath(os.path.join(d, f), home)
                for d, _, files in os.walk(home) for f in files]
        expect("no language file", not left, "files were written: %s" % left)

        # The window's remembered language, unless --lang says otherwise.
        language_file = os.path.join(run.config, "gradix", "Setuplog.log")
        os.makedirs(os.path.dirname(language_file))
        for content, args, warning in [(b" 1 \r\n", [], EN_WARNING),
                                       (b"1", [], EN_WARNING),
                                       (b" 0 \r\n", [], RU_WARNING),
                                       (b"abc", [], RU_WARNING),
                                       (b" 1 \r\n", ["--lang", "ru"], RU_WARNING)]:
            with open(language_file, "wb") as f:
                f.write(content)
            name = "language file %r %s" % (content, " ".join(args))
            r = run.run(["--from", "K", "0"] + args)
            expect(name, r.stderr.splitlines() == [b"gradix: value 1: " + warning],
                   "standard error %r" % r.stderr)
            with open(language_file, "rb") as f:
                expect(name, f.read() == content, "the language file was changed")

        # --stamp: the report's stamp, in the locale's short date.
        r = run.run(["--from", "C", "--stamp", "36,6"], env={"LANG": "ru_RU.UTF-8"})
        stamp = re.compile(rb"\t\( \d\d:\d\d:\d\d    \d\d\.\d\d\.\d{4} \)\n")
        expect("--stamp", r.returncode == 0 and r.stdout.startswith(L36)
               and stamp.fullmatch(r.stdout, len(L36)), "printed %r" % r.stdout)

        # No home folder and no display: it still converts.
        r = run.run(["--from", "C", "36,6"], env={"HOME": None, "XDG_CONFIG_HOME": None})
        expect("no home", r.returncode == 0 and r.stdout == L36 + b"\n",
               "status %s, printed %r, %r" % (r.returncode, r.stdout, r.stderr))

        # Long lines: 100,000 characters, and past 32,766 with commas in them.
        long_blanks = b"5" + b" " * 99_999
        long_commas = b"1,5" + b",0" * 20_000
        r = run.run(["--from", "R"], long_blanks + b"\n" + long_commas + b"\n")
        want = (line((long_blanks.decode(), "R"), (" 6.25", "C"), (" 43.25", "F"),
                     (" 279.4", "K")) + b"\n"
                + line((long_commas.replace(b",", b".").decode(), "R"), (" 1.875", "C"),
                       (" 35.375", "F"), (" 275.025", "K")) + b"\n")
        expect("long lines", r.returncode == 0 and r.stdout == want,
               "status %s, %d bytes printed, %r" % (r.returncode, len(r.stdout), r.stderr[:200]))

        # A million lines in constant memory: no more than 10,000 lines take.
        # The input is a file written in pieces, so that this script stays
        # small: a child's peak counts what it shares with its parent.
        def peak_kib(lines):
            path = os.path.join(home, "column.txt")
            with open(path, "w") as f:
                for start in range(0, lines, 10_000):
                    f.write("".join("%d,%d\n" % (i % 400 - 200, i % 10)
                                    for i in range(start, min(lines, start + 10_000))))
            with open(path, "rb") as f:
                done = subprocess.run([program, "--from", "C"], stdin=f, env=run.env(),
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      timeout=120)
            os.remove(path)
            return done, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        small, small_peak = peak_kib(10_000)
        big, big_peak = peak_kib(1_000_000)
        expect("a million lines", big.returncode == 0 and big.stdout.count(b"\n") == 1_000_000
               and big.stdout.startswith(small.stdout), "status %s, %d lines"
               % (big.returncode, big.stdout.count(b"\n")))
        expect("a million lines in constant memory", big_peak <= small_peak + 4096,
               "peak %d KiB against %d KiB for 10,000 lines" % (big_peak, small_peak))

        # A failed output is a failure, with the system's words.
        with open("/dev/full", "wb") as full:
            r = run.run(["--from", "C", "36,6"], stdout=full)
        expect("output to a full disk", r.returncode == 1
               and b"gradix: the standard output could not be written: " in r.stderr,
               "status %s, %r" % (r.returncode, r.stderr))
        # So is an input that cannot be read (a folder).
        folder = os.open(home, os.O_RDONLY)
        try:
            r = subprocess.run([program, "--from", "C"], stdin=folder, env=run.env(),
                               capture_output=True, timeout=60)
        finally:
            os.close(folder)
        expect("input from a folder", r.returncode == 1
               and r.stderr.startswith(b"gradix: the standard input could not be read"),
               "status %s, %r" % (r.returncode, r.stderr))

        # Typed at a terminal or fed by a slow pipe: each line's answer comes
        # before the next line is given, not at the end.
        p = subprocess.Popen([program, "--from", "C"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, env=run.env())
        try:
            p.stdin.write(b"36,6\n")
            p.stdin.flush()
            ready, _, _ = select.select([p.stdout], [], [], 10)
            got = os.read(p.stdout.fileno(), 4096) if ready else b""
            expect("an answer per line", got == L36 + b"\n",
                   "after one line and 10 s, printed %r" % got)
        finally:
            p.stdin.close()
            p.wait(timeout=10)

    for p in problems:
        print(p, file=sys.stderr)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())

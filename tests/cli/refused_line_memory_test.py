#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""gradix --from skips a refused line to its end without keeping it: fed
/dev/zero, one endless line of NULs, it stays in a few MiB while it reads;
fed 256 MiB of NULs and then a line end, it refuses that line, converts the
next and never held the long one.

Usage: refused_line_memory_test.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import time

LIMIT_KIB = 64 * 1024
NUL_LINE = b"gradix: line 1: The text holds a NUL character: it is not UTF-8 text\n"
LM40 = "-40° C = -40° F = -32° R =  233.15° K\n".encode()


def resident_kib(pid):
    """The process's resident memory, or None once it is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    problems = []
    with tempfile.TemporaryDirectory(prefix="gradix-refused-") as home:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY") and not k.startswith(("LC_", "XDG_"))}
        env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "LANG": "C.UTF-8"})

        # /dev/zero for 3 s, its resident memory looked at every 20 ms.
        with open("/dev/zero", "rb") as zero:
            p = subprocess.Popen([program, "--from", "C", "--lang", "en"], stdin=zero,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        try:
            deadline = time.monotonic() + 3
            peak = 0
            while time.monotonic() < deadline:
                rss = resident_kib(p.pid)
                if rss is None or p.poll() is not None:
                    problems.append("/dev/zero: gradix ended while reading, status %s"
                                    % p.returncode)
                    break
                peak = max(peak, rss)
                if rss > LIMIT_KIB:
                    break
                time.sleep(0.02)
            if peak > LIMIT_KIB:
                problems.append("/dev/zero: %d KiB resident, more than %d KiB"
                                % (peak, LIMIT_KIB))
        finally:
            p.kill()
            out, err = p.communicate(timeout=10)
        if out:
            problems.append("/dev/zero: printed %r" % out[:200])

        # A NUL line of 256 MiB is refused as a whole, and the next converted,
        # in the same few MiB. The output goes to files, so that the program's
        # own peak comes from wait4.
        producer = subprocess.Popen(
            ["bash", "-c", "head -c 268435456 /dev/zero; printf '\\n-40\\n'"],
            stdout=subprocess.PIPE)
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            p = subprocess.Popen([program, "--from", "C", "--lang", "en"],
                                 stdin=producer.stdout, stdout=out, stderr=err, env=env)
            producer.stdout.close()
            _, status, usage = os.wait4(p.pid, 0)
            p.returncode = os.waitstatus_to_exitcode(status)
            producer.wait(timeout=60)
            out.seek(0)
            err.seek(0)
            printed, told = out.read(), err.read()
        if p.returncode != 1 or printed != LM40 or told != NUL_LINE:
            problems.append("a 256 MiB NUL line: status %s, printed %r, %r"
                            % (p.returncode, printed[:200], told[:200]))
        if usage.ru_maxrss > LIMIT_KIB:
            problems.append("a 256 MiB NUL line: a peak of %d KiB, more than %d KiB"
                            % (usage.ru_maxrss, LIMIT_KIB))

    for problem in problems:
        print(problem, file=sys.stderr)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

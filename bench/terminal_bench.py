#!/usr/bin/env python3
"""Benchmarks quillmar with standard output on a terminal against the same
conversion with standard output on /dev/null, and prints the ratio of the
median times.

Usage: terminal_bench.py [BUILD_DIR] [--runs N] [--records N] [--temp DIR]

BUILD_DIR (default: build) must hold quillmar and make_user_list. The
terminal is a pseudo-terminal of this script's own, 80 by 25: it answers the
program's cursor position request (as a terminal would, with the cursor in
column 1 of row 12) and reads everything the program draws, as fast as it
comes. The two kinds of run alternate, so that both see the same machine.
"""
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import termios
import time

from run_bench import built_programs, make_short_dir, parse_options, timed

CURSOR_REQUEST = b"\x1b[6n"
CURSOR_REPORT = b"\x1b[12;1R"


def run_on_terminal(command, cwd):
    """Runs the command as the session leader of a new pseudo-terminal that
    is its standard input, output and controlling terminal; returns the time
    and the number of bytes it drew."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def become_session_leader():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                             preexec_fn=become_session_leader, close_fds=True)
    os.close(slave)
    drawn = 0
    pending = b""
    while True:
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            if child.poll() is not None:
                break
            continue
        try:
            data = os.read(master, 65536)
        except OSError:  # the last holder of the terminal has gone
            break
        if not data:
            break
        drawn += len(data)
        # The request may come split over two reads.
        seen = pending + data
        if CURSOR_REQUEST in seen:
            os.write(master, CURSOR_REPORT)
            seen = seen[seen.rindex(CURSOR_REQUEST) + len(CURSOR_REQUEST):]
        pending = seen[-(len(CURSOR_REQUEST) - 1):]
    status = child.wait()
    elapsed = time.perf_counter() - start
    os.close(master)
    if status != 0:
        sys.exit("terminal_bench.py: quillmar ended with status %d" % status)
    return elapsed, drawn


def main():
    options = parse_options(__doc__)
    quillmar, generator = built_programs(options, ("quillmar", "make_user_list"),
                                         "terminal_bench.py")

    temp = make_short_dir(options.temp)
    try:
        subprocess.run([generator, "--records", str(options.records),
                        os.path.join(temp, "USER.LST")], check=True)
        command = [quillmar, temp + "/"]
        null_times, terminal_times, drawn = [], [], 0
        for _ in range(options.runs):
            null_times.append(timed(command, temp))
            elapsed, drawn = run_on_terminal(command, temp)
            terminal_times.append(elapsed)
        null_median = statistics.median(null_times)
        terminal_median = statistics.median(terminal_times)
        print("records: %d, runs: %d each" % (options.records, options.runs))
        print("standard output on /dev/null: median %.3f s" % null_median)
        print("standard output on a terminal: median %.3f s (%d bytes drawn)"
              % (terminal_median, drawn))
        print("terminal / null: %.2f" % (terminal_median / null_median))
    finally:
        shutil.rmtree(temp)


if __name__ == "__main__":
    main()

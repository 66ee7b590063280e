#!/usr/bin/env python3
"""Benchmarks quillmar against the system-call floor (bench_floor) and the
plain Python conversion (convert.py), and checks that quillmar and
convert.py write the same report.

Usage: run_bench.py [BUILD_DIR] [--runs N] [--records N] [--temp DIR] [--keep]
                    [--instructions-only]

Besides the wall times it counts, with callgrind, the user-space
instructions each program executes per record: the slope between runs over
10,000 and 20,000 records, so that start-up does not count. Unlike wall
time this count is the same in every run. It also counts whole runs, the
start-up with them: the usage text, and a board of 1,000 records beside
bench_floor on the same list. --instructions-only measures these alone.

BUILD_DIR (default: build) must hold quillmar, bench_floor and
make_user_list; nothing is built here. The lists are generated in a fresh
directory under DIR (default: the system's temporary directory), removed at
the end unless --keep is given. quillmar takes directory names as DOS short
names, so every directory made here has a short upper-case name.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERT = os.path.join(HERE, "convert.py")
SMALL_RECORDS = 1000
BLOCK_SIZE = 512
SLOPE_RECORDS = (10000, 20000)
INSTRUCTIONS_GOAL = 650
USAGE_TEXT_GOAL = 400000
SMALL_BOARD_GOAL = 1400000


def run(command, cwd):
    subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   check=True)


def timed(command, cwd):
    start = time.perf_counter()
    run(command, cwd)
    return time.perf_counter() - start


def peak_rss_kb(command, cwd):
    """Peak resident set of one run, in kilobytes."""
    if os.access("/usr/bin/time", os.X_OK):
        out = os.path.join(cwd, "time.out")
        run(["/usr/bin/time", "-f", "%M", "-o", out] + command, cwd)
        with open(out) as f:
            return int(f.read().split()[-1])
    # A fresh interpreter, so the children's maximum is this run's alone.
    probe = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], check=True, "
             "stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL); "
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    result = subprocess.run([sys.executable, "-c", probe] + command, cwd=cwd, check=True,
                            stdout=subprocess.PIPE, text=True)
    return int(result.stdout)


STRACE_LINE = re.compile(r"^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(-?\d+)")


def count_syscalls(command, cwd, list_name, report_name):
    """Runs the command under strace and counts the calls on the user list
    and on the report, following which file each descriptor holds."""
    log = os.path.join(cwd, "strace.log")
    subprocess.run(["strace", "-f", "-qq", "-o", log] + command, cwd=cwd,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    names = {0: "<stdin>", 1: "<stdout>", 2: "<stderr>"}
    counts = {}
    total = 0
    with open(log, errors="replace") as f:
        for line in f:
            match = STRACE_LINE.match(line)
            if not match:
                continue
            call, args, result = match.group(1), match.group(2), int(match.group(3))
            total += 1
            fd_text = args.split(",", 1)[0]
            fd = int(fd_text) if fd_text.isdigit() else None
            target = names.get(fd, "")
            if call in ("open", "openat", "creat") and result >= 0:
                path = re.search(r'"([^"]*)"', args)
                names[result] = os.path.basename(path.group(1)) if path else "?"
                continue
            if call == "close" and fd is not None:
                names.pop(fd, None)
            if target not in (list_name, report_name, "<stdout>"):
                continue
            if call == "write" and args.rstrip().endswith(", 0"):
                call = "write (0 bytes)"
            key = (target, call)
            counts[key] = counts.get(key, 0) + 1
    return counts, total


def instructions(command, cwd, check=True):
    """The user-space instructions of one run, counted by callgrind; with
    check, the run must end with 0."""
    out = os.path.join(cwd, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                   cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=check)
    with open(out) as f:
        for line in f:
            if line.startswith("totals:"):
                os.remove(out)
                return int(line.split()[1])
    sys.exit("run_bench.py: no totals in the callgrind output")


def instruction_slopes(quillmar, floor, generator, temp):
    """Instructions per record of quillmar and of bench_floor: the growth from
    the smaller list of SLOPE_RECORDS to the larger, over the records added."""
    counts = {"quillmar": [], "floor": []}
    for records in SLOPE_RECORDS:
        directory = make_short_dir(temp)
        run([generator, "--records", str(records), os.path.join(directory, "USER.LST")], temp)
        counts["quillmar"].append(instructions([quillmar, directory + "/"], directory))
        report_bytes = os.path.getsize(os.path.join(directory, "USERLIST.TXT"))
        counts["floor"].append(instructions(
            [floor, os.path.join(directory, "USER.LST"), str(report_bytes), "FLOOR.TXT"],
            directory))
    added = SLOPE_RECORDS[1] - SLOPE_RECORDS[0]
    return {name: (values[1] - values[0]) / added for name, values in counts.items()}


def print_instruction_slopes(quillmar, floor, generator, temp):
    slope = instruction_slopes(quillmar, floor, generator, temp)
    difference = slope["quillmar"] - slope["floor"]
    met = difference <= INSTRUCTIONS_GOAL
    print("instructions per record (callgrind, %d to %d records, standard output on /dev/null):"
          % SLOPE_RECORDS)
    print("  quillmar     %8.1f" % slope["quillmar"])
    print("  bench_floor  %8.1f" % slope["floor"])
    print("  difference   %8.1f  (goal <= %d: %s)"
          % (difference, INSTRUCTIONS_GOAL, "met" if met else "MISSED"))
    return met


def print_whole_runs(quillmar, floor, generator, temp):
    """The instructions of whole runs, start-up included: the usage text
    (no argument, whatever status it ends with) and a board of SMALL_RECORDS
    records, beside bench_floor on the same list. The name lookup of the
    board's directory reads its parent directories, so their entries count
    too."""
    usage = instructions([quillmar], temp, check=False)
    directory = make_short_dir(temp)
    run([generator, "--records", str(SMALL_RECORDS), os.path.join(directory, "USER.LST")], temp)
    board = instructions([quillmar, directory + "/"], directory)
    report_bytes = os.path.getsize(os.path.join(directory, "USERLIST.TXT"))
    floor_board = instructions(
        [floor, os.path.join(directory, "USER.LST"), str(report_bytes), "FLOOR.TXT"], directory)
    usage_met = usage <= USAGE_TEXT_GOAL
    board_met = board <= SMALL_BOARD_GOAL
    print("instructions of whole runs (callgrind, start-up included, standard output on "
          "/dev/null):")
    print("  usage text            quillmar %10d  (goal <= %d: %s)"
          % (usage, USAGE_TEXT_GOAL, "met" if usage_met else "MISSED"))
    print("  %d-record board     quillmar %10d  (goal <= %d: %s)"
          % (SMALL_RECORDS, board, SMALL_BOARD_GOAL, "met" if board_met else "MISSED"))
    print("                     bench_floor %10d" % floor_board)
    print("  (board in %s; the directories above it hold %d entries)"
          % (directory, entries_above(directory)))
    return usage_met and board_met


def entries_above(directory):
    """The entries of the directories that lead to directory, which the
    lookup of its name reads."""
    total = 0
    while True:
        parent = os.path.dirname(directory)
        total += len(os.listdir(parent))
        if parent == directory or parent == "/":
            return total
        directory = parent


def print_instruction_counts(quillmar, floor, generator, temp):
    if not shutil.which("valgrind"):
        print("valgrind not found: instructions not counted")
        return True
    whole_met = print_whole_runs(quillmar, floor, generator, temp)
    return print_instruction_slopes(quillmar, floor, generator, temp) and whole_met


def make_short_dir(parent):
    """A new directory whose name is a valid short name (at most eight
    characters, upper case), as quillmar sees it unchanged."""
    for attempt in range(100000):
        path = os.path.join(parent, "QM%05d" % ((os.getpid() + attempt) % 100000))
        try:
            os.mkdir(path)
            return path
        except FileExistsError:
            continue
    sys.exit("no free directory name in %s" % parent)


def parse_options(doc, keep=False, instructions=False):
    """The options every benchmark takes: BUILD_DIR, --runs, --records, --temp."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--records", type=int, default=100000)
    parser.add_argument("--temp", default=tempfile.gettempdir(), type=os.path.abspath)
    if keep:
        parser.add_argument("--keep", action="store_true", help="keep the temporary directory")
    if instructions:
        parser.add_argument("--instructions-only", action="store_true",
                            help="count the instructions per record, nothing else")
    return parser.parse_args()


def built_programs(options, names, script):
    """The paths of the programs `names` in the build directory; exits when
    one is missing, since nothing is built here."""
    build = os.path.abspath(options.build_dir)
    programs = [os.path.join(build, name) for name in names]
    for program in programs:
        if not os.access(program, os.X_OK):
            sys.exit("%s: %s is missing: build it first" % (script, program))
    return programs


def main():
    options = parse_options(__doc__, keep=True, instructions=True)
    quillmar, floor, generator = built_programs(
        options, ("quillmar", "bench_floor", "make_user_list"), "run_bench.py")

    temp = make_short_dir(options.temp)
    try:
        if options.instructions_only:
            return 0 if print_instruction_counts(quillmar, floor, generator, temp) else 1
        return bench(options, quillmar, floor, generator, temp)
    finally:
        if options.keep:
            print("kept", temp)
        else:
            shutil.rmtree(temp)


def bench(options, quillmar, floor, generator, temp):
    lists = {}
    for records in sorted({SMALL_RECORDS, options.records}):
        directory = os.path.join(temp, "SMALL" if records == SMALL_RECORDS else "BIG")
        os.mkdir(directory)
        run([generator, "--records", str(records), os.path.join(directory, "USER.LST")], temp)
        lists[records] = directory + "/"
    work = {name: os.path.join(temp, name.upper()) for name in ("quillmar", "floor", "python")}
    for directory in work.values():
        os.mkdir(directory)

    big = lists[options.records]
    big_list = big + "USER.LST"
    quillmar_report = os.path.join(work["quillmar"], "USERLIST.TXT")
    python_report = os.path.join(work["python"], "USERLIST.TXT")

    # One untimed run each: warms the page cache and gives the reports.
    run([quillmar, big], work["quillmar"])
    run([sys.executable, CONVERT, big_list], work["python"])
    identical = subprocess.run(["cmp", "-s", quillmar_report, python_report]).returncode == 0
    report_bytes = os.path.getsize(quillmar_report)

    commands = {
        "quillmar": [quillmar, big],
        "floor": [floor, big_list, str(report_bytes), "USERLIST.TXT"],
        "python": [sys.executable, CONVERT, big_list],
    }
    times = {name: [] for name in commands}
    for _ in range(options.runs):
        for name, command in commands.items():
            times[name].append(timed(command, work[name]))
    median = {name: statistics.median(values) for name, values in times.items()}

    def verdict(ok):
        return "met" if ok else "MISSED"

    cores = subprocess.run(["nproc"], stdout=subprocess.PIPE, text=True).stdout.strip() \
        if shutil.which("nproc") else str(os.cpu_count())
    print("cores (nproc): %s" % cores)
    print("list: %d records, %d bytes; report: %d bytes"
          % (options.records, os.path.getsize(big_list), report_bytes))
    print("wall time, median of %d:" % options.runs)
    for name, label in (("quillmar", "quillmar"), ("floor", "bench_floor"),
                        ("python", "convert.py")):
        print("  %-12s %8.3f s   (runs: %s)"
              % (label, median[name], " ".join("%.3f" % t for t in times[name])))
    floor_ratio = median["quillmar"] / median["floor"]
    pair_ratio = statistics.median(q / f for q, f in zip(times["quillmar"], times["floor"]))
    python_ratio = median["python"] / median["quillmar"]
    print("  quillmar/floor  %.3f  (goal <= 1.05: %s; median of the runs' own ratios %.3f)"
          % (floor_ratio, verdict(floor_ratio <= 1.05), pair_ratio))
    print("  python/quillmar %.3f  (goal >= 1.5: %s)"
          % (python_ratio, verdict(python_ratio >= 1.5)))

    small_rss = peak_rss_kb([quillmar, lists[SMALL_RECORDS]], work["quillmar"])
    big_rss = peak_rss_kb([quillmar, big], work["quillmar"])
    growth = (big_rss - small_rss) / small_rss * 100
    print("peak RSS of quillmar: %d KB at %d records, %d KB at %d records: %+.1f%% "
          "(goal within 5%%: %s)" % (small_rss, SMALL_RECORDS, big_rss, options.records,
                                     growth, verdict(abs(growth) <= 5)))
    print("reports of quillmar and convert.py byte-identical: %s" % ("yes" if identical else "NO"))

    if shutil.which("strace"):
        run([quillmar, lists[SMALL_RECORDS]], work["quillmar"])
        small_report = os.path.getsize(quillmar_report)
        counts, total = count_syscalls([quillmar, lists[SMALL_RECORDS]], work["quillmar"],
                                       "USER.LST", "USERLIST.TXT")
        print("system calls of quillmar at %d records (report %d bytes = %d blocks of %d; "
              "%d calls in all):" % (SMALL_RECORDS, small_report,
                                     -(-small_report // BLOCK_SIZE), BLOCK_SIZE, total))
        for (target, call), count in sorted(counts.items()):
            print("  %-12s %-16s %7d  (%.3f per record)"
                  % (target, call, count, count / SMALL_RECORDS))
    else:
        print("strace not found: system calls not counted")
    print_instruction_counts(quillmar, floor, generator, temp)
    return 0 if identical else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Counts what each fast path of the record loop saves: the instructions per
record of quillmar as it is, against quillmar with that one fast path taken
out so that the general path does its work.

Usage: fast_paths.py [BUILD_DIR] [--temp DIR] [--jobs N] [--only NAME]

The source tree is copied to a fresh directory under DIR (default: the
system's temporary directory) and built there with the options of
BUILD_DIR (its build type); each fast path is then taken out of the copy
by the edits listed below, quillmar is built again and counted, and the
copy is put back. The count is run_bench.py's: callgrind's instructions,
the slope between runs over 10,000 and 20,000 records. A fast path stays
when it saves at least KEEP_AT_LEAST instructions a record. BUILD_DIR
must hold make_user_list and bench_floor. The program's own sources are
never touched.

A fast path whose edits no longer match the source is reported, not
counted: its edits must follow the code.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import run_bench

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
# What a fast path must save to stay: 5% of quillmar's count per record
# above bench_floor's (the count run_bench.py's budget is set in) as it was
# with every fast path in place, 590.6. Fixed, so that a fold does not move
# the bar for the others.
KEEP_AT_LEAST = 29.5

# Each fast path and the edits that leave the general path alone: (file,
# text as it stands, text without the fast path). Each text must occur
# exactly once.
FAST_PATHS = [
    ("kept percentage text",
     "the percentage's text made anew at every record",
     [("src/console/progress_line.h", "percentage_text_.text_of(percentage)",
       "percentage_text(percentage)")]),
    ("inline record read",
     "every read through the read's loop, out of line",
     [("src/platform/linux/file_transfer.h",
       "inline DosResult<std::size_t> read_file(",
       "[[gnu::noinline]] inline DosResult<std::size_t> read_file("),
      ("src/platform/linux/file_transfer.h",
       "  if (got == static_cast<ssize_t>(wanted.size())) {\n"
       "    file.position += wanted.size();\n"
       "    return {DosError::none, wanted.size()};\n"
       "  }\n", "")]),
    ("inline block write",
     "every write through the write's loop, out of line",
     [("src/platform/linux/file_transfer.h",
       "inline DosResult<std::size_t> write_file(",
       "[[gnu::noinline]] inline DosResult<std::size_t> write_file("),
      ("src/platform/linux/file_transfer.h",
       "  if (put == static_cast<ssize_t>(wanted.size())) {\n"
       "    file.position += wanted.size();\n"
       "    return {DosError::none, wanted.size()};\n"
       "  }\n", "")]),
    ("forced inline update",
     "the progress update inlined as the compiler sees fit",
     [("src/console/progress_line.h", "[[gnu::always_inline]] void update(", "void update("),
      ("src/console/progress_line.h", "[[gnu::always_inline]] void write(", "void write(")]),
    ("carried counter text",
     "the counter's text formatted anew by number_text at every record",
     [("src/driver/conversion.cc", "  CounterText counter_text;\n", ""),
      ("src/driver/conversion.cc",
       "const std::string_view counter = counter_text.text_of(record_counter);",
       "const std::string counter = number_text(record_counter);")]),
    ("report whole-line copy",
     "every line of the report stored by the buffer's byte-by-byte way",
     [("src/formats/text_report.h", "if (size > longest_line) {", "if (size > 0) {")]),
]


def edit(root, edits):
    """Applies the edits to the tree at root; returns the files' texts as
    they were, or None (and edits nothing) when one does not match."""
    originals = {}
    texts = {}
    for path, old, new in edits:
        if path not in texts:
            with open(os.path.join(root, path)) as f:
                originals[path] = texts[path] = f.read()
        if texts[path].count(old) != 1:
            return None
        texts[path] = texts[path].replace(old, new)
    for path, text in texts.items():
        with open(os.path.join(root, path), "w") as f:
            f.write(text)
    return originals


def restore(root, originals):
    for path, text in originals.items():
        with open(os.path.join(root, path), "w") as f:
            f.write(text)


def copy_sources(into):
    files = subprocess.run(["git", "-C", SOURCE, "ls-files", "--cached", "--others",
                            "--exclude-standard"], stdout=subprocess.PIPE, text=True,
                           check=True).stdout.split("\n")
    for name in filter(None, files):
        source = os.path.join(SOURCE, name)
        if not os.path.isfile(source):
            continue
        target = os.path.join(into, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target)


def build_type(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1].strip()
    return ""


def per_record(quillmar, lists):
    """Instructions per record of quillmar over the two lists of
    run_bench.SLOPE_RECORDS records."""
    counts = []
    for directory in lists:
        report = os.path.join(directory, "USERLIST.TXT")
        if os.path.exists(report):
            os.remove(report)
        counts.append(run_bench.instructions([quillmar, directory + "/"], directory))
    return (counts[1] - counts[0]) / (run_bench.SLOPE_RECORDS[1] - run_bench.SLOPE_RECORDS[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--temp", default=tempfile.gettempdir(), type=os.path.abspath)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--only", help="count this fast path alone")
    options = parser.parse_args()
    build_dir = os.path.abspath(options.build_dir)
    generator, floor = run_bench.built_programs(options, ("make_user_list", "bench_floor"),
                                                "fast_paths.py")
    if not shutil.which("valgrind"):
        sys.exit("fast_paths.py: valgrind not found")
    chosen = [path for path in FAST_PATHS if options.only in (None, path[0])]
    if not chosen:
        sys.exit("fast_paths.py: no fast path named %s" % options.only)

    temp = run_bench.make_short_dir(options.temp)
    try:
        tree = os.path.join(temp, "tree")
        build = os.path.join(tree, "build")
        copy_sources(tree)
        subprocess.run(["cmake", "-S", tree, "-B", build, "-DQUILLMAR_TESTS=OFF",
                        "-DCMAKE_BUILD_TYPE=" + build_type(build_dir)],
                       stdout=subprocess.DEVNULL, check=True)

        def built_quillmar():
            # The compiler's output only when the build fails: a variant may
            # warn where the program does not.
            built = subprocess.run(["cmake", "--build", build, "-j%d" % options.jobs,
                                    "--target", "quillmar"], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True)
            if built.returncode != 0:
                sys.exit(built.stdout)
            return os.path.join(build, "quillmar")

        lists = []
        for records in run_bench.SLOPE_RECORDS:
            directory = run_bench.make_short_dir(temp)
            run_bench.run([generator, "--records", str(records),
                           os.path.join(directory, "USER.LST")], temp)
            lists.append(directory)

        quillmar = built_quillmar()
        whole = per_record(quillmar, lists)
        above = whole - run_bench.instruction_slopes(quillmar, floor, generator, temp)["floor"]
        print("instructions per record (callgrind, %d to %d records): quillmar %.1f, "
              "%.1f above bench_floor" % (run_bench.SLOPE_RECORDS + (whole, above)))
        print("%-24s %8s %8s %7s %8s %8s" % ("fast path", "with it", "without", "saves",
                                             "of all", "of above"))
        for name, without, edits in chosen:
            originals = edit(tree, edits)
            if originals is None:
                print("%-24s edits do not match the source: update fast_paths.py" % name)
                continue
            try:
                general = per_record(built_quillmar(), lists)
            finally:
                restore(tree, originals)
            saving = general - whole
            print("%-24s %8.1f %8.1f %7.1f %7.1f%% %7.1f%%  %s (without: %s)"
                  % (name, whole, general, saving, 100 * saving / whole, 100 * saving / above,
                     "keep" if saving >= KEEP_AT_LEAST else "fold back", without))
    finally:
        shutil.rmtree(temp)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Converts a user list to its text report the plain way, with buffered file
I/O: the script an operator would write instead of running quillmar. The
benchmark times it against quillmar and checks that both write the same bytes.

Usage: convert.py USER_LIST [REPORT]   (REPORT defaults to USERLIST.TXT)
"""
import sys

RECORD_SIZE = 2089
LENGTH_OFFSETS = (37, 74, 105, 136)
LABELS = (b"REALNAME  : ", b"STREET    : ", b"CITY-STATE: ", b"ZIPCODE   : ")
START_MARKER = b"[SOU] " + b"=" * 69 + b"\r\n"
END_MARKER = b"[EOU] " + b"=" * 69 + b"\r\n"
SEPARATOR = b" \r\n"
# The record counter is single precision: it stops growing at 2**24.
LARGEST_COUNT = 2**24


def number_text(count):
    """The text of a whole record count: all digits up to 9999999, seven
    significant digits in scientific form from 10000000 on."""
    digits = str(min(count, LARGEST_COUNT))
    if len(digits) <= 7:
        return " " + digits + " "
    kept = int(digits[:7]) + (digits[7] >= "5")
    exponent = len(digits) - 1 + (kept == 10**7)
    mantissa = str(kept).rstrip("0")
    if len(mantissa) > 1:
        mantissa = mantissa[0] + "." + mantissa[1:]
    return " %sE+%02d " % (mantissa, exponent)


def field(record, offset, number):
    if len(record) <= offset:
        sys.exit("convert.py: record %d too short for its fields" % number)
    return record[offset + 1 : offset + 1 + record[offset]]


def convert(list_path, report_path):
    with open(list_path, "rb") as users, open(report_path, "wb") as report:
        count = 0
        while record := users.read(RECORD_SIZE):
            count += 1
            # Line by line, each field taken just before its line, so a record
            # too short for its fields leaves the lines before it.
            name = field(record, LENGTH_OFFSETS[0], count)
            report.write(START_MARKER)
            report.write(b"RECORD    :" + number_text(count).encode() + b"\r\n")
            report.write(LABELS[0] + name + b"\r\n")
            for label, offset in zip(LABELS[1:], LENGTH_OFFSETS[1:]):
                report.write(label + field(record, offset, count) + b"\r\n")
            report.write(END_MARKER)
            report.write(SEPARATOR)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    convert(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else "USERLIST.TXT")


if __name__ == "__main__":
    main()

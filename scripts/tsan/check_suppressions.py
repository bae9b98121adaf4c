#!/usr/bin/env python3
"""Checks the ThreadSanitizer suppressions file, so that none of it can hide a race in our code.

A race: line matches a frame anywhere in either stack of a report, and every stack of a pool worker
runs through Qt, so any race: line naming Qt hides the program's races too; only race_top: (the
top frame) may name a race to hide, and then a Qt function, not a library, file or wildcard.  The
other report kinds name functions too.  called_from_lib: is refused: it blinds the sanitizer to
every C library call the library makes, so a program write racing with Qt's memcpy goes unseen;
Qt's own races are left out of the run by library_races.py, which looks at both sides.

Usage: check_suppressions.py <suppressions.txt>
"""

import re
import sys

REPORT_KINDS = ("race_top", "mutex", "thread", "signal", "deadlock")
QT_FUNCTION = re.compile(r"^[Qq][A-Za-z0-9_]*(::~?[A-Za-z0-9_]+)*$")


def line_error(line):
    """Why the suppression line is refused, or None for a comment, a blank or an allowed line."""
    text = line.strip()
    if not text or text.startswith("#"):
        return None
    kind, sep, pattern = text.partition(":")
    if not sep or not pattern:
        return "not a kind:pattern line"
    if kind == "race":
        return "race: matches any frame of either stack; name the top frame with race_top:"
    if kind == "called_from_lib":
        return "called_from_lib: hides the program's races with the library's memcpy and free"
    if kind not in REPORT_KINDS:
        return f"unknown kind {kind}"
    if not QT_FUNCTION.match(pattern):
        return f"{kind}: must name a Qt function, not a library, file or wildcard"
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    errors = []
    for number, line in enumerate(lines, 1):
        error = line_error(line)
        if error:
            errors.append(f"{argv[1]}:{number}: {line.strip()}: {error}")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

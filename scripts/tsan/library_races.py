#!/usr/bin/env python3
"""Sorts the reports of a ThreadSanitizer log into Qt's own races and everything else.

Qt is not built with the sanitizer, so the only accesses of its code that the sanitizer sees are the
C library calls it makes (memcpy, free, ...), and the hand-offs inside it are invisible: races
between two of those calls are noise.  A suppression cannot say "both sides": it is matched against
each stack alone, so one that hides Qt's memcpy hides a program write racing with that memcpy too.
Here a data race is Qt's own only when every access of it was made by Qt: the first frame below the
sanitizer's interceptor (and the C++ library's headers) lies in a Qt library, in one that only Qt
calls, or in Qt's headers (a C library call counts as its caller's).  Everything else, and every report of another kind, is the program's
and is printed.  So a program write racing with Qt's memcpy is always shown; a program race made
wholly through Qt's calls (two threads appending to one QByteArray) is not, as it never was.

Usage: library_races.py <log file>...   (exit 1 when a report is the program's)
"""

import re
import sys

START = re.compile(r"^WARNING: ThreadSanitizer: (.*?)(?: \(pid=\d+\))?$")
END = "=================="
ACCESS = re.compile(
    r"^  (?:Previous )?(?:[Aa]tomic )?(?:[Rr]ead|[Ww]rite)\b.* at 0x[0-9a-f]+ by (?:main thread|thread T\d+)"
)
# The function may hold spaces and brackets of its own; the file and the module come last.
FRAME = re.compile(r"^    #\d+ (.*) (\S+) \(([^()\s]+)\+0x[0-9a-f]+\)$")
# Qt's libraries, and the ones below them that only Qt calls: its event loop runs on GLib's, its
# text on HarfBuzz, FreeType and Fontconfig.  The C and C++ runtimes are not among them: the
# program calls them itself.
QT_MODULE = re.compile(
    r"(^|/)(libQt5[A-Za-z]+|libglib-2\.0|libgthread-2\.0|libharfbuzz|libfreetype|libfontconfig)\.so(\.[0-9]+)*$"
)
QT_HEADER = re.compile(r"/qt5/Qt[A-Za-z]+/q[a-z0-9_]+\.h(:[0-9]+)?$")
# The C library: whose access it is depends on who called it, but for its time-zone code, which
# keeps its state to itself under a lock of its own that the sanitizer cannot see (Qt's time
# conversions reach it from any thread; what called them into Qt is not on the stack).
C_LIBRARY = re.compile(r"(^|/)lib(c|m|pthread)\.so(\.[0-9]+)*$")
C_TIME_ZONE = re.compile(r"^time/tz[a-z]*\.c(:[0-9]+)?$")
STD_HEADER = re.compile(r"/include/c\+\+/")


def is_runtime(file, module):
    """A frame of the sanitizer itself: its interceptors and its runtime library."""
    return (
        "libtsan" in module
        or "sanitizer_common_interceptors" in file
        or "tsan_interceptors" in file
        or "/libsanitizer/" in file
    )


def reports(lines):
    """The reports of a log, each a list of its lines from the WARNING line to the closing rule."""
    current = None
    for line in lines:
        if START.match(line):
            current = [line]
        elif current is not None:
            current.append(line)
            if line.strip() == END:
                yield current
                current = None
    if current:
        yield current


def access_stacks(report):
    """The frames (function, file, module) of each memory access of a report."""
    stacks = []
    current = None
    for line in report[1:]:
        if ACCESS.match(line):
            current = []
            stacks.append(current)
            continue
        frame = FRAME.match(line)
        if current is not None and frame:
            current.append(frame.groups())
        elif current is not None and not line.startswith("    "):
            current = None
    return stacks


def made_by_qt(stack):
    """True when the code that made the access is Qt's: the first frame outside the sanitizer and
    the C++ library's headers lies in a Qt library, or in Qt's own headers (their inline code, the
    reference counts of shared data and the reading of queued signal arguments among it, is compiled
    into the program).  A C library frame counts as its caller's, but for the C library's own
    time-zone code.  An unknown stack, or a C library call whose caller is unknown, is not Qt's."""
    for _function, file, module in stack:
        if is_runtime(file, module) or STD_HEADER.search(file):
            continue
        if C_LIBRARY.search(module):
            if C_TIME_ZONE.search(file):
                return True
            continue
        return bool(QT_MODULE.search(module) or QT_HEADER.search(file))
    return False


def is_qt_own(report):
    match = START.match(report[0])
    if not match or not match.group(1).startswith("data race"):
        return False
    stacks = access_stacks(report)
    return len(stacks) >= 2 and all(made_by_qt(stack) for stack in stacks)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    qt_own = 0
    program = 0
    for path in argv[1:]:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for report in reports(lines):
            if is_qt_own(report):
                qt_own += 1
                continue
            program += 1
            print("\n".join(report), file=sys.stderr)
    print(f"ThreadSanitizer: {program} reports of the program, {qt_own} of Qt's own races left out")
    return 1 if program else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

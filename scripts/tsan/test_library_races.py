#!/usr/bin/env python3
"""The sorting of ThreadSanitizer reports: only a race that Qt made on both sides is left out."""

import contextlib
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import library_races  # noqa: E402

RULE = "=================="
INTERCEPTOR = (
    "    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 "
    "(libtsan.so.2+0x5dda6)"
)
FREE = "    #0 free ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:706 (libtsan.so.2+0x47e82)"
QT_COPY = "    #1 QByteArray::QByteArray(char const*, int) <null> (libQt5Core.so.5+0x123ef3)"
QT_FREE = "    #1 QListData::dispose(QListData::Data*) <null> (libQt5Core.so.5+0xd9d1e)"
PROGRAM = "    #2 MLogFile::add(int, CString const&, bool) Common/foundation/program/mlogfile.cpp:160 (test_app+0x5c2a1)"
PROGRAM_WRITE = "    #0 CString::setFromBytes(char const*, int) Common/foundation/text/cstring.cpp:194 (test_app+0x61f0c)"
ROOT = "    #3 <null> <null> (libQt5Core.so.5+0xcef30)"


def report(kind, first, second):
    return [f"WARNING: ThreadSanitizer: {kind} (pid=4242)"] + first + second + [
        "",
        "  Location is heap block of size 64 at 0x7b0400001230 allocated by main thread:",
        "    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)",
        PROGRAM,
        "",
        "SUMMARY: ThreadSanitizer: " + kind,
        RULE,
    ]


def side(header, *frames):
    return [f"  {header} at 0x7b0400001238 by thread T3:", *frames, ""]


# (what the case is, its report, left out as Qt's own)
CASES = [
    (
        "a program write racing with Qt's copy of the same bytes",
        report(
            "data race",
            side("Read of size 8", INTERCEPTOR, QT_COPY, PROGRAM, ROOT),
            side("Previous write of size 1", PROGRAM_WRITE, PROGRAM, ROOT),
        ),
        False,
    ),
    (
        "Qt's copy racing with Qt's free, under program frames",
        report(
            "data race",
            side("Read of size 8", INTERCEPTOR, QT_COPY, PROGRAM, ROOT),
            side("Previous write of size 8", FREE, QT_FREE, PROGRAM),
        ),
        True,
    ),
    (
        "the main thread's access, the mutexes held named",
        report(
            "data race",
            [
                "  Write of size 8 at 0x7b0400001238 by main thread (mutexes: write M42):",
                FREE,
                QT_FREE,
                "",
            ],
            side("Previous read of size 8", INTERCEPTOR, QT_COPY),
        ),
        True,
    ),
    (
        "queued signal arguments read by Qt's inline code, a function name with brackets",
        report(
            "data race",
            side(
                "Read of size 8",
                "    #0 QtPrivate::FunctorCall<QtPrivate::IndexesList<0, 1>, QtPrivate::List<int, int>, void, "
                "void (MDialog::*)(int, int)>::call(void (MDialog::*)(int, int), MDialog*, void**) "
                "/usr/include/x86_64-linux-gnu/qt5/QtCore/qobjectdefs_impl.h:152 (test_online+0x3f0c1)",
                PROGRAM,
            ),
            side("Previous write of size 8", INTERCEPTOR, "    #1 QMetaType::create(int, void const*) <null> "
                 "(libQt5Core.so.5+0x1e2f3)"),
        ),
        True,
    ),
    (
        "a side whose stack the sanitizer could not restore",
        report(
            "data race",
            side("Read of size 8", INTERCEPTOR, QT_COPY),
            side("Previous write of size 8", "    [failed to restore the stack]"),
        ),
        False,
    ),
    (
        "a use after free made by Qt on both sides",
        report(
            "heap-use-after-free",
            side("Read of size 8", INTERCEPTOR, QT_COPY),
            side("Previous write of size 8", FREE, QT_FREE),
        ),
        False,
    ),
    (
        "the C library's time-zone state, freed by its own code and copied for Qt's time conversion",
        report(
            "data race",
            side("Write of size 8", FREE, "    #1 tzset_internal time/tzset.c:401 (libc.so.6+0xc5168)", PROGRAM),
            side("Previous write of size 8",
                 "    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 "
                 "(libtsan.so.2+0x3ebb8)",
                 "    #1 __GI___strdup string/strdup.c:42 (libc.so.6+0x9e9a9)",
                 "    #2 qMkTime(tm*) <null> (libQt5Core.so.5+0xc01fd)", PROGRAM),
        ),
        True,
    ),
    (
        "the C library called by the program against Qt's free",
        report(
            "data race",
            side("Read of size 8", INTERCEPTOR, "    #1 __GI___strdup string/strdup.c:42 (libc.so.6+0x9e9a9)",
                 PROGRAM),
            side("Previous write of size 8", FREE, QT_FREE),
        ),
        False,
    ),
    (
        "an access by the C library, which the program calls too",
        report(
            "data race",
            side("Read of size 8", INTERCEPTOR, "    #1 __GI___strdup <null> (libc.so.6+0x8a0b2)"),
            side("Previous write of size 8", FREE, QT_FREE),
        ),
        False,
    ),
]


def run_on(text):
    with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False) as f:
        f.write(text)
    try:
        with contextlib.redirect_stderr(io.StringIO()) as err, contextlib.redirect_stdout(io.StringIO()):
            code = library_races.main(["library_races.py", f.name])
        return code, err.getvalue()
    finally:
        os.unlink(f.name)


def main():
    failures = []
    for what, lines, qt_own in CASES:
        if library_races.is_qt_own(lines) != qt_own:
            failures.append(f"{what}: expected {'left out' if qt_own else 'reported'}")

    program = CASES[0][1]
    qt_only = CASES[1][1]
    # A log of one process holds many reports, with the tests' own output between them; the last
    # report may be cut off by the process ending.
    log = ["[ RUN      ] Log.Writes"] + qt_only + ["noise"] + program + qt_only[:-3]
    code, printed = run_on("\n".join(log) + "\n")
    if code != 1 or "CString::setFromBytes" not in printed:
        failures.append("a log with the program's race passed or did not show it")
    if printed.count("WARNING: ThreadSanitizer") != 1:
        failures.append("the Qt races of the log were printed with the program's")
    code, printed = run_on("\n".join(qt_only + qt_only) + "\n")
    if code != 0 or printed:
        failures.append("a log of Qt's own races failed")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The suppression checker's own cases, and the files as they stood when they hid the program's races."""

import contextlib
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_suppressions  # noqa: E402

CASES = [
    ("# a comment", True),
    ("", True),
    ("called_from_lib:libQt5Core.so", False),
    ("called_from_lib:libQt5Widgets.so.5", False),
    ("race_top:QThreadPoolThread::run", True),
    ("mutex:QMutex::lock", True),
    ("race:libQt5Core.so", False),
    ("race:QThreadPoolThread::run", False),
    ("race:mgeneratorthreadcontroller.cpp", False),
    ("race_top:libQt5Core.so", False),
    ("race_top:*", False),
    ("race_top:*QString*", False),
    ("race_top:framework/mgenerator.cpp", False),
    ("race_top:MGenerator::acceptQuestion", False),
    ("deadlock:libQt5Gui.so", False),
    ("called_from_lib:libFramework.so", False),
    ("called_from_lib:*", False),
    ("racetop:QMutex::lock", False),
    ("race_top", False),
]

OLD_FILE = """# Qt's own libraries are not instrumented: what they do inside is not ours to judge.
race:libQt5Core.so
race:libQt5Gui.so
race:libQt5Widgets.so
called_from_lib:libQt5Core.so
called_from_lib:libQt5Gui.so
"""


def run_on(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
    try:
        with contextlib.redirect_stderr(io.StringIO()):
            return check_suppressions.main(["check_suppressions.py", f.name])
    finally:
        os.unlink(f.name)


def main():
    failures = []
    for line, allowed in CASES:
        if (check_suppressions.line_error(line) is None) != allowed:
            failures.append(f"{line!r}: expected {'allowed' if allowed else 'refused'}")
    if run_on(OLD_FILE) != 1:
        failures.append("the library-wide file passed")
    if run_on("# Qt's memcpy\ncalled_from_lib:libQt5Core.so\n") != 1:
        failures.append("the file that ignored Qt's C library calls passed")
    if run_on("# Qt's own\nrace_top:QHashData::free_helper\nmutex:QMutex::lock\n") != 0:
        failures.append("a clean file failed")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the layering checker on the small tree in fixture/: Lib/base <- Lib/mid, Lib/side <- top,
with a test folder of mid and a room, Lib/later, that has no library yet.  The tree as it is passes;
each case spoils one thing and expects the checker to fail and name it."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_layering.py")
FIXTURE = os.path.join(HERE, "fixture")


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def append(root, path, text):
    with open(os.path.join(root, path), "a", encoding="utf-8") as f:
        f.write(text)


def edit_graph(root, change):
    path = os.path.join(root, "graph.json")
    with open(path, encoding="utf-8") as f:
        graph = json.load(f)
    change({u["name"]: u for u in graph["units"]})
    with open(path, "w", encoding="utf-8") as f:
        json.dump(graph, f)


def add_unit(root, unit):
    path = os.path.join(root, "graph.json")
    with open(path, encoding="utf-8") as f:
        graph = json.load(f)
    graph["units"].append(unit)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(graph, f)


def list_source(root, unit, path, text):
    write(root, path, text)
    edit_graph(root, lambda units: units[unit]["sources"].append(path))


# Each case: what it spoils, and the pieces the report must hold (file:line where there is a line).
CASES = [
    (
        "a layer includes one beside it",
        lambda r: append(r, "Lib/mid/m.cpp", '#include "side/s.h"\n'),
        ["Lib/mid/m.cpp:6:", "Lib/side/ (Side)", "Mid may use Lib/mid/, Lib/base/ only"],
    ),
    (
        "the lowest layer includes one above",
        lambda r: append(r, "Lib/base/b.h", '#include "mid/m.h"\n'),
        ["Lib/base/b.h:3:", "Lib/mid/ (Mid)", "Base may use Lib/base/ only"],
    ),
    (
        "a path relative to the file reaches a layer beside it",
        lambda r: append(r, "Lib/mid/m.h", '#include "../side/s.h"\n'),
        ["Lib/mid/m.h:5:", '"../side/s.h" reaches Lib/side/ (Side)'],
    ),
    (
        "the include from the repository root reaches a layer above",
        lambda r: append(r, "Lib/side/s.h", '#include "top/t.cpp"\n'),
        ["Lib/side/s.h:5:", "top/ (Top)"],
    ),
    (
        "a test folder includes the tests of a library above its own",
        lambda r: (
            write(r, "tests/top/toptest.h", "#pragma once\n"),
            add_unit(
                r,
                {
                    "name": "test_top", "folder": "tests/top", "list": "tests/CMakeLists.txt",
                    "depends": ["Top"], "uses": ["Top", "Mid", "Base", "Side"],
                    "include_roots": ["."], "tests": "Top", "sources": ["tests/top/toptest.h"],
                },
            ),
            append(r, "tests/mid/test_m.cpp", '#include "tests/top/toptest.h"\n'),
        ),
        ["tests/mid/test_m.cpp:7:", "tests/top/ (test_top)"],
    ),
    (
        "an include that names no file",
        lambda r: append(r, "top/t.cpp", '#include "mid/gone.h"\n'),
        ['top/t.cpp:6: "mid/gone.h" is no file'],
    ),
    (
        "a file of the folder missing from its list",
        lambda r: write(r, "Lib/mid/extra.h", "#pragma once\n"),
        ["Lib/mid/extra.h: not in the SOURCES of Mid; add it to the list in Lib/mid/CMakeLists.txt"],
    ),
    (
        "a file in a subfolder missing from the list",
        lambda r: write(r, "Lib/mid/deep/inner.cpp", "\n"),
        ["Lib/mid/deep/inner.cpp: not in the SOURCES of Mid"],
    ),
    (
        "a listed file that does not exist",
        lambda r: edit_graph(r, lambda u: u["Side"]["sources"].append("Lib/side/t.h")),
        ["Lib/side/t.h: listed in the SOURCES of Side (Lib/side/CMakeLists.txt) but there is no such file"],
    ),
    (
        "a file in a room that has no library yet",
        lambda r: write(r, "Lib/later/l.h", "#pragma once\n"),
        ["Lib/later/l.h: Lib/later/ has no library yet", "named in Lib/CMakeLists.txt"],
    ),
    (
        "a list out of order",
        lambda r: edit_graph(r, lambda u: u["Base"]["sources"].reverse()),
        ["Lib/base/CMakeLists.txt: the SOURCES of Base are not sorted"],
    ),
    (
        "a class for moc in a library that runs none",
        lambda r: list_source(r, "Side", "Lib/side/w.h", "#pragma once\nclass W {\n    Q_OBJECT\n};\n"),
        ["Lib/side/w.h: needs moc, but Side runs none"],
    ),
    (
        "moc asked for where nothing needs it",
        lambda r: edit_graph(r, lambda u: u["Mid"].update(moc=True)),
        ["Mid asks for MOC but holds no Q_OBJECT class"],
    ),
]


class CheckerTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="layering-")
        shutil.rmtree(self.root)
        shutil.copytree(FIXTURE, self.root)

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_checker(self):
        return subprocess.run(
            [sys.executable, CHECKER, os.path.join(self.root, "graph.json")],
            capture_output=True, text=True, check=False,
        )

    def test_the_good_tree_passes(self):
        result = self.run_checker()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_fault_is_reported(self):
        for title, spoil, pieces in CASES:
            with self.subTest(title):
                self.tearDown()
                self.setUp()
                spoil(self.root)
                result = self.run_checker()
                self.assertEqual(result.returncode, 1, f"{title}: passed\n{result.stdout}")
                for piece in pieces:
                    self.assertIn(piece, result.stdout, title)


if __name__ == "__main__":
    unittest.main()

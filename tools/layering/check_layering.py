#!/usr/bin/env python3
"""Checks the source tree against the library graph that CMake writes at configure time.

Every folder library may include its own folder and the folders of the libraries it depends on,
directly or not; nothing else.  The graph (layering.json in the build tree) names each library's
folder, the libraries it may use and its source list; this script reads every listed file, resolves
each quoted include the way the compiler does (the including file's folder first, then the include
roots) and reports an include that reaches a folder the file may not use.  It also reports a file
of a library's folder missing from its source list, a listed file that does not exist, and a
library whose moc setting does not match its headers.

Usage: check_layering.py <layering.json>
"""

import json
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".ui")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# What moc or uic must see: without the step the class has no meta-object (a link error at best).
NEEDS_MOC = re.compile(r"^\s*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)\b", re.M)


class Graph:
    def __init__(self, data, here):
        # Relative folders are taken from the graph file's own folder.
        self.source_dir = os.path.normpath(os.path.join(here, data["source_dir"]))
        self.generated_dirs = [os.path.normpath(os.path.join(here, d)) for d in data.get("generated_dirs", [])]
        self.units = {u["name"]: u for u in data["units"]}
        self.rooms = data.get("rooms", [])
        self.file_owner = {}
        self.errors = []
        for unit in self.units.values():
            for source in unit["sources"]:
                other = self.file_owner.get(source)
                if other and other != unit["name"]:
                    self.errors.append(f"{source}: listed in the SOURCES of both {other} and {unit['name']}")
                self.file_owner[source] = unit["name"]

    def folder_owner(self, path):
        """The unit or room whose folder holds path (the deepest one), as (unit name or None, room)."""
        best, best_len, room = None, -1, None
        for unit in self.units.values():
            folder = unit["folder"]
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len, room = unit["name"], len(folder), None
        for r in self.rooms:
            folder = r["folder"]
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len, room = None, len(folder), r
        return best, room

    def owner(self, path):
        if path in self.file_owner:
            return self.file_owner[path], None
        return self.folder_owner(path)

    def relative(self, path):
        path = os.path.normpath(path)
        if path == self.source_dir or path.startswith(self.source_dir + os.sep):
            return os.path.relpath(path, self.source_dir).replace(os.sep, "/")
        return None

    def may_use(self, unit, target):
        if target == unit["name"]:
            return True
        uses = set(unit["uses"])
        if target in uses:
            return True
        # A test folder may include the helpers of the tests of any library it may use.
        tested = self.units[target].get("tests")
        if tested and unit.get("tests"):
            return tested == unit["tests"] or tested in uses
        return False

    def folders_of(self, names):
        return ", ".join(self.units[n]["folder"] + "/" for n in names)


def resolve(graph, unit, including, name):
    """The source-tree path an include reaches, "" for a generated file, None when nothing matches."""
    here = os.path.dirname(os.path.join(graph.source_dir, including))
    roots = [here] + [os.path.join(graph.source_dir, r) for r in unit["include_roots"]]
    for root in roots:
        candidate = os.path.normpath(os.path.join(root, name))
        if os.path.isfile(candidate):
            rel = graph.relative(candidate)
            return rel if rel is not None else ""
    for generated in graph.generated_dirs:
        if os.path.isfile(os.path.join(generated, name)):
            return ""
    return None


def check_sources_exist(graph):
    for unit in graph.units.values():
        for source in unit["sources"]:
            if not os.path.isfile(os.path.join(graph.source_dir, source)):
                graph.errors.append(
                    f"{source}: listed in the SOURCES of {unit['name']} ({unit['list']}) but there is no such file"
                )


def check_lists_sorted(graph):
    for unit in graph.units.values():
        if not unit.get("sorted"):
            continue
        sources = unit["sources"]
        for before, after in zip(sources, sources[1:]):
            if after < before:
                graph.errors.append(
                    f"{unit['list']}: the SOURCES of {unit['name']} are not sorted: {after} comes before {before}"
                )
                break


def check_lists_complete(graph):
    """Every source file under a unit's folder is listed by some unit; files in a room wait for it."""
    tops = {u["folder"] for u in graph.units.values()} | {r["folder"] for r in graph.rooms}
    seen = set()
    for top in sorted(tops):
        base = os.path.join(graph.source_dir, top)
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for filename in sorted(filenames):
                if not filename.endswith(SOURCE_SUFFIXES):
                    continue
                path = graph.relative(os.path.join(dirpath, filename))
                if path in seen or path in graph.file_owner:
                    continue
                seen.add(path)
                name, room = graph.folder_owner(path)
                if room:
                    graph.errors.append(
                        f"{path}: {room['folder']}/ has no library yet; give it a CMakeLists.txt with its "
                        f"kelbor_library call (its place in the graph is named in {room['list']})"
                    )
                elif name:
                    unit = graph.units[name]
                    graph.errors.append(
                        f"{path}: not in the SOURCES of {unit['name']}; add it to the list in {unit['list']}"
                    )


def check_includes(graph):
    for unit in graph.units.values():
        for source in unit["sources"]:
            full = os.path.join(graph.source_dir, source)
            if not os.path.isfile(full):
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                where = f"{source}:{number}"
                reached = resolve(graph, unit, source, name)
                if reached is None:
                    graph.errors.append(f'{where}: "{name}" is no file of the source tree or the include roots')
                    continue
                if reached == "":
                    continue
                target, room = graph.owner(reached)
                allowed = [unit["name"]] + unit["uses"]
                if target is None:
                    place = f"{room['folder']}/, which has no library yet" if room else "no library's folder"
                    graph.errors.append(
                        f'{where}: "{name}" reaches {reached}, in {place}; '
                        f"{unit['name']} may use {graph.folders_of(allowed)} only"
                    )
                elif not graph.may_use(unit, target):
                    graph.errors.append(
                        f'{where}: "{name}" reaches {graph.units[target]["folder"]}/ ({target}), '
                        f"against the order; {unit['name']} may use {graph.folders_of(allowed)} only"
                    )


def check_moc(graph):
    for unit in graph.units.values():
        if "moc" not in unit:
            continue
        needs = []
        for source in unit["sources"]:
            full = os.path.join(graph.source_dir, source)
            if not os.path.isfile(full):
                continue
            if source.endswith(".ui"):
                needs.append(source)
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                if NEEDS_MOC.search(f.read()):
                    needs.append(source)
        if needs and not unit["moc"]:
            graph.errors.append(
                f"{needs[0]}: needs moc, but {unit['name']} runs none; add MOC to its call in {unit['list']}"
            )
        elif unit["moc"] and not needs:
            graph.errors.append(
                f"{unit['list']}: {unit['name']} asks for MOC but holds no Q_OBJECT class or form; "
                "drop it (moc costs a compile per target)"
            )


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        graph = Graph(json.load(f), os.path.dirname(os.path.abspath(argv[1])))
    check_sources_exist(graph)
    check_lists_sorted(graph)
    check_lists_complete(graph)
    check_includes(graph)
    check_moc(graph)
    for error in graph.errors:
        print(error)
    if graph.errors:
        print(f"{len(graph.errors)} layering fault(s)", file=sys.stderr)
        return 1
    print(f"layering: {len(graph.units)} folders checked, {len(graph.file_owner)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

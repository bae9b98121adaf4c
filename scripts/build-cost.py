#!/usr/bin/env python3
"""Where a build and a test run spend their time.

Reads a build directory's .ninja_log (the last build's steps) and, when ctest has run there, its
per-entry times, and prints: seconds per folder for compiles and for links, the slowest steps, and
the test entries by time.  A step's time is its wall time; each compile or link is one process on
one core, so the sum over a folder is about the CPU it costs.

    scripts/build-cost.py [build-dir] [--top N] [--single-core CPU]

--single-core runs every ctest entry again, one at a time, pinned to the given CPU, and reports
those times instead of the ones of the last (parallel) run: the figure the timeouts are set by.
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import time


def read_ninja_log(path):
    """The steps of the last build: {output: seconds}.  The log keeps every build's lines; a
    restart of the times (a new build) resets what an output cost."""
    steps = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 5:
                continue
            start, end, output = int(parts[0]), int(parts[1]), parts[3]
            steps[output] = (end - start) / 1000.0
    return steps


def target_of(output):
    """The target a step builds: the <target>.dir of an object, else the file's own name."""
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    if m:
        return m.group(1)
    m = re.search(r"([^/]+)_autogen/", output)
    if m:
        return m.group(1)
    name = os.path.basename(output)
    return re.sub(r"^lib(.*)\.a$", r"\1", name)


def group_of(target):
    """The family a target belongs to, for the summary: the program's libraries by layer, the
    tests, the benchmarks, the fuzz replays."""
    for prefix, group in (("Common_", "Common"), ("Topics_", "topics"), ("test_", "tests"),
                          ("kelbor_test", "tests"), ("bench", "bench"), ("replay_", "fuzz"),
                          ("fuzz", "fuzz")):
        if target.startswith(prefix):
            return group
    return target


def kind_of(output):
    if output.endswith(".o"):
        if "cmake_pch" in output:
            return "pch"
        if "_autogen" in output or "/moc_" in output or "mocs_compilation" in output:
            return "moc"
        return "compile"
    if output.endswith(".gch") or output.endswith(".pch"):
        return "pch"
    if output.endswith(".a"):
        return "archive"
    if "_autogen" in output or output.endswith("timestamp"):
        return "moc"
    return "link"


def ctest_times(build):
    """{entry: seconds} of the last ctest run, from its log."""
    log = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    times = {}
    if not os.path.exists(log):
        return times
    name = None
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r'^\d+/\d+ Test: (\S+)', line)
            if m:
                name = m.group(1)
                continue
            m = re.match(r'^"(\S+)" time elapsed: (\d+):(\d+):(\d+)', line)
            if m and name:
                h, mi, s = int(m.group(2)), int(m.group(3)), int(m.group(4))
                times[name] = h * 3600 + mi * 60 + s
                name = None
    return times


def single_core_times(build, cpu):
    listing = subprocess.run(["ctest", "--test-dir", build, "-N"], capture_output=True, text=True,
                             check=True).stdout
    names = re.findall(r"Test\s+#\d+: (\S+)", listing)
    times = {}
    for name in names:
        start = time.monotonic()
        result = subprocess.run(["taskset", "-c", str(cpu), "ctest", "--test-dir", build, "-R",
                                 "^" + re.escape(name) + "$", "--timeout", "1500"],
                                capture_output=True, text=True)
        times[name] = time.monotonic() - start
        status = "" if result.returncode == 0 else "  (failed)"
        print(f"  {name:45s} {times[name]:8.1f} s{status}", file=sys.stderr)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build-test")
    parser.add_argument("--top", type=int, default=15)
    parser.add_argument("--single-core", type=int, metavar="CPU")
    args = parser.parse_args()

    log = os.path.join(args.build, ".ninja_log")
    if not os.path.exists(log):
        sys.exit(f"{log}: no build log here")
    steps = read_ninja_log(log)
    by_target = collections.defaultdict(collections.Counter)
    by_group = collections.defaultdict(collections.Counter)
    totals = collections.Counter()
    for output, seconds in steps.items():
        kind = kind_of(output)
        target = target_of(output)
        by_target[target][kind] += seconds
        by_group[group_of(target)][kind] += seconds
        totals[kind] += seconds

    kinds = ["compile", "pch", "moc", "archive", "link"]

    def table(title, rows, limit=None):
        print(f"{title:36s}" + "".join(f"{k:>9s}" for k in kinds) + f"{'total':>9s}")
        ordered = sorted(rows.items(), key=lambda kv: -sum(kv[1].values()))
        for name, counts in ordered[:limit]:
            print(f"{name:36s}" + "".join(f"{counts[k]:9.0f}" for k in kinds)
                  + f"{sum(counts.values()):9.0f}")

    print(f"Build steps: {len(steps)}, {sum(totals.values()):.0f} s of one core in all\n")
    table("family", by_group)
    print(f"{'(all)':36s}" + "".join(f"{totals[k]:9.0f}" for k in kinds)
          + f"{sum(totals.values()):9.0f}\n")
    table(f"targets (top {args.top})", by_target, args.top)

    print(f"\nSlowest {args.top} steps")
    for output, seconds in sorted(steps.items(), key=lambda kv: -kv[1])[:args.top]:
        print(f"  {seconds:8.1f} s  {output}")

    if args.single_core is not None:
        times = single_core_times(args.build, args.single_core)
        heading = f"Test entries, one at a time on CPU {args.single_core}"
    else:
        times = ctest_times(args.build)
        heading = "Test entries, last ctest run"
    if times:
        print(f"\n{heading}: {sum(times.values()):.0f} s in all")
        for name, seconds in sorted(times.items(), key=lambda kv: -kv[1]):
            print(f"  {seconds:8.1f} s  {name}")


if __name__ == "__main__":
    main()

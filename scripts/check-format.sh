#!/usr/bin/env bash
# Fails when a C++ file is off the project's .clang-format: the changed files against a base
# (default: every tracked file, which takes a few seconds).
#   scripts/check-format.sh            every tracked .h/.cpp
#   scripts/check-format.sh <base>     the .h/.cpp files changed since <base> (a commit)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
if [[ $# -gt 0 ]]; then
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$1" -- '*.h' '*.cpp')
else
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
fi
((${#files[@]})) || exit 0
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run -Werror

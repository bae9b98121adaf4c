#!/usr/bin/env bash
# Rewrites every golden image (tests/**/golden/*.png) from the current drawing code. Run it only
# after an intended change of how things paint, and look at the new images before committing them.
# Every test executable is asked, so a new folder with golden pictures needs no edit here.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KELBOR_TEST_BUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELBOR_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$BUILD"
for t in "$BUILD"/tests/test_*; do
  [ -x "$t" ] || continue
  KELBOR_REGENERATE_GOLDEN=1 KELBOR_SOURCE_DIR="$PWD" QT_QPA_PLATFORM=offscreen \
    "$t" --gtest_brief=1 --gtest_filter='*Golden*:*Picture*'
done
git status --short -- 'tests/**/golden/*.png'

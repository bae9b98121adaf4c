#!/usr/bin/env bash
# Rewrites every golden image (tests/Common/*/golden/*.png) from the current drawing code. Run it only
# after an intended change of how things paint, and look at the new images before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KELBOR_TEST_BUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELBOR_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$BUILD" --target test_common_figures test_common_notation test_common_planefigures test_common_graphs test_common_solids
for t in test_common_figures test_common_notation test_common_planefigures test_common_graphs test_common_solids; do
  KELBOR_REGENERATE_GOLDEN=1 KELBOR_SOURCE_DIR="$PWD" QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/$t" --gtest_brief=1 --gtest_filter='*Golden*:*Picture*'
done
git status --short tests/Common/*/golden

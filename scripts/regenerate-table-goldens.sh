#!/usr/bin/env bash
# Rewrites the golden images of the table layout tests (tests/Common/notation/golden/*.png) from the
# current layout and drawing code.  Run it only after an intended change, and look at the new images
# before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KELBOR_TEST_BUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELBOR_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$BUILD" --target test_common_notation
KELBOR_REGENERATE_GOLDEN=1 KELBOR_SOURCE_DIR="$PWD" QT_QPA_PLATFORM=offscreen \
  "$BUILD/tests/test_common_notation" --gtest_filter='TableGolden.*'
git status --short tests/Common/notation/golden

#!/usr/bin/env bash
# Installs what is missing, builds everything under the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Every C++ file keeps the project's .clang-format; a few seconds, before the long build.
bash scripts/check-format.sh

BUILD=${KELBOR_TEST_BUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELBOR_SANITIZE=ON -DKELBOR_BENCH=OFF -DKELBOR_BENCH_CHECK=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$BUILD"
# Every check that judges by an outside tool must have run.
export KELBOR_NO_SKIPS=1
# The judges run on the system's python3, where the packages installed above land, whatever
# interpreter a version manager puts first on PATH.
if [[ -x /usr/bin/python3 ]]; then
  export PATH=/usr/bin:$PATH
fi
# Among the entries, "package" packs this build as scripts/package.sh does (no second build) and
# checks the package (tests/package/check_package.sh).
ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -j "$(nproc)" --timeout 600

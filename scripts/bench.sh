#!/usr/bin/env bash
# Builds the benchmarks in Release and runs one (default: the side-by-side comparison of the
# expression engine with an outside algebra library, whose Debian package is installed for it; the
# program itself never links that library).  Extra arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' libginac-dev 2>/dev/null | grep -q 'install ok installed'; then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends libginac-dev
fi
# The side-by-side benchmark reads the corpus the seeded script writes: it must be the script's.
python3 scripts/bench-corpus.py --check || { echo "bench/expression/reference_corpus.txt is not what scripts/bench-corpus.py writes" >&2; exit 1; }
TARGET=${1:-bench_expression_reference}
[[ $# -gt 0 ]] && shift
BUILD=${KELBOR_BENCH_BUILD:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELBOR_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target "$TARGET"
"$BUILD/bench/$TARGET" "$@"

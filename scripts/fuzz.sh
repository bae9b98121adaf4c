#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 s).
# Usage: scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
SECONDS_EACH=${1:-60}
shift || true

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKELBOR_FUZZ=ON -DKELBOR_TESTS=OFF -DKELBOR_BENCH=OFF >/dev/null
# Only the targets that run; FUZZ_JOBS bounds the build on a shared machine.
cmake --build build-fuzz ${FUZZ_JOBS:+-j "$FUZZ_JOBS"} --target "${targets[@]}"

# Seconds one input may take.  The plane of the figures' corpus that is wider than any paper is
# sampled at the curve's cap of samples by four plots, with every check of the fuzzing build: about
# 12 s on a busy machine, linear in the samples, so that target gets room for it.
input_timeout() {
  case $1 in
  fuzz_figures) echo 45 ;;
  *) echo 10 ;;
  esac
}

export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  corpus=fuzz/corpus/${t#fuzz_}
  mkdir -p "$corpus" build-fuzz/new-corpus/$t build-fuzz/findings/$t
  echo "== $t for ${SECONDS_EACH}s"
  build-fuzz/fuzz/$t -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout="$(input_timeout "$t")" \
    -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/$t/ build-fuzz/new-corpus/$t "$corpus"
done

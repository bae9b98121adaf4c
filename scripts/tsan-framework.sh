#!/bin/sh
# Runs the generation tests of the question framework under ThreadSanitizer (developer tool, not CI).
# Builds a separate tree (build-tsan) with -fsanitize=thread, preloads a small shim that shows Qt's
# mutex, semaphore and thread-pool hand-offs to the sanitizer, and runs the generation tests several
# times.  Usage: scripts/tsan-framework.sh [repeat count, default 5] [extra gtest filter]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-tsan"
repeat=${1:-5}
filter=${2:-Generation.*:ProgressDialog.ShortfallOffersToKeepTrying:EditFlow.*}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELBOR_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j2 --target test_framework
c++ -std=c++17 -shared -fPIC -O1 -o "$build/qtsyncshim.so" "$here/scripts/tsan/qtsyncshim.cpp" \
  $(pkg-config --cflags Qt5Core) -ldl
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$here/scripts/tsan/suppressions.txt halt_on_error=1 second_deadlock_stack=1"
LD_PRELOAD="$build/qtsyncshim.so" "$build/tests/test_framework" --gtest_filter="$filter" \
  --gtest_repeat="$repeat" --gtest_brief=1

#!/bin/sh
# Runs the posting preparation and the additional-question generation of the online services under
# ThreadSanitizer, several workers at once (developer tool, not CI), the way tsan-framework.sh runs
# the generation tests: its own tree (build-tsan), the shim that shows Qt's hand-offs to the
# sanitizer, the suppressions checked first.  Usage: scripts/tsan-online.sh [repeat count, default 3]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-tsan"
repeat=${1:-3}
filter=${2:-ExportToDivido.*:DividoAdditionalQuestions.*:DividoAssignment.*}
suppressions="$here/scripts/tsan/suppressions.txt"
python3 "$here/scripts/tsan/check_suppressions.py" "$suppressions"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELBOR_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j2 --target test_online
c++ -std=c++17 -shared -fPIC -O1 -o "$build/qtsyncshim.so" "$here/scripts/tsan/qtsyncshim.cpp" \
  $(pkg-config --cflags Qt5Core) -ldl
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$suppressions halt_on_error=1 second_deadlock_stack=1"
LD_PRELOAD="$build/qtsyncshim.so" "$build/tests/test_online" --gtest_filter="$filter" \
  --gtest_repeat="$repeat" --gtest_brief=1

#!/bin/sh
# Runs the posting preparation and the additional-question generation of the online services under
# ThreadSanitizer, several workers at once (developer tool, not CI), the way tsan-framework.sh runs
# the generation tests: its own tree (build-tsan), the shim that shows Qt's hand-offs to the
# sanitizer, the suppressions checked first and a deliberate race that must still be reported.  The
# tests set the pool to several threads themselves.  About ten minutes from a clean tree on two
# cores, most of it the build.  Usage: scripts/tsan-online.sh [repeat count, default 3] [gtest filter]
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
c++ -std=c++17 -fsanitize=thread -fPIC -O1 -g1 -o "$build/raceprobe" "$here/scripts/tsan/raceprobe.cpp" \
  $(pkg-config --cflags --libs Qt5Core)
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$suppressions halt_on_error=1 second_deadlock_stack=1"
# The probe must fail with its race named; a run that passes means the shim or the suppressions
# hide it.
if LD_PRELOAD="$build/qtsyncshim.so" "$build/raceprobe" >"$build/raceprobe.log" 2>&1 \
  || ! grep -q "data race.*raceprobe.cpp" "$build/raceprobe.log"; then
  cat "$build/raceprobe.log" >&2
  echo "tsan-online: the race of scripts/tsan/raceprobe.cpp was not reported" >&2
  exit 1
fi
LD_PRELOAD="$build/qtsyncshim.so" "$build/tests/test_online" --gtest_filter="$filter" \
  --gtest_repeat="$repeat" --gtest_brief=1

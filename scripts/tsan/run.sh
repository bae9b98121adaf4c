#!/bin/sh
# The ThreadSanitizer run behind scripts/tsan-*.sh: builds one test executable in its own tree
# (build-tsan) with -fsanitize=thread, preloads the shim that shows Qt's mutex, condition, semaphore
# and thread-pool hand-offs to the sanitizer, checks that a deliberate race on two pool workers
# (raceprobe.cpp) is still reported through the suppressions, then runs the chosen tests several
# times.  The sanitizer logs every race; library_races.py then leaves out those whose every access
# Qt made and fails the run on any other.  Usage: scripts/tsan/run.sh <name> <test target> <repeat
# count> <gtest filter>
set -eu
name=$1
target=$2
repeat=$3
filter=$4
here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build-tsan"
suppressions="$here/scripts/tsan/suppressions.txt"
python3 "$here/scripts/tsan/check_suppressions.py" "$suppressions"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELBOR_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j2 --target "$target"
c++ -std=c++17 -shared -fPIC -O1 -o "$build/qtsyncshim.so" "$here/scripts/tsan/qtsyncshim.cpp" \
  $(pkg-config --cflags --libs Qt5Core) -ldl
c++ -std=c++17 -fsanitize=thread -fPIC -O1 -g1 -o "$build/raceprobe" "$here/scripts/tsan/raceprobe.cpp" \
  $(pkg-config --cflags --libs Qt5Core)
export QT_QPA_PLATFORM=offscreen
logs="$build/tsan-logs"
rm -rf "$logs"
mkdir -p "$logs"
# Each process writes its reports to a file of its own (log_path.pid); the exit code stays the
# tests' own, and the reports are judged below.
# The longest history keeps the earlier access's stack: a report missing it cannot be told to be
# Qt's on both sides, so it fails the run.
options="suppressions=$suppressions halt_on_error=0 exitcode=0 second_deadlock_stack=1 history_size=7"
# The probe must have its race named as the program's; a run without it means the shim, the
# suppressions or the sorting hide it.
TSAN_OPTIONS="$options log_path=$logs/raceprobe" LD_PRELOAD="$build/qtsyncshim.so" "$build/raceprobe" \
  >"$build/raceprobe.log" 2>&1
if python3 "$here/scripts/tsan/library_races.py" "$logs"/raceprobe.* >>"$build/raceprobe.log" 2>&1 \
  || ! grep -q "data race.*raceprobe.cpp" "$build/raceprobe.log"; then
  cat "$build/raceprobe.log" >&2
  echo "$name: the race of scripts/tsan/raceprobe.cpp was not reported" >&2
  exit 1
fi
status=0
TSAN_OPTIONS="$options log_path=$logs/$target" LD_PRELOAD="$build/qtsyncshim.so" "$build/tests/$target" \
  --gtest_filter="$filter" --gtest_repeat="$repeat" --gtest_brief=1 || status=$?
set -- "$logs/$target".*
if [ -e "$1" ]; then
  python3 "$here/scripts/tsan/library_races.py" "$@" || status=1
fi
exit $status

#!/usr/bin/env bash
# Installs what the program needs and is missing, builds the program and starts it: on the user's
# display when there is one, otherwise on a virtual X server.  The test tools are the test
# command's (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --program

# A build to run: another compiler's new warning must not keep the program from starting.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELBOR_TESTS=OFF -DKELBOR_BENCH=OFF \
  -DKELBOR_WERROR=OFF >/dev/null
cmake --build build --target duveri-raz-iduzedo
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: starting the program on a virtual X server (xvfb-run)."
  exec xvfb-run -a build/app/duveri-raz-iduzedo "$@"
fi
exec build/app/duveri-raz-iduzedo "$@"

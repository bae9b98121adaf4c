#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELBOR_TESTS=OFF -DKELBOR_BENCH=OFF >/dev/null
cmake --build build --target duveri-raz-iduzedo
exec build/app/duveri-raz-iduzedo "$@"

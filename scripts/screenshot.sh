#!/usr/bin/env bash
# Makes the README's picture: the main window offscreen with an assignment, grabbed to
# docs/mainwindow.png.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD" --target test_app
mkdir -p docs
KELBOR_SCREENSHOT="$PWD/docs/mainwindow.png" QT_QPA_PLATFORM=offscreen \
  "$BUILD/tests/test_app" --gtest_brief=1 --gtest_filter='ShellTest.MainWindowWithAnAssignmentGrabs'
echo "Wrote docs/mainwindow.png"

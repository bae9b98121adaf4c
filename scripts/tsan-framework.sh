#!/bin/sh
# Runs the generation tests of the question framework under ThreadSanitizer (developer tool, not CI);
# see scripts/tsan/run.sh.  Usage: scripts/tsan-framework.sh [repeat count, default 5] [extra gtest filter]
set -eu
exec "$(dirname "$0")/tsan/run.sh" tsan-framework test_framework "${1:-5}" \
  "${2:-Generation.*:ProgressDialog.ShortfallOffersToKeepTrying:EditFlow.*}"

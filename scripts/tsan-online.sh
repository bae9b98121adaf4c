#!/bin/sh
# Runs the posting preparation and the additional-question generation of the online services under
# ThreadSanitizer, several workers at once (developer tool, not CI); see scripts/tsan/run.sh.  The
# tests set the pool to several threads themselves.  About ten minutes from a clean tree on two
# cores, most of it the build.  Usage: scripts/tsan-online.sh [repeat count, default 3] [gtest filter]
set -eu
exec "$(dirname "$0")/tsan/run.sh" tsan-online test_online "${1:-3}" \
  "${2:-ExportToDivido.*:DividoAdditionalQuestions.*:DividoAssignment.*}"

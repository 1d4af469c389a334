#!/usr/bin/env bash
# Rewrites the expected result files of the whole-run baselines in
# tests/regression/<case>/expected from a fresh run of each case (all cases, or
# those named: scripts/update-regression.sh copper gold_mott). Review the
# difference with git diff and commit it on its own, saying why results changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVALIS_BUILD_DIR:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVALIS_TOOLS=OFF -DKORVALIS_BENCH=OFF
fi
cmake --build "$build" -j4 --target test_regression
filter="Cases/Regression.*"
if [ "$#" -gt 0 ]; then
  filter=""
  for name in "$@"; do
    filter="${filter:+$filter:}Cases/Regression.ResultFilesMatchTheBaseline/$name"
  done
fi
KORVALIS_UPDATE_REGRESSION=1 "$build/tests/test_regression" --gtest_filter="$filter"
# Check that the rewritten files are what a plain run gives.
"$build/tests/test_regression" --gtest_filter="$filter"

#!/usr/bin/env bash
# Installs what is missing, builds the program (korvalis alone, not the
# tests, benchmarks and tools), and runs a sample batch headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh" korvalis
build="${KORVALIS_BUILD_DIR:-$root/build}"
if [ ! -x "$build/korvalis" ]; then
  echo "The simulation is not available yet: the build has no korvalis program to run." >&2
  exit 2
fi
work="${KORVALIS_WORK_DIR:-$root/work}"
mkdir -p "$work"
cp -r "$root/Tabulated" "$work/" 2>/dev/null || true
cp -r "$root/Help" "$work/" 2>/dev/null || true
cd "$work"
"$build/korvalis" "$root/examples/${1:-cu_20keV.kvc}"
echo "Results are in $work/Result/"

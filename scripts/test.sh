#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources, builds, and runs every test;
# then the batch math's tests and the whole-run baselines once more as a processor with
# less runs them: AVX2 without AVX-512, then neither (KORVALIS_CPU_CAP).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install.sh"
bash "$root/scripts/format.sh" --check
bash "$root/scripts/build.sh"
bash "$root/scripts/clang-check.sh"
build="${KORVALIS_BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$jobs"
for cap in avx2 none; do
  echo "== numerics and regression with KORVALIS_CPU_CAP=$cap"
  KORVALIS_CPU_CAP=$cap ctest --output-on-failure -j "$jobs" -L 'numerics|regression'
done

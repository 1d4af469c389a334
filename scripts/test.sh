#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install.sh"
bash "$root/scripts/format.sh" --check
bash "$root/scripts/build.sh"
bash "$root/scripts/clang-check.sh"
build="${KORVALIS_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"

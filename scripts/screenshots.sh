#!/usr/bin/env bash
# Pictures of the program's windows: scripts/screenshots.sh DIR writes
# DIR/<name>.png for every window of the screenshot program's list and
# DIR/index.txt, on a virtual display with a window manager. Fails when a
# listed picture is missing or blank.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: scripts/screenshots.sh DIR}"
build="${KORVALIS_BUILD_DIR:-$root/build}"
program="$build/tests/app/screenshots/korvalis_screenshots"
if [ ! -x "$program" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target korvalis_screenshots
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" \
  sh -c 'openbox >/dev/null 2>&1 & exec "$0" "$1"' "$program" "$out"
QT_QPA_PLATFORM=offscreen "$program" --check "$out"
echo "Pictures are in $out"

#!/usr/bin/env bash
# Pictures of the program's windows: scripts/screenshots.sh DIR writes
# DIR/<name>.png for every window of the screenshot program's list and
# DIR/index.txt, on a virtual display with a window manager. Fails, naming
# the scene, when a scene opened a message it does not show on purpose (the
# program takes it down and goes on) or did not end within the program's
# bound for a scene; fails when a listed picture is missing or blank. The
# whole program is bounded too (30 minutes), should anything else hold it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: scripts/screenshots.sh DIR}"
build="${KORVALIS_BUILD_DIR:-$root/build}"
program="$build/tests/app/screenshots/korvalis_screenshots"
limit=1800
# Always brought up to date: an older copy left in the build folder would
# show windows as they were.
bash "$root/scripts/build.sh" korvalis_screenshots >/dev/null
mkdir -p "$out"
out="$(cd "$out" && pwd)"
unset QT_QPA_PLATFORM
status=0
timeout -k 30 "$limit" xvfb-run -a -s "-screen 0 1280x1024x24" \
  sh -c 'openbox >/dev/null 2>&1 & exec "$0" "$1"' "$program" "$out" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  last="$(tail -n 1 "$out/index.txt" 2>/dev/null | cut -f 1)"
  echo "The screenshot program did not end within $limit s; the last picture it took: ${last:-none}." >&2
fi
QT_QPA_PLATFORM=offscreen "$program" --check "$out" || status=1
if [ "$status" -ne 0 ]; then
  echo "Not every picture is as it should be (see above); those taken are in $out" >&2
  exit 1
fi
echo "Pictures are in $out"

#!/usr/bin/env bash
# The cost of starting on a working display: a batch of 10 electrons of
# examples/cu_20keV.kvc, run again and again on an X server of its own (Xvfb,
# local), by two builds side by side, alternating, and (for scale) on the
# offscreen platform. Prints per build and platform the fastest, median and
# slowest wall time, and the X clients the server saw per batch.
#
#   bash bench/display_start.sh [build folder] [reference build folder] [runs]
#
# The reference is any other build of korvalis, such as one of an earlier
# commit: git worktree add /tmp/ref <commit> && KORVALIS_BUILD_DIR=/tmp/ref/build
# bash /tmp/ref/scripts/build.sh korvalis. Without one, the build alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
reference="${2:+$(cd "$2" && pwd)}"
runs="${3:-20}"
work="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

cp -r "$root/Tabulated" "$root/Help" "$work/"
sed 's/^NbElectron=.*/NbElectron=10/' "$root/examples/cu_20keV.kvc" > "$work/cu.kvc"

exec {number}<> <(:)
Xvfb -displayfd "$number" -nolisten tcp -noreset -audit 2 -screen 0 1280x1024x24 2> "$work/server.log" &
server=$!
read -r -t 30 -u "$number" display
export DISPLAY=":$display"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM

# One batch: its wall time in seconds.
batch() {
  local start end
  start=$(date +%s.%N)
  (cd "$work" && "$1/korvalis" cu.kvc > /dev/null 2>&1)
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# The fastest, median and slowest of the times in a file.
summary() {
  sort -n "$1" | awk '{ t[NR] = $1 } END { printf "%.3f  %.3f  %.3f s", t[1], t[int((NR + 1) / 2)], t[NR] }'
}

builds=("$build")
[ -n "$reference" ] && builds+=("$reference")
for ((i = 0; i < runs; ++i)); do
  for b in "${!builds[@]}"; do
    before=$(grep -c " connected from " "$work/server.log" || true)
    batch "${builds[$b]}" >> "$work/x$b.txt"
    after=$(grep -c " connected from " "$work/server.log" || true)
    echo $((after - before)) >> "$work/clients$b.txt"
    QT_QPA_PLATFORM=offscreen batch "${builds[$b]}" >> "$work/off$b.txt"
  done
done
printf '%-44s %-10s %-28s %s\n' build platform "fastest  median  slowest" "X clients per batch"
for b in "${!builds[@]}"; do
  clients=$(sort -u "$work/clients$b.txt" | paste -sd/)
  printf '%-44s %-10s %-28s %s\n' "${builds[$b]}" xcb "$(summary "$work/x$b.txt")" "$clients"
  printf '%-44s %-10s %-28s\n' "${builds[$b]}" offscreen "$(summary "$work/off$b.txt")"
done

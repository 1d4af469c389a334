#!/usr/bin/env bash
# How long a batch goes on after a stop, however many run points are left: a
# map of examples/cu_20keV.kvc at 20 keV with 20 electrons, beam positions
# from -490 nm by 20 nm in x and in y (50 x 50 = 2,500 run points; side 100
# gives 10,000), run offscreen and sent a SIGTERM once 20 run points have
# their folders. Per run it prints the status and the time from the line
# that says the signal came ("SIGTERM received: stopping ...") to the
# program's end, and checks what the stop must leave: a folder for every run
# point, and in each folder after the one the stop line names the option
# snapshot (with the warnings file, where there are warnings) and nothing
# else. With a reference build, the later folders that both runs passed over
# are compared byte for byte (the map's seed is fixed: their files are alike).
#
#   bash bench/stop_batch.sh [build folder] [reference build folder] [runs] [side]
#
# The reference is any other build of korvalis, such as one of an earlier
# commit: git worktree add /tmp/ref <commit> && KORVALIS_BUILD_DIR=/tmp/ref/build
# bash /tmp/ref/scripts/build.sh korvalis. Without one, the build alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
reference="${2:+$(cd "$2" && pwd)}"
runs="${3:-3}"
side="${4:-50}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

sed -e "s/^NbElectron=.*/NbElectron=20/" \
  -e "s/^MultiPos\([XY]\)Init=.*/MultiPos\1Init=1/" \
  -e "s/^StartPos\([XY]\)Init=.*/StartPos\1Init=-490/" \
  -e "s/^EndPos\([XY]\)Init=.*/EndPos\1Init=$((20 * side - 510))/" \
  -e "s/^StepPos\([XY]\)Init=.*/StepPos\1Init=20/" \
  -e "s/^NbStepPos\([XY]\)Init=.*/NbStepPos\1Init=$side/" \
  "$root/examples/cu_20keV.kvc" > "$work/map.kvc"
count=$((side * side))

# Each line of standard input after the time it came, in seconds.
stamp() {
  local line
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

# run BUILD FOLDER: runs the map in FOLDER (made new) and stops it; prints
# "status seconds cut", cut being the run point the stop line names.
run() {
  local folder="$2" pid stamper status notice ended line cut
  rm -rf "$folder"
  mkdir -p "$folder"
  ln -s "$root/Tabulated" "$folder/Tabulated"
  cp "$work/map.kvc" "$folder/"
  mkfifo "$folder/errors"
  stamp < "$folder/errors" > "$folder/errors.log" &
  stamper=$!
  (cd "$folder" && exec "$1/korvalis" map.kvc > /dev/null 2> errors) &
  pid=$!
  until [ -d "$folder/Result" ] && [ "$(find "$folder/Result" -mindepth 1 -maxdepth 1 | wc -l)" -gt 20 ]; do
    sleep 0.02
  done
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  ended=$EPOCHREALTIME
  wait "$stamper"
  notice=$(awk '/received: stopping the run/ { print $1; exit }' "$folder/errors.log")
  line=$(grep 'Stopped by' "$folder/errors.log" | grep -o 'run point [0-9]*/' | head -1)
  cut=${line//[^0-9\/]/}
  cut=${cut%%/*}
  echo "$status $(awk -v a="$notice" -v b="$ended" 'BEGIN { printf "%.2f", b - a }') ${cut:-0}"
}

# check FOLDER CUT: what the stop left, "ok" or what is wrong.
check() {
  local folder="$1/Result"
  [ "$(find "$folder" -mindepth 1 -maxdepth 1 -type d | wc -l)" -eq "$count" ] || { echo "folders missing"; return; }
  # The files of each folder after the cut, gathered from one listing.
  find "$folder" -mindepth 1 -maxdepth 2 | sort | awk -v cut="$2" -v count="$count" '
    { sub(/.*\/Result\//, ""); split($0, p, "/"); r = substr(p[1], 5) + 0
      if (r > cut && p[2] != "") files[r] = files[r] " " p[2] }
    END {
      for (r = cut + 1; r <= count; ++r)
        if (files[r] != " Option.kvc" && files[r] != " Option.kvc Warnings.txt") {
          printf "map_%03d holds \"%s\"\n", r, substr(files[r], 2); exit }
      print "ok" }'
}

# same FOLDER OTHER FROM: whether the folders from run point FROM on are
# alike in both.
same() {
  diff -rq "$1/Result" "$2/Result" | grep -o 'map_[0-9]*' | awk -v from="$3" '
    substr($0, 5) + 0 >= from { print $0 " differs"; found = 1; exit }
    END { if (!found) print "alike" }'
}

builds=("$build")
[ -n "$reference" ] && builds+=("$reference")
printf '%-44s %-4s %-7s %-22s %s\n' build run status "stop line to end (s)" "later folders"
for ((i = 1; i <= runs; ++i)); do
  cuts=()
  for b in "${!builds[@]}"; do
    read -r status seconds cut < <(run "${builds[$b]}" "$work/run$b")
    cuts+=("$cut")
    verdict=$(check "$work/run$b" "$cut")
    printf '%-44s %-4s %-7s %-22s %s\n' "${builds[$b]}" "$i" "$status" "$seconds" \
      "$((count - cut)) after run point $cut: $verdict"
  done
  if [ -n "$reference" ]; then
    from=$((cuts[0] > cuts[1] ? cuts[0] : cuts[1]))
    echo "  folders $((from + 1)) to $count of both builds: $(same "$work/run0" "$work/run1" $((from + 1)))"
  fi
done

#!/usr/bin/env bash
# How long a batch goes on after a stop, however many run points are left
# and whatever their energy. Two batches of examples/cu_20keV.kvc, run
# offscreen and sent a SIGTERM once some run points have their folders:
#  - a map at 20 keV with 20 electrons, beam positions from -490 nm by 20 nm
#    in x and in y (side 50: 2,500 run points; side 100: 10,000), stopped
#    once 20 run points have their folders;
#  - a series of energies from 1 MeV by 2 keV (1,000 energies: 1 to
#    2.998 MeV) with 5 electrons, stopped once 3 have.
# Per run it prints the status, the time from the line that says the signal
# came ("SIGTERM received: stopping ...") to the program's end, that time
# per run point after the one the stop line names, and checks what the stop
# must leave: a folder for every run point, and in each folder after the
# one the stop line names the option snapshot (with the warnings file, where
# there are warnings) and nothing else. With a reference build, the later
# folders that both runs passed over are compared byte for byte (the seed
# is fixed: their files are alike).
#
#   bash bench/stop_batch.sh [build folder] [reference build folder] [runs] [side] [energies]
#
# A side or an energy count of 0 leaves that batch out. The reference is any
# other build of korvalis, such as one of an earlier commit: git worktree add
# /tmp/ref <commit> && KORVALIS_BUILD_DIR=/tmp/ref/build bash
# /tmp/ref/scripts/build.sh korvalis. Without one, the build alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
reference="${2:+$(cd "$2" && pwd)}"
runs="${3:-3}"
side="${4:-50}"
energies="${5:-1000}"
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
sed -e "s/^NbElectron=.*/NbElectron=5/" \
  -e "s/^MultiEnergy=.*/MultiEnergy=1/" \
  -e "s/^StartEnergy=.*/StartEnergy=1000/" \
  -e "s/^EndEnergy=.*/EndEnergy=$((1000 + 2 * (energies - 1)))/" \
  -e "s/^StepEnergy=.*/StepEnergy=2/" \
  -e "s/^NbStepEnergy=.*/NbStepEnergy=$energies/" \
  "$root/examples/cu_20keV.kvc" > "$work/mev.kvc"

# Each line of standard input after the time it came, in seconds.
stamp() {
  local line
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

# run BUILD FOLDER NAME MADE: runs the batch NAME.kvc in FOLDER (made new)
# and stops it once more than MADE run points have folders; prints "status
# seconds cut", cut being the run point the stop line names.
run() {
  local folder="$2" pid stamper status notice ended line cut
  rm -rf "$folder"
  mkdir -p "$folder"
  ln -s "$root/Tabulated" "$folder/Tabulated"
  cp "$work/$3.kvc" "$folder/"
  mkfifo "$folder/errors"
  stamp < "$folder/errors" > "$folder/errors.log" &
  stamper=$!
  (cd "$folder" && exec "$1/korvalis" "$3.kvc" > /dev/null 2> errors) &
  pid=$!
  # Numbered folders only: a hidden one is a run point's folder being made,
  # which may be renamed while find looks at it.
  until [ -d "$folder/Result" ] \
    && [ "$(find "$folder/Result" -mindepth 1 -maxdepth 1 -name '[!.]*' 2>/dev/null | wc -l)" -gt "$4" ]; do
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

# check FOLDER NAME COUNT CUT: what the stop left, "ok" or what is wrong.
check() {
  local folder="$1/Result"
  [ "$(find "$folder" -mindepth 1 -maxdepth 1 -type d | wc -l)" -eq "$3" ] || { echo "folders missing"; return; }
  # The files of each folder after the cut, gathered from one listing.
  find "$folder" -mindepth 1 -maxdepth 2 | sort | awk -v name="$2" -v cut="$4" -v count="$3" '
    { sub(/.*\/Result\//, ""); split($0, p, "/"); r = substr(p[1], length(name) + 2) + 0
      if (r > cut && p[2] != "") files[r] = files[r] " " p[2] }
    END {
      for (r = cut + 1; r <= count; ++r)
        if (files[r] != " Option.kvc" && files[r] != " Option.kvc Warnings.txt") {
          printf "%s_%03d holds \"%s\"\n", name, r, substr(files[r], 2); exit }
      print "ok" }'
}

# same FOLDER OTHER NAME FROM: whether the folders from run point FROM on
# are alike in both.
same() {
  diff -rq "$1/Result" "$2/Result" | grep -o "$3_[0-9]*" | awk -v name="$3" -v from="$4" '
    substr($0, length(name) + 2) + 0 >= from { print $0 " differs"; found = 1; exit }
    END { if (!found) print "alike" }'
}

# batch NAME COUNT MADE: the runs of batch NAME.kvc, of COUNT run points,
# each stopped once more than MADE run points have folders.
batch() {
  local name="$1" count="$2" made="$3" i b status seconds cut cuts from
  echo "$name: $count run points, stopped once $made have folders"
  printf '%-44s %-4s %-7s %-21s %-13s %s\n' build run status "stop line to end (s)" "per later (ms)" \
    "later folders"
  for ((i = 1; i <= runs; ++i)); do
    cuts=()
    for b in "${!builds[@]}"; do
      read -r status seconds cut < <(run "${builds[$b]}" "$work/run$b" "$name" "$made")
      cuts+=("$cut")
      printf '%-44s %-4s %-7s %-21s %-13s %s\n' "${builds[$b]}" "$i" "$status" "$seconds" \
        "$(awk -v s="$seconds" -v n="$((count - cut))" 'BEGIN { printf "%.2f", (n > 0 ? 1000 * s / n : 0) }')" \
        "$((count - cut)) after run point $cut: $(check "$work/run$b" "$name" "$count" "$cut")"
    done
    if [ -n "$reference" ]; then
      from=$((cuts[0] > cuts[1] ? cuts[0] : cuts[1]))
      echo "  folders $((from + 1)) to $count of both builds: $(same "$work/run0" "$work/run1" "$name" $((from + 1)))"
    fi
  done
}

builds=("$build")
[ -n "$reference" ] && builds+=("$reference")
[ "$side" -gt 0 ] && batch map $((side * side)) 20
[ "$energies" -gt 0 ] && batch mev "$energies" 3
exit 0

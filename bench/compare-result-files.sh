#!/usr/bin/env bash
# What the result files cost, for two builds of the program side by side: a
# scan of 50 beam positions on silicon at 15 keV with 10 electrons each and
# every result file of examples/si_5to25keV.kvc on, run by the programs in
# turn, round after round, each run in a fresh working folder, so that both
# meet the same load and the same state of the disk.
#
#   bash bench/compare-result-files.sh BASE_PROGRAM PROGRAM [ROUNDS]
#
# Prints per round and program the milliseconds per run point: of the whole
# run (its time over 50) and of the run points alone (the time of the scan
# less that of a run of one position, over 49); then the median of each over
# the rounds and the ratio PROGRAM / BASE_PROGRAM.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 2 ]; then
  sed -n '2,13p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit 2
fi
programs=("$(realpath "$1")" "$(realpath "$2")")
rounds="${3:-5}"
work="$(mktemp -d /tmp/korvalis-result-files.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# A series of count beam X positions from -250 nm by 10 nm at 15 keV, 10
# electrons each, every result of the example on.
configuration() {
  local count="$1" end
  end=$((-250 + 10 * (count - 1)))
  sed -e 's/^MultiEnergy=.*/MultiEnergy=0/' -e 's/^IncidentEnergy=.*/IncidentEnergy=15/' \
      -e 's/^StartEnergy=.*/StartEnergy=15/' -e 's/^EndEnergy=.*/EndEnergy=15/' \
      -e 's/^StepEnergy=.*/StepEnergy=1/' -e 's/^NbStepEnergy=.*/NbStepEnergy=1/' \
      -e 's/^MultiPosXInit=.*/MultiPosXInit=1/' -e 's/^PosXInit=.*/PosXInit=-250/' \
      -e 's/^StartPosXInit=.*/StartPosXInit=-250/' -e "s/^EndPosXInit=.*/EndPosXInit=$end/" \
      -e 's/^StepPosXInit=.*/StepPosXInit=10/' -e "s/^NbStepPosXInit=.*/NbStepPosXInit=$count/" \
      -e 's/^NbElectron=.*/NbElectron=10/' -e 's/^NbTrajectory=.*/NbTrajectory=10/' \
      "$root/examples/si_5to25keV.kvc"
}
configuration 50 > "$work/scan.kvc"
configuration 1 > "$work/one.kvc"

# Milliseconds the program takes for the configuration file, in a fresh folder.
run_ms() {
  local program="$1" file="$2" folder start status
  folder="$(mktemp -d "$work/run.XXXXXX")"
  ln -s "$root/Tabulated" "$folder/Tabulated"
  cp "$work/$file" "$folder/"
  start=$(date +%s%N)
  status=0
  (cd "$folder" && QT_QPA_PLATFORM=offscreen "$program" "$file" 2> "$folder/stderr.txt") || status=$?
  local ms=$((($(date +%s%N) - start) / 1000000))
  if [ "$status" -ne 0 ]; then
    echo "$program $file: exit status $status" >&2
    tail -3 "$folder/stderr.txt" >&2
    exit 1
  fi
  rm -rf "$folder"
  echo "$ms"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -a whole_0 whole_1 points_0 points_1
printf '%-6s %-8s %12s %12s\n' round program "whole run" "run points"
for ((round = 1; round <= rounds; ++round)); do
  for index in 0 1; do
    scan=$(run_ms "${programs[$index]}" scan.kvc)
    one=$(run_ms "${programs[$index]}" one.kvc)
    whole=$(awk -v t="$scan" 'BEGIN { printf "%.2f", t / 50 }')
    points=$(awk -v t="$scan" -v o="$one" 'BEGIN { printf "%.2f", (t - o) / 49 }')
    eval "whole_$index+=($whole)"
    eval "points_$index+=($points)"
    printf '%-6s %-8s %9s ms %9s ms\n' "$round" "$([ $index = 0 ] && echo base || echo now)" "$whole" "$points"
  done
done
for kind in whole points; do
  eval "base=\$(printf '%s\n' \"\${${kind}_0[@]}\" | median)"
  eval "now=\$(printf '%s\n' \"\${${kind}_1[@]}\" | median)"
  awk -v k="$kind" -v b="$base" -v n="$now" \
    'BEGIN { printf "median ms per run point (%s): base %.2f, now %.2f, now / base %.2f\n", k, b, n, n / b }'
done

#!/usr/bin/env bash
# What each width of the batch math gives against an older commit: gold at
# 10 keV with characteristic lines only (examples/au_5keV.kvc at 10 keV,
# 20,000 electrons; a run uses one core), run headless by this tree's build
# and by the older one's in interleaved pairs (the order turns every pair),
# under each KORVALIS_CPU_CAP this processor can take (avx512 where it has
# AVX-512F, avx2, none) and with KORVALIS_SCALAR_EXP=1. Prints per case the
# median user CPU time of each build with its fastest and slowest, and the
# median of the pairs' speed ratios (older time / this time: above 1, this
# build is the faster).
#
#   bash bench/cpu_widths.sh [build folder] [older commit or build folder] [pairs] [electrons]
#
# The build folder (default $KORVALIS_BUILD_DIR or ./build) is brought up to
# date, the korvalis target alone. An older commit (default 03a9623) is
# extracted (git archive) and its korvalis target built in
# <build folder>/cpu_widths/<commit>, kept for the next time; a folder that
# holds a korvalis program is taken as it is. A build older than
# KORVALIS_CPU_CAP or KORVALIS_SCALAR_EXP runs its own path in those cases,
# and the table says so. Pairs default to 5, electrons to 20000.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(mkdir -p "${1:-${KORVALIS_BUILD_DIR:-$root/build}}" && cd "${1:-${KORVALIS_BUILD_DIR:-$root/build}}" && pwd)"
older="${2:-03a9623}"
pairs="${3:-5}"
electrons="${4:-20000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# The build of an older commit, made once: its korvalis target alone.
older_build() {
  local commit folder
  commit="$(git -C "$root" rev-parse --short "$1^{commit}")"
  folder="$build/cpu_widths/$commit"
  if [ ! -x "$folder/build/korvalis" ]; then
    rm -rf "$folder/source"
    mkdir -p "$folder/source"
    git -C "$root" archive "$commit" | tar -x -C "$folder/source"
    if ! { cmake -S "$folder/source" -B "$folder/build" -DCMAKE_BUILD_TYPE=Release &&
      cmake --build "$folder/build" -j "$(nproc 2>/dev/null || echo 2)" --target korvalis; } >"$folder/build.log" 2>&1; then
      echo "cpu_widths: the build of $commit failed; see $folder/build.log" >&2
      exit 1
    fi
  fi
  echo "$folder/build"
}

# The source folder a build was configured from, for its Tabulated/.
source_of() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt"; }

KORVALIS_BUILD_DIR="$build" bash "$root/scripts/build.sh" korvalis >/dev/null
if [ -x "$older/korvalis" ]; then
  reference="$(cd "$older" && pwd)"
else
  reference="$(older_build "$older")"
fi
builds=("$reference" "$build")
for b in 0 1; do
  mkdir -p "$work/$b"
  ln -s "$(source_of "${builds[$b]}")/Tabulated" "$work/$b/Tabulated"
  sed -e 's/^IncidentEnergy=.*/IncidentEnergy=10/' -e 's/^StartEnergy=.*/StartEnergy=10/' \
    -e 's/^EndEnergy=.*/EndEnergy=10/' -e "s/^NbElectron=.*/NbElectron=$electrons/" \
    -e 's/^XRayCompute=.*/XRayCompute=1/' -e 's/^XRayComputeCharacteristic=.*/XRayComputeCharacteristic=1/' \
    -e 's/^XRayComputeBackground=.*/XRayComputeBackground=0/' "$root/examples/au_5keV.kvc" >"$work/$b/au.kvc"
done

# The cases: a name and its environment.
cases=()
grep -qw avx512f /proc/cpuinfo && cases+=("KORVALIS_CPU_CAP=avx512")
cases+=("KORVALIS_CPU_CAP=avx2" "KORVALIS_CPU_CAP=none" "KORVALIS_SCALAR_EXP=1")

# run BUILD CASE: the user CPU seconds of one run of build BUILD (0 or 1).
run() {
  local TIMEFORMAT=%U
  rm -rf "$work/$1/Result"
  { time (cd "$work/$1" && env "$2" timeout 900 "${builds[$1]}/korvalis" au.kvc >/dev/null 2>&1); } 2>&1
}

for ((pair = 1; pair <= pairs; ++pair)); do
  for c in "${!cases[@]}"; do
    first=$((pair % 2))
    t[first]="$(run "$first" "${cases[$c]}")"
    t[1 - first]="$(run $((1 - first)) "${cases[$c]}")"
    echo "${t[0]} ${t[1]}" >>"$work/case$c.txt"
  done
done

# median < numbers; span < numbers: "fastest-slowest"
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
span() { sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { printf "%.2f-%.2f", low, high }'; }

# times COLUMN CASE: the median and span of one build's times of a case.
times() {
  local file="$work/case$2.txt"
  printf '%.2f (%s)' "$(awk -v c="$1" '{ print $c }' "$file" | median)" "$(awk -v c="$1" '{ print $c }' "$file" | span)"
}

echo "gold at 10 keV, characteristic lines only, $electrons electrons; $pairs interleaved pairs;"
echo "user CPU seconds, median (fastest-slowest)"
echo "older: ${builds[0]}"
echo "this:  ${builds[1]}"
printf '%-24s %-20s %-20s %-8s  %s\n' case older this speed note
for c in "${!cases[@]}"; do
  variable="${cases[$c]%%=*}"
  note=""
  grep -q "$variable" "${builds[0]}/korvalis" || note="the older build has no $variable: its own path"
  printf '%-24s %-20s %-20s %-8s  %s\n' "${cases[$c]}" "$(times 1 "$c")" "$(times 2 "$c")" \
    "$(awk '{ print $1 / $2 }' "$work/case$c.txt" | median | awk '{ printf "%.3f", $1 }')" "$note"
done

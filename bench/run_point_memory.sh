#!/usr/bin/env bash
# What one run point keeps and the most it holds while it runs, measured on
# the program itself, beside what the bound of a batch counts for it
# (CRunPointMemory, through RunPointMemoryBenchmark's Estimate).
#
#   bash bench/run_point_memory.sh [build folder] [case name filter]
#
# Needs a release build of korvalis and bench/RunPointMemoryBenchmark, and
# /usr/bin/time. Every case is examples/cu_20keV.kvc (or the example that
# example= names) with some keys changed, run as a command-line batch in a
# working folder of its own:
#  - peak: the peak resident memory (/usr/bin/time -v) of a batch of one run
#    point, less that of the program starting and running nothing (the
#    baseline: a batch whose only argument names no file);
#  - kept: the peak of K identical run points (beam positions with a step of
#    0) less that of one, divided by K - 1: what each run point leaves
#    behind for the rest of the batch.
# A case with a limit runs under ulimit -v (kB) and reports whether the
# batch was refused or stopped, how long it took and its peak. Prints one
# row a case: the measured kept and peak, the estimated kept (and, in
# brackets, what the batch check counts of it: the kept beside the kept
# trajectories) and peak, and the estimate over the larger of the two
# measured. A map runs whole as one batch, and reports the batch check's
# figure beside its peak.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
filter="${2:-}"
program="$build/korvalis"
estimator="$build/bench/RunPointMemoryBenchmark"
for tool in "$program" "$estimator" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing: $tool (build korvalis and RunPointMemoryBenchmark first)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$root/Tabulated" "$work/Tabulated"
ln -s "$root/Help" "$work/Help"
export QT_QPA_PLATFORM=offscreen

# configure FILE KEY=VALUE...: the example (copper unless example= says)
# with the keys changed.
configure() {
  local file="$1"
  shift
  cp "$root/examples/${example:-cu_20keV.kvc}" "$file"
  local pair
  for pair in "$@"; do
    sed -i "s/^${pair%%=*}=.*/${pair%%=*}=${pair#*=}/" "$file"
  done
}

# measure LIMIT FILE: "peak-kB seconds exit-status" of a batch of FILE under
# ulimit -v LIMIT (kB, or unlimited); its messages in $work/messages.txt.
measure() {
  local limit="$1" file="$2"
  rm -rf "$work/Result"
  (cd "$work" && ulimit -v "$limit" && /usr/bin/time -f "%M %e %x" -o "$work/time.txt" \
    "$program" "$file" >/dev/null 2>"$work/messages.txt") || true
  tail -n 1 "$work/time.txt"
}

# estimate FILE: "kept-MB peak-MB batch-MB beside-MB" of the bound.
estimate() {
  KORVALIS_CONFIGURATION="$1" "$estimator" --benchmark_filter='^Estimate' --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 2 { print $12, $13, $11, $14 }'
}

read -r baseline _ _ <<<"$(measure unlimited "$work/no-such-file.kvc")"

# run NAME K LIMIT KEY=VALUE...
run() {
  local name="$1" count="$2" limit="$3"
  shift 3
  if [ -n "$filter" ] && [[ "$name" != *"$filter"* ]]; then
    return
  fi
  configure "$work/one.kvc" "$@" MultiPosXInit=1 StepPosXInit=0 NbStepPosXInit=1
  configure "$work/many.kvc" "$@" MultiPosXInit=1 StepPosXInit=0 "NbStepPosXInit=$count"
  local kept peak batch beside
  read -r kept peak batch beside <<<"$(estimate "$work/one.kvc")"
  local p1 t1 s1 pk tk sk
  read -r p1 t1 s1 <<<"$(measure "$limit" "$work/one.kvc")"
  if [ "$limit" != unlimited ]; then
    local said
    said="$(grep -m 1 -o 'run points, whose.*may use ([^)]*)' "$work/messages.txt" || grep -m 1 'rror' "$work/messages.txt" || true)"
    printf '%-44s ulimit -v %s: exit %s after %s s, peak %.0f MB; estimate %.1f MB; %s\n' \
      "$name" "$limit" "$s1" "$t1" "$(echo "$p1 / 1024" | bc -l)" "$peak" "$said"
    return
  fi
  read -r pk tk sk <<<"$(measure "$limit" "$work/many.kvc")"
  awk -v n="$name" -v b="$baseline" -v p1="$p1" -v pk="$pk" -v k="$count" -v ek="$kept" -v ep="$peak" \
    -v eb="$beside" -v s1="$s1" -v sk="$sk" 'BEGIN {
      kept = (pk - p1) / (k - 1) * 1.024e-3; peak = (p1 - b) * 1.024e-3;
      larger = kept > peak ? kept : peak;
      printf "%-44s kept %9.3f MB (est %9.3f [%8.3f])  peak %9.2f MB (est %9.2f)  est/larger %.2f%s\n",
        n, kept, ek, eb, peak, ep, ep / larger, (s1 != 0 || sk != 0) ? "  FAILED" : "" }'
}

# map NAME LIMIT NX NY KEY=VALUE...: a map of NX x NY beam positions 10 nm
# apart as one batch under ulimit -v LIMIT (kB, or unlimited): its exit
# status, time and peak beside the batch check's figure.
map() {
  local name="$1" limit="$2" nx="$3" ny="$4"
  shift 4
  if [ -n "$filter" ] && [[ "$name" != *"$filter"* ]]; then
    return
  fi
  configure "$work/map.kvc" "$@" MultiPosXInit=1 StepPosXInit=10 "EndPosXInit=$((10 * (nx - 1)))" \
    "NbStepPosXInit=$nx" MultiPosYInit=1 StepPosYInit=10 "EndPosYInit=$((10 * (ny - 1)))" "NbStepPosYInit=$ny"
  local kept peak batch beside p t x
  read -r kept peak batch beside <<<"$(estimate "$work/map.kvc")"
  read -r p t x <<<"$(measure "$limit" "$work/map.kvc")"
  local ran
  ran="$(find "$work/Result" -name GenResult.txt 2>/dev/null | wc -l)"
  printf '%-44s ulimit -v %s: exit %s after %s s, %s run points with results, peak %.0f MB; batch check %.1f MB\n' \
    "$name" "$limit" "$x" "$t" "$ran" "$(echo "$p / 1024" | bc -l)" "$batch"
  grep -m 2 'rror' "$work/messages.txt" || true
}

none="ComputeBSEDistribution=0 ComputeElectronDistribution=0 ComputeEnergyLossDistribution=0"
xrays="XRayCompute=1 XRayComputeCharacteristic=1 XRayComputeBackground=1"
bare="DisplayTrajectory=0 TrajectorySaveInFile=0 $none"
shown="DisplayTrajectory=1 TrajectorySaveInFile=0 NbTrajectory=200 NbElectron=200 $none"
grids="NbElectron=20 DisplayTrajectory=0 TrajectorySaveInFile=0 ComputeEnergyLossDepth=0 ComputeEnergyLossRadial=0"
grids="$grids ComputeEnergyLossLateral=0 ComputeBSEDepth=0 ComputeBSERadial=0 ComputeBSELateral=0 ComputeBSEEnergy=0"
grids="$grids ComputeBSEAngular=0 ComputeElectronDepth=0 ComputeElectronRadial=0 ComputeElectronLateral=0"

# shellcheck disable=SC2086
{
  echo "baseline (the program running nothing): $((baseline / 1024)) MB"
  run "general results only" 20 unlimited $bare
  run "Cu example, every distribution" 10 unlimited DisplayTrajectory=0 TrajectorySaveInFile=0
  run "Cu example as it is (with 200 trajectories)" 10 unlimited
  run "X-rays" 10 unlimited $bare $xrays
  run "X-rays, NbFilm and NbWindow 1000" 4 unlimited $bare $xrays NbElectron=100 NbFilm=1000 NbWindow=1000
  for minimum in 50 0; do
    for energy in 5 20 30; do
      run "200 kept trajectories, $energy keV, to $minimum eV" 6 unlimited $shown \
        MinimumElectronEnergy=$minimum IncidentEnergy=$energy StartEnergy=$energy EndEnergy=$energy
    done
  done
  run "20,000 trajectories written, not shown" 6 unlimited $none NbElectron=20000 NbTrajectory=20000 \
    DisplayTrajectory=0 TrajectorySaveInFile=1
  run "X-ray background at 100 keV, NbWindow 10000" 2 unlimited $bare NbElectron=1 XRayCompute=1 \
    XRayComputeBackground=1 NbWindow=10000 IncidentEnergy=100 StartEnergy=100 EndEnergy=100
  run "one 2000 x 2000 grid" 3 unlimited $grids ComputeElectronDistribution=0 ComputeEnergyLossDistribution=0 \
    NbBSESpatial=2000
  run "three 2000 x 2000 grids" 2 unlimited $grids NbBSESpatial=2000 NbElectronSpatial=2000 NbEnergyLossSpatial=2000
  run "three 4000 x 4000 grids" 2 4000000 $grids NbBSESpatial=4000 NbElectronSpatial=4000 NbEnergyLossSpatial=4000
  run "NbFilm 100000" 2 unlimited $bare $xrays NbElectron=5 NbFilm=100000
  run "NbWindow 50" 4 unlimited $bare $xrays NbElectron=100 NbWindow=50
  run "NbWindow 2000" 4 unlimited $bare $xrays NbElectron=100 NbWindow=2000
  for energy in 5 30; do
    run "2,000 Cu trajectories to 0 eV, $energy keV" 3 unlimited $none DisplayTrajectory=1 TrajectorySaveInFile=0 \
      NbElectron=2000 NbTrajectory=2000 MinimumElectronEnergy=0 IncidentEnergy=$energy StartEnergy=$energy \
      EndEnergy=$energy
  done
  # Where electrons leave early (2,000 kept trajectories at 20 keV), down to
  # 0 eV, and in the electric field.
  keep="$none DisplayTrajectory=1 TrajectorySaveInFile=0 NbElectron=2000 NbTrajectory=2000"
  film="hZMinSpecimen=-10 hZMinRegion=-10"
  run "2,000 trajectories, 10 nm Cu film" 3 unlimited $keep $film
  run "2,000 trajectories, Cu tilted 80 degrees" 3 unlimited $keep BeamTheta=1.3962634015954636
  example=au_5keV.kvc run "2,000 trajectories, Au 5 keV to 0 eV" 3 unlimited $keep MinimumElectronEnergy=0
  for field in 0.001 1 100; do
    run "2,000 trajectories, field EMax $field V/nm" 3 unlimited $keep ComputeElectricField=1 \
      EFieldEMax=$field EFieldZMax=1000 EFieldZMaxType=0
  done
  map "20 x 20 map, 10 nm Cu film" unlimited 20 20 $film
  map "20 x 20 map, 10 nm Cu film" 1500000 20 20 $film
  run "X-ray scratch at 100 keV, NbWindow 10000" 2 900000 $bare NbElectron=1 XRayCompute=1 XRayComputeBackground=1 \
    NbWindow=10000 IncidentEnergy=100 StartEnergy=100 EndEnergy=100
  run "2,000,000 trajectories written, not shown" 2 20000000 $none NbElectron=2000000 NbTrajectory=2000000 \
    DisplayTrajectory=0 TrajectorySaveInFile=1 SaveFile=1
}

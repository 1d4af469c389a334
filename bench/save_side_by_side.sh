#!/usr/bin/env bash
# A simulation file's save in this build and in a reference build, in turn
# (bench/SimulationFileSaveBenchmark.cpp: a MeV series stopped after three
# run points, one run whole, neither with X-rays). Each pair runs the
# reference, then this build; each prints its save time (mean of its saves)
# and its CPU time per case. The files that the last pair saved are then
# compared byte for byte, but for the name of the folder each build ran its
# batch in, which holds its process number.
#
#   bash bench/save_side_by_side.sh [build folder] [reference build folder] [pairs] [filter]
#
# The reference is a build of an earlier commit with this benchmark in it:
#   git worktree add /tmp/ref <commit>
#   cp bench/SimulationFileSaveBenchmark.cpp /tmp/ref/bench/
#   KORVALIS_BUILD_DIR=/tmp/ref/build bash /tmp/ref/scripts/build.sh SimulationFileSaveBenchmark
# Without one, this build alone. The filter (--benchmark_filter) picks the
# cases, every one without it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
reference="${2:+$(cd "$2" && pwd)}"
pairs="${3:-3}"
filter="${4:-.}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

builds=()
[ -n "$reference" ] && builds+=("$reference")
builds+=("$build")

printf '%-5s %-44s %-28s %10s %10s\n' pair build case "save (s)" "CPU (s)"
for ((pair = 1; pair <= pairs; ++pair)); do
  for b in "${!builds[@]}"; do
    rm -rf "$work/$b"
    mkdir -p "$work/$b"
    KORVALIS_BENCH_SAVE_FOLDER="$work/$b" "${builds[$b]}/bench/SimulationFileSaveBenchmark" \
      --benchmark_filter="$filter" --benchmark_format=csv 2> /dev/null |
      awk -F, -v pair="$pair" -v build="${builds[$b]}" '
        $1 ~ /^"/ && $3 != "" {
          name = $1; gsub(/"/, "", name); sub(/\/iterations.*/, "", name)
          printf "%-5s %-44s %-28s %10.2f %10.2f\n", pair, build, name, $3, $4 }'
  done
done

# The folder lines of a saved file name the benchmark's run folder, after
# its process.
unnamed() { sed -E 's/korvalis_bench_save_run_[0-9]+/korvalis_bench_save_run_N/' "$1"; }

if [ -n "$reference" ]; then
  for file in "$work/1"/*.kvs; do
    name="$(basename "$file")"
    if cmp -s <(unnamed "$file") <(unnamed "$work/0/$name"); then
      echo "$name: the same bytes ($(stat -c %s "$file") bytes), the run folder's name aside"
    else
      echo "$name: differs"
    fi
  done
fi

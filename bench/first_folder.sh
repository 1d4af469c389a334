#!/usr/bin/env bash
# What a batch's first result folder costs where Result/ already holds many
# whole folders of its name, on a quick file system and on one whose every
# look-up of a name in a folder takes some time (a network file system):
# the batch examples/cu_20keV.kvc as map.kvc with one electron, run
# offscreen in a folder whose Result/ holds map_001 to map_<folders>, each
# with its Option.kvc. The slow file system is bench/shim/SlowLookups.cpp,
# loaded with LD_PRELOAD (the korvalis_slow_lookups target of the build
# folder): it delays each look-up through a folder held open by the given
# microseconds. Per run it prints the build, the file system, the wall time
# of the whole batch and its status; the batch's other work is the same on
# both file systems, so the difference is what the folder's look-ups cost.
#
#   bash bench/first_folder.sh [build folder] [reference build folder] [runs] [folders] [delay us]
#
# The reference is any other build of korvalis, such as one of an earlier
# commit: git worktree add /tmp/ref <commit> && KORVALIS_BUILD_DIR=/tmp/ref/build
# bash /tmp/ref/scripts/build.sh korvalis. Without one, the build alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
reference="${2:+$(cd "$2" && pwd)}"
runs="${3:-3}"
folders="${4:-10000}"
delay="${5:-300}"
shim="$build/bench/libkorvalis_slow_lookups.so"
[ -f "$shim" ] || { echo "no $shim: build the korvalis_slow_lookups target" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

sed -e "s/^NbElectron=.*/NbElectron=1/" "$root/examples/cu_20keV.kvc" > "$work/map.kvc"
mkdir -p "$work/template/Result"
for ((j = 1; j <= folders; ++j)); do
  folder=$(printf '%s/template/Result/map_%03d' "$work" "$j")
  mkdir "$folder"
  printf '[OptionSimulation]\n' > "$folder/Option.kvc"
done

# run BUILD SLOW: the batch in a copy of the template; prints "seconds status".
run() {
  local folder="$work/run" start status=0
  rm -rf "$folder"
  cp -r "$work/template" "$folder"
  ln -s "$root/Tabulated" "$folder/Tabulated"
  cp "$work/map.kvc" "$folder/"
  start=$EPOCHREALTIME
  if [ "$2" = slow ]; then
    (cd "$folder" && KORVALIS_SLOW_LOOKUP_US="$delay" LD_PRELOAD="$shim" "$1/korvalis" map.kvc > /dev/null 2>&1) ||
      status=$?
  else
    (cd "$folder" && "$1/korvalis" map.kvc > /dev/null 2>&1) || status=$?
  fi
  echo "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') $status"
}

builds=("$build")
[ -n "$reference" ] && builds+=("$reference")
echo "Result/ holding map_001 to map_$folders; slow: ${delay} us a look-up"
printf '%-44s %-4s %-5s %-9s %s\n' build run fs seconds status
for ((i = 1; i <= runs; ++i)); do
  for b in "${builds[@]}"; do
    for fs in quick slow; do
      read -r seconds status < <(run "$b" "$fs")
      printf '%-44s %-4s %-5s %-9s %s\n' "$b" "$i" "$fs" "$seconds" "$status"
    done
  done
done

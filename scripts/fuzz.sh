#!/usr/bin/env bash
# Builds the fuzz entry points of the file readers (tests/fuzz/Fuzz*.cpp)
# with clang, libFuzzer and the address and undefined-behaviour sanitizers in
# ./build-fuzz (or $KORVALIS_FUZZ_BUILD_DIR), then runs each for a bounded
# time: scripts/fuzz.sh [seconds per target, default 60] [target names...].
# Each starts from its corpus tests/fuzz/corpus/<name>/; what it learns stays
# in build-fuzz/corpus/<name>/. An input that crashes, hangs or leaks is kept
# in build-fuzz/findings/<name>/ and the script fails: once mended, copy it
# into tests/fuzz/corpus/<name>/, where ctest replays it in every build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVALIS_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true

# The project's packages (clang among them), then clang's libFuzzer runtime.
bash "$root/scripts/install.sh"

if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends libclang-rt-dev >/dev/null
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in "$root"/tests/fuzz/Fuzz*.cpp; do
    name="$(basename "$source" .cpp)"
    names+=("${name#Fuzz}")
  done
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALIS_FUZZ=ON -DKORVALIS_GUI=OFF -DKORVALIS_TOOLS=OFF -DKORVALIS_BENCH=OFF >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$build" -j "${KORVALIS_JOBS:-4}" --target "${targets[@]}"

# The entry points write their inputs below the temporary folder: keep that
# inside the build folder.
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  echo "== $name: $seconds s"
  if ! "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
        "$corpus" "$root/tests/fuzz/corpus/$name" 2>"$build/findings/$name.log"; then
    failed+=("$name")
    tail -n 40 "$build/findings/$name.log"
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/findings/$name.log" || true
  fi
done
rm -rf "$TMPDIR"
if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
echo "No finding in ${#names[@]} targets."

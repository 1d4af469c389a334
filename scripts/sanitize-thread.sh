#!/usr/bin/env bash
# Builds the platform floor's tests (tests/platform: the worker thread, the
# stall watch, the console's writer, the interrupt signals and the table of
# temporary files that their handler reads while other threads write) with
# the thread sanitizer (-fsanitize=thread) in ./build-tsan (or
# $KORVALIS_TSAN_BUILD_DIR), and runs them: ctest -L platform. It cannot be
# combined with the address sanitizer of sanitize.sh, hence a build of its
# own, of nothing but that floor and the one below it.
#
# A report ends the process that made it at once with the sanitizer's status
# (halt_on_error), so that it fails its test also where it was made in a
# child that the test forked and whose status it checks. Extra arguments go
# to ctest (-R pattern).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVALIS_TSAN_BUILD_DIR:-$root/build-tsan}"
bash "$root/scripts/install.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALIS_GUI=OFF -DKORVALIS_TOOLS=OFF -DKORVALIS_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j "${KORVALIS_JOBS:-4}" --target test_platform
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cd "$build"
ctest --output-on-failure -j "${KORVALIS_JOBS:-4}" -L '^platform$' "$@"

#!/usr/bin/env bash
# Builds the whole program and its tests with the address and undefined-
# behaviour sanitizers (-fsanitize=address,undefined
# -fno-sanitize-recover=undefined, and float-cast-overflow, which GCC leaves
# out of "undefined": a float that does not fit the integer it becomes) in
# ./build-sanitize (or $KORVALIS_SANITIZE_BUILD_DIR) and runs every test
# there. Any finding fails the test that met it, but for those inside system
# libraries that sanitize-leaks.supp and sanitize-address.supp name. Extra
# arguments go to ctest (-R pattern, -L label).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVALIS_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
bash "$root/scripts/install.sh"
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALIS_TOOLS=OFF -DKORVALIS_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" >/dev/null
cmake --build "$build" -j "${KORVALIS_JOBS:-4}"
export QT_QPA_PLATFORM=offscreen
# Each allocation keeps two frames: the allocator and the function that
# called it. A leak suppression (sanitize-leaks.supp) matches any frame it
# sees, so with longer stacks a library there would also hide every leak of
# our own whose stack passes through it (a slot called by Qt's event
# dispatch); with two it names only the code that allocated. Run a finding
# again with malloc_context_size=30:fast_unwind_on_malloc=0 for its whole
# allocation stack.
# String functions are checked up to the terminating NUL
# (strict_string_checks); sanitize-address.supp names the one system library
# call that passes a length-counted string without one, as a program starts on
# a display.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:malloc_context_size=2:suppressions=$root/scripts/sanitize-address.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize-leaks.supp:print_suppressions=0"
cd "$build"
ctest --output-on-failure -j "${KORVALIS_JOBS:-4}" "$@"

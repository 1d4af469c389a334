#!/usr/bin/env bash
# Builds the whole program and its tests with the address and undefined-
# behaviour sanitizers (-fsanitize=address,undefined
# -fno-sanitize-recover=undefined, and float-cast-overflow, which GCC leaves
# out of "undefined": a float that does not fit the integer it becomes) in
# ./build-sanitize (or $KORVALIS_SANITIZE_BUILD_DIR) and runs every test
# there. Any finding fails the test that met it, but for those inside system
# libraries that sanitize-leaks.supp and sanitize-address.supp name. Extra
# arguments go to ctest (-R pattern, -L label).
#
# The sanitizers write their reports to files in sanitizer-reports/ of the
# build (report.<program>.<pid>), never to standard error: a test may hold
# a child's standard error full and unread, where a report would wait until
# the test gave up. A report ends the process that made it with the
# sanitizer's status, which fails the test that checks it, as before; and
# where any report was written, by whatever process, a grandchild whose
# status no test reads included, the script prints each and fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVALIS_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
bash "$root/scripts/install.sh"
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
# Every program links sanitize-ubsan-log.cpp (which says why); its object is
# named by its source's hash, so that a change relinks them all.
log_source="$root/scripts/sanitize-ubsan-log.cpp"
mkdir -p "$build"
log_object="$build/sanitize-ubsan-log-$(sha1sum "$log_source" | cut -c1-12).o"
[ -f "$log_object" ] || "${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -c "$log_source" -o "$log_object"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALIS_TOOLS=OFF -DKORVALIS_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow $log_object" \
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
# The same log_path in each variable: libasan takes it from ASAN_OPTIONS,
# or LSAN_OPTIONS, which it reads after; libubsan from UBSAN_OPTIONS, through
# sanitize-ubsan-log.cpp. log_exe_name puts the program's name into each
# file's name.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
log="log_path=$reports/report:log_exe_name=1"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:malloc_context_size=2:suppressions=$root/scripts/sanitize-address.supp:$log"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:$log"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize-leaks.supp:print_suppressions=0:$log"
cd "$build"
status=0
ctest --output-on-failure -j "${KORVALIS_JOBS:-4}" "$@" || status=$?
shopt -s nullglob
written=("$reports"/report.*)
if [ ${#written[@]} -gt 0 ]; then
  for report in "${written[@]}"; do
    printf '\n=== %s\n' "$report"
    cat "$report"
  done
  printf '\n%d sanitizer report(s) in %s: %s\n' "${#written[@]}" "$reports" "${written[*]##*/}" >&2
  exit 1
fi
exit "$status"

#!/usr/bin/env bash
# Compiles the sources of the build in ./build (or $KORVALIS_BUILD_DIR) with
# clang as well, the compiler of the fuzz script, into nothing kept, so that
# code only GCC accepts fails at once: scripts/clang-check.sh [folders...],
# by default src, bench, tools and tests/fuzz (the rest of tests/ costs more
# than all of those together; name it to check it too). Run it after
# scripts/build.sh: each file gets the options the build gives it, from the
# build's compile_commands.json, at -O0 and with -Werror. Says nothing when
# every file compiles; otherwise prints each failing file's messages and
# exits with 1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVALIS_BUILD_DIR:-$root/build}"
folders=("$@")
[ ${#folders[@]} -ne 0 ] || folders=(src bench tools tests/fuzz)

clang="$(command -v clang++ || command -v clang++-14 || true)"
if [ -z "$clang" ]; then
  echo "clang-check: clang++ is missing (scripts/install.sh installs it)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-check: no $build/compile_commands.json (run scripts/build.sh first)" >&2
  exit 2
fi

# GCC's own warning options mean nothing to clang: no warning about them.
commands="$build/clang-check.commands"
cmake -DCOMPILE_COMMANDS="$build/compile_commands.json" -DSOURCE_DIR="$root" \
  -DFOLDERS="$(IFS=';'; echo "${folders[*]}")" -DCLANG="$clang" \
  -DOPTIONS="-Werror -Wno-unknown-warning-option" -DOUTPUT="$commands" \
  -P "$root/cmake/ClangCommands.cmake"

# One line of $commands per source, its file last; a failing one prints its
# messages whole, after the file's name.
# shellcheck disable=SC2016 # expanded by the bash each line runs in
compile_one='messages="$(eval "$1" 2>&1)" || { printf "== %s\n%s\n" "${1##* }" "$messages" >&2; exit 1; }'
if ! xargs -r -d '\n' -P "$(nproc 2>/dev/null || echo 2)" -n 1 bash -c "$compile_one" _ <"$commands"; then
  echo "clang-check: the sources above do not compile with clang" >&2
  exit 1
fi

#!/usr/bin/env bash
# The C++ sources of src, tests, bench and tools against .clang-format:
#   scripts/format.sh --check   names every file the formatter would change
#                               and fails when there is one (changes nothing)
#   scripts/format.sh --apply   formats those files in place
# Tables kept as written stand between "// clang-format off" and
# "// clang-format on".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
case "$mode" in
  --check | --apply) ;;
  *) echo "usage: scripts/format.sh --check | --apply" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null || {
  echo "clang-format is missing (scripts/install.sh installs it)" >&2
  exit 2
}
cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"
files() { git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h'; }

if [ "$mode" = --apply ]; then
  files | xargs -0 -P "$jobs" -n 16 clang-format -i --style=file
  exit 0
fi

# The formatter names each place it would change as "<file>:<line>:<col>:
# error: ..."; each batch of files writes its report to a file of its own
# (parallel batches would mix their lines), and every file named is listed
# once.
reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT
set +e
files | xargs -0 -P "$jobs" -n 32 sh -c \
  'clang-format --dry-run --Werror --style=file "$@" >"$(mktemp "$0/report.XXXXXX")" 2>&1' "$reports"
status=$?
set -e
differing="$(cat "$reports"/* | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)"
if [ -n "$differing" ]; then
  echo "$differing"
  echo "$(echo "$differing" | wc -l) file(s) differ from .clang-format (scripts/format.sh --apply formats them)" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$reports"/* >&2
  exit "$status"
fi
echo "Every file is formatted."

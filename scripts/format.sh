#!/usr/bin/env bash
# Formats every C++ source of the tree with clang-format and the tree's .clang-format:
#   scripts/format.sh           rewrites the files that are not formatted
#   scripts/format.sh --check   lists them and fails; the test command runs this
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/install-deps.sh installs it)"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if [ "${1:-}" = "--check" ]; then
  status=0
  report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run -Werror 2>&1) ||
    status=$?
  mapfile -t unformatted < <(sed -n 's/^\(.*\.\(cpp\|h\)\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted (bash scripts/format.sh formats them):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
  fi
  # clang-format failed for another reason (its settings, a file it cannot read).
  if [ "$status" -ne 0 ]; then
    printf '%s\n' "$report"
    exit 1
  fi
  echo "${#files[@]} files formatted"
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format -i
fi

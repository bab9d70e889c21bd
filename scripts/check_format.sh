#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the tree strays from
# .clang-format. Run from anywhere; it checks the tree it lives in.
# With --fix it formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null || true)
if ((${#sources[@]} == 0)); then
  mapfile -t sources < <(find . -path './build*' -prune -o -path '*/node_modules' -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
if [[ ${1:-} == --fix ]]; then
  clang-format -i -- "${sources[@]}"
  exit 0
fi
# One run over every file; its warnings name the files that stray, and a
# failure of its own fails the check.
if ! report=$(clang-format --dry-run -- "${sources[@]}" 2>&1); then
  echo "$report" >&2
  exit 1
fi
mapfile -t unformatted < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*-Wclang-format-violations.*/\1/p' <<<"$report" | sort -u)
if ((${#unformatted[@]} > 0)); then
  echo "Not formatted as .clang-format says (scripts/check_format.sh --fix mends them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi

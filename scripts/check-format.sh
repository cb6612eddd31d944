#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted as .clang-format says, with the one pinned
# formatter (Debian's clang-format-14, installed by scripts/install-deps.sh), so the answer is the
# same on every machine. Prints each file that differs and exits with 1; 0 when all match.
# Usage: scripts/check-format.sh [ROOT]   (ROOT: a checkout, default this one; VERBOSE=1 shows the
#        formatter's complaints; to fix a file: clang-format-14 -i FILE)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
formatter=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if [ ! -f .clang-format ]; then
  echo "check-format: no .clang-format in $(pwd)" >&2
  exit 2
fi

# Our own C++ sources; third-party and generated code (none tracked today) would sit in these folders.
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.cc' '*.h' '*.hpp' '*.inl' \
  ':!:third_party/**' ':!:external/**' ':!:**/generated/**')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ sources found in $(pwd)" >&2
  exit 2
fi

# One formatter run per file (four at a time); a file that differs prints its own name.
export formatter
differ=$(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P 4 sh -c \
  'if ! "$formatter" --style=file --dry-run -Werror "$1" >/dev/null 2>&1; then echo "$1"; fi' sh | sort)

if [ -n "$differ" ]; then
  count=$(wc -l <<<"$differ")
  while IFS= read -r f; do
    echo "$f: differs from .clang-format"
    if [ "${VERBOSE:-0}" = 1 ]; then "$formatter" --style=file --dry-run "$f" 2>&1 | head -n 20; fi
  done <<<"$differ"
  echo "check-format: $count of ${#files[@]} files differ from .clang-format ($formatter -i FILE fixes one)"
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"

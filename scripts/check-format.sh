#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (the root .clang-format).
# Fix with: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is not installed; formatting not checked"
    exit 77 # CTest reports the test as skipped
fi
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked and new files; a file deleted but not yet committed is left out.
    while IFS= read -r -d '' f; do
        [ -f "$f" ] && files+=("$f")
    done < <(git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' '*.c')
else
    # A source tree without git (an unpacked archive): every C++ file outside the build folders.
    while IFS= read -r -d '' f; do
        files+=("$f")
    done < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)
fi
[ ${#files[@]} -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"

#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy (its warnings are errors) over every project source of
# a Clang compile database in build/lint; headers are checked through the sources that include them.
# Not part of test.sh: it takes several minutes (see the README). Needs clang and clang-tidy.
# Usage: scripts/lint.sh [jobs] [regex of the sources to check]
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in clang++ clang-tidy run-clang-tidy; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing; install it with: sudo apt-get install -y clang clang-tidy" >&2
        exit 1
    fi
done
jobs=${1:-$(nproc)}
# Project sources only: the build folders hold the generated one-header sources of the header check.
filter=${2:-'^(?!.*/build/).*\.(cpp|c)$'}
# A Clang configuration: the GCC-only flags of the checked build would stop clang-tidy's parser.
mkdir -p build
CC=clang CXX=clang++ cmake -S . -B build/lint -G Ninja -DCMAKE_BUILD_TYPE=Debug >build/lint-configure.log 2>&1 ||
    { cat build/lint-configure.log >&2; exit 1; }
run-clang-tidy -p build/lint -j "$jobs" -quiet "$filter"

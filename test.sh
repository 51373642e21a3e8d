#!/usr/bin/env bash
# Builds the checked configuration (sanitizers, warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_CHECKED=ON
cmake --build build/check
cd build/check
set +e
ctest --output-on-failure -j"$(nproc)"
exit $?

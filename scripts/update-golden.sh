#!/usr/bin/env bash
# Rewrites the golden images in tests/golden/ (and the files replays expect, beside them in
# tests/replays/) from what the game draws and writes now: builds the checked
# configuration and runs the whole-game tests with TESSALY_UPDATE_GOLDEN=1. Look at the changed
# pictures (git status, an image viewer) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_CHECKED=ON
cmake --build build/check
TESSALY_UPDATE_GOLDEN=1 ctest --test-dir build/check/tests --output-on-failure -j"$(nproc)"
git status --short tests/golden tests/replays

#!/usr/bin/env bash
# Writes a screenshot of every scene the game has into docs/screenshots/ (the README shows them):
# builds the checked configuration and runs the screenshot scenarios with TESSALY_SCREENSHOT_DIR
# set. Normal test runs never write there.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_CHECKED=ON
cmake --build build/check
mkdir -p docs/screenshots
TESSALY_SCREENSHOT_DIR="$PWD/docs/screenshots" ctest --test-dir build/check/tests -R 'SceneScreenshots\.|FieldFrontScenario\.|LobbyScenario\.|DialogueScenario\.|ResultScenario\.|MapEditorScenario\.|Model3DGolden\.|Playthrough\.|EndingRoute\.' \
    --output-on-failure -j"$(nproc)"
git status --short docs/screenshots

#pragma once
#include "tests/support/image.h"

#include <filesystem>
#include <string_view>

// Where a test puts what it leaves behind for a person to look at.
namespace scenario {

// <folder the test started in>/scenario-output/<Suite>.<Test>/ (made on first use). ctest runs
// each test in its own build folder, so the files land beside that test's program.
std::filesystem::path TestOutputFolder();

// Writes <TestOutputFolder>/<name>.png; problems are reported on stderr, never fail the test.
void DumpImage(const Image& image, std::string_view name);

// With TESSALY_SCREENSHOT_DIR set (scripts/screenshots.sh) writes <that folder>/<name>.png and
// returns true; otherwise does nothing, so normal test runs never write into the source tree.
bool SaveScreenshot(const Image& image, std::string_view name);

} // namespace scenario

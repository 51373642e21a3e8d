#include "tests/support/test_output.h"

#include "tests/support/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace scenario {

namespace {

    // The folder the program started in: scenarios change the current folder while they run.
    const std::filesystem::path& StartFolder()
    {
        static const std::filesystem::path folder = std::filesystem::current_path();
        return folder;
    }

    [[maybe_unused]] const bool kStartFolderTaken = !StartFolder().empty();

} // namespace

std::filesystem::path TestOutputFolder()
{
    std::string name = "unnamed";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    std::filesystem::path folder = StartFolder() / "scenario-output" / name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void DumpImage(const Image& image, std::string_view name)
{
    const std::filesystem::path path = TestOutputFolder() / (std::string(name) + ".png");
    std::string error;
    if (!WritePng(path, image, error))
        std::fprintf(stderr, "scenario: %s\n", error.c_str());
}

bool SaveScreenshot(const Image& image, std::string_view name)
{
    const char* folder = std::getenv("TESSALY_SCREENSHOT_DIR");
    if (!folder || *folder == '\0')
        return false;
    const std::filesystem::path path = std::filesystem::path(folder) / (std::string(name) + ".png");
    std::string error;
    if (!WritePng(path, image, error)) {
        ADD_FAILURE() << "screenshot not written: " << error;
        return false;
    }
    std::fprintf(stderr, "scenario: screenshot %s\n", path.c_str());
    return true;
}

} // namespace scenario

#pragma once
// Base of the 2D test fixtures: a fresh current folder for the files a test writes, with the file
// system's search slots empty, left again and removed at the end.
#include "engine/core/file_system.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchFolderTest : public testing::Test {
protected:
    // A new folder named prefix-XXXXXX under the temporary folder becomes the current one.
    void EnterScratchFolder(const char* prefix)
    {
        oldDir_ = plat::os::current_dir();
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(plat::os::set_current_dir(dir_));
        ResetFileSlots();
    }

    void LeaveScratchFolder()
    {
        ResetFileSlots();
        plat::os::set_current_dir(oldDir_);
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    static void ResetFileSlots()
    {
        for (uint32_t slot = 0; slot < kFileSearchSlotCount; ++slot)
            FileSetPackFile(slot, nullptr, nullptr);
        FileSetRootPath(nullptr);
    }

    // path uses '/' and is relative to the current folder; folders are made as needed.
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& data)
    {
        const std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }

    std::string dir_;
    std::string oldDir_;
};

/*
 * Gives each file-system test its own working folder, made by mkdtemp under the system temp path,
 * and changes into it. SetUp also clears every search slot and the root path and opens a log that
 * lands in that folder as test_log.html. TearDown undoes these steps in reverse and deletes the
 * folder. The helpers write and read files by paths relative to that folder, build archives with
 * PackWriteFile and load through FileLoad. RedLines counts red entries by searching the log's HTML
 * for its colour attribute.
 */
#pragma once

// Shared by the file system's tests: a fresh current folder per test, empty search slots, a log
// file to look for red lines in, and small helpers to write loose files and archives.

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "tools/pack/pack_writer.h"

#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace filetest {

using Bytes = std::vector<uint8_t>;

// The bytes of the text with no terminator; B("") is empty.
inline Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldDir_ = plat::os::current_dir();
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "filetest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Every relative path that the helpers and tests use then resolves inside dir_.
        ASSERT_TRUE(plat::os::set_current_dir(dir_));
        ResetSlots();
        // The log file is test_log.html inside dir_, which LogText reads back.
        LogSetFile("test_log", "html");
        LogOpen("test");
    }

    void TearDown() override
    {
        // The log is closed before the folder that holds it is removed.
        LogClose();
        ResetSlots();
        plat::os::set_current_dir(oldDir_);
        std::error_code error;
        // Owner access is restored first so remove_all can delete the entries even if a test
        // narrowed the folder's permissions; both calls report into error, so teardown never
        // throws.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(dir_, error);
    }

    static void ResetSlots()
    {
        // Passing null clears each slot, so no archive from an earlier test is searched.
        for (uint32_t slot = 0; slot < kFileSearchSlotCount; ++slot)
            FileSetPackFile(slot, nullptr, nullptr);
        FileSetRootPath(nullptr);
    }

    // path uses '/' and is relative to the test folder; folders are made as needed.
    static void Write(const std::string& path, const Bytes& data)
    {
        const std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        // trunc replaces any existing file rather than appending to it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }

    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads back as empty, with no error reported.
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void WritePack(const std::string& path, const std::vector<PackSource>& sources)
    {
        std::string error;
        // A fatal assertion here returns only from this helper; PackWriteFile's error text is
        // printed with the failure.
        ASSERT_TRUE(PackWriteFile(path, sources, &error)) << error;
    }

    // FileLoad into a vector; false when not found.
    static bool Load(const char* name, Bytes& out)
    {
        void* data = nullptr;
        uint32_t size = 0;
        if (!FileLoad(name, &data, &size))
            return false;
        const auto* p = static_cast<const uint8_t*>(data);
        out.assign(p, p + size);
        // The engine's buffer is copied out and then released with FileFree.
        FileFree(data);
        return true;
    }

    static std::string LogText()
    {
        const Bytes bytes = Read("test_log.html");
        return std::string(bytes.begin(), bytes.end());
    }

    static int RedLines()
    {
        const std::string text = LogText();
        int count = 0;
        // Each search restarts one past the last match, so every occurrence of the red attribute
        // is counted once.
        for (std::size_t at = text.find("color=\"RED\""); at != std::string::npos;
             at = text.find("color=\"RED\"", at + 1))
            ++count;
        return count;
    }

    std::string dir_;
    std::string oldDir_;
};

} // namespace filetest

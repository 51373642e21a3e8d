/*
 * Tests the OggDec entry points through their C interface. Each test gets its own Mixer and
 * temporary folder: the fixture starts the library on that mixer, and TearDown stops it and
 * restores the hidden entry and the enabled flag. The tests cover lookup by name, regions of a
 * packed file, failure texts and the error buffer's bound.
 */
#include "platform/audio/oggdec_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/audio/test_sounds.h"

using namespace plat::audio;
using namespace plat::audio::test;

namespace {

class OggDecLibraryTest : public testing::Test {
protected:
    // The folder name joins the process id and the test name, so concurrent test processes and
    // separate tests never share files.
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path()
            / ("oggdec-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // OggDec_Initialize keeps an existing decoder, so each test gets a decoder bound to its
        // own mixer only because TearDown uninitialises the previous one.
        ASSERT_TRUE(OggDec_Initialize(nullptr, &mixer_, 0, 0));
    }
    void TearDown() override
    {
        // TearDown runs even after a failed assertion, so a test that hid an entry or disabled the
        // decoder cannot leak that into the next.
        OggDec_Uninitialize();
        oggdec_hide_entry("");
        set_oggdec_enabled(true);
        std::filesystem::remove_all(dir_);
    }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (dir_ / name).string();
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is handed out for reading.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    static std::string LastError()
    {
        // The buffer is exactly the size OggDec_GetLastError assumes.
        char buffer[kOggDecErrorSize];
        OggDec_GetLastError(buffer);
        return buffer;
    }

    Mixer mixer_;
    std::filesystem::path dir_;
};

TEST_F(OggDecLibraryTest, EntryPointsAreFoundByName)
{
    const void* library = oggdec_open(".\\OggDec.dll");
    ASSERT_NE(library, nullptr);
    for (const char* name : { "OggDec_Initialize", "OggDec_Uninitialize", "OggDec_CreateInstanceFromFileEx",
             "OggDec_CreateInstanceFromMemory", "OggDec_GetLastError" })
        EXPECT_NE(oggdec_find(library, name), nullptr) << name;
    // A name missing from the table gives null, and so does a null library handle.
    EXPECT_EQ(oggdec_find(library, "OggDec_Play"), nullptr);
    EXPECT_EQ(oggdec_find(nullptr, "OggDec_Initialize"), nullptr);
    // The bound pointer, cast back to its own type, is the entry point itself.
    EXPECT_EQ(reinterpret_cast<decltype(&OggDec_GetLastError)>(oggdec_find(library, "OggDec_GetLastError")),
        &OggDec_GetLastError);

    oggdec_hide_entry("OggDec_GetLastError");
    EXPECT_EQ(oggdec_find(library, "OggDec_GetLastError"), nullptr);
    EXPECT_NE(oggdec_find(library, "OggDec_Initialize"), nullptr);
    set_oggdec_enabled(false);
    // With the decoder turned off, opening the library fails whatever path is given.
    EXPECT_EQ(oggdec_open(".\\OggDec.dll"), nullptr);
}

TEST_F(OggDecLibraryTest, ARegionOfAFilePlaysAsItsOwnSound)
{
    // Two sounds back to back, as in an archive: each region decodes on its own.
    const Bytes ogg = make_ogg(4410, 44100, 1);
    WavSpec spec;
    spec.samples = samples16({ 100, 200, 300 });
    const Bytes wav = make_wav(spec);
    // The layout is 17 filler bytes of 0xAA, then the Ogg at offset 17, then the WAV at 17 plus
    // the Ogg's size. Neither sound starts at the file's beginning.
    Bytes file(17, 0xAA);
    file.insert(file.end(), ogg.begin(), ogg.end());
    file.insert(file.end(), wav.begin(), wav.end());
    const std::string path = Write("Pack.bin", file);

    std::unique_ptr<OggDecInstance> music(OggDec_CreateInstanceFromFileEx(path.c_str(), 17, uint32_t(ogg.size()), 0));
    ASSERT_TRUE(music) << LastError();
    std::unique_ptr<OggDecInstance> effect(
        OggDec_CreateInstanceFromFileEx(path.c_str(), uint32_t(17 + ogg.size()), uint32_t(wav.size()), 0));
    ASSERT_TRUE(effect) << LastError();
    // The WAV region was made from three samples, so its voice is three frames long.
    EXPECT_EQ(mixer_.length(effect->voice()), 3u);
    music->play(false, 0);
    mixer_.advance(4000);
    EXPECT_TRUE(music->is_playing());
    mixer_.advance(500);
    // The music is still playing after 4000 frames and has finished by 4500, so only its own
    // region was decoded, not the WAV after it.
    EXPECT_FALSE(music->is_playing());

    // The name is resolved as the game spells it.
    const std::string spelled = (dir_ / "PACK.BIN").string();
    // The file exists only as Pack.bin; success here depends on path resolution matching the other
    // spelling.
    std::unique_ptr<OggDecInstance> again(
        OggDec_CreateInstanceFromFileEx(spelled.c_str(), 17, uint32_t(ogg.size()), 0));
    EXPECT_TRUE(again) << LastError();

    // The same Ogg bytes, handed over from memory, need no file or region.
    std::unique_ptr<OggDecInstance> fromMemory(OggDec_CreateInstanceFromMemory(ogg.data(), uint32_t(ogg.size()), 0));
    EXPECT_TRUE(fromMemory) << LastError();
}

TEST_F(OggDecLibraryTest, FailuresLeaveATextAndReadNothingOutsideTheFile)
{
    const Bytes ogg = make_ogg(441, 44100, 1);
    const std::string path = Write("a.ogg", ogg);
    // The cases: one byte past the end, a start beyond the end, and 0xFFFFFFF0 + 0x20, which wraps
    // to 0x10 in 32 bits and is refused only if the region check does not wrap. The last case is a
    // region inside the file that does not decode.
    const auto size = uint32_t(ogg.size());
    struct Case {
        const char* what;
        uint32_t offset, size;
        const char* text;
    } cases[] = {
        { "one byte past the end", 0, size + 1, "lies outside" },
        { "starting past the end", size + 10, 1, "lies outside" },
        { "offset and size wrapping", 0xFFFFFFF0u, 0x20, "lies outside" },
        { "a region that is not a sound", 1, size - 1, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OggDec_CreateInstanceFromFileEx(path.c_str(), c.offset, c.size, 0), nullptr) << c.what;
        const std::string error = LastError();
        EXPECT_FALSE(error.empty()) << c.what;
        // An empty expected text always matches, so the last case requires only that some error
        // text was left.
        EXPECT_NE(error.find(c.text), std::string::npos) << c.what << ": " << error;
    }
    // The remaining failures are a missing file, a null path and null data with a nonzero size.
    EXPECT_EQ(OggDec_CreateInstanceFromFileEx((dir_ / "missing.ogg").string().c_str(), 0, 10, 0), nullptr);
    EXPECT_EQ(OggDec_CreateInstanceFromFileEx(nullptr, 0, 10, 0), nullptr);
    EXPECT_EQ(OggDec_CreateInstanceFromMemory(nullptr, 10, 0), nullptr);

    OggDec_Uninitialize();
    // With the decoder gone, creation fails before the file is touched. TearDown's second
    // Uninitialize then only resets a null pointer.
    EXPECT_EQ(OggDec_CreateInstanceFromFileEx(path.c_str(), 0, size, 0), nullptr);
    EXPECT_NE(LastError().find("not initialised"), std::string::npos);
}

TEST_F(OggDecLibraryTest, TheLastErrorFitsItsBuffer)
{
    // A long name makes a long text: 511 bytes and the terminator reach the buffer, nothing more.
    const std::string name = (dir_ / std::string(700, 'x')).string();
    // The 700-character name puts the message well past 511 bytes.
    EXPECT_EQ(OggDec_CreateInstanceFromFileEx(name.c_str(), 0, 1, 0), nullptr);
    char buffer[kOggDecErrorSize + 16];
    // The '#' fill shows any write past the terminator: every byte from index 512 on must still be
    // '#'.
    std::memset(buffer, '#', sizeof buffer);
    OggDec_GetLastError(buffer);
    EXPECT_EQ(std::strlen(buffer), kOggDecErrorSize - 1);
    for (size_t i = kOggDecErrorSize; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '#') << i;
    // A null buffer is ignored and nothing is written.
    OggDec_GetLastError(nullptr);
}

} // namespace

#pragma once

// Shared by the sound, music and media tests (and the game's sound manager tests): a fresh current
// folder with empty search slots and a log, the three modules started on the null sink, and the
// shared mixer run by sample count.

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/zoro_media.h"
#include "engine/core/zoro_music.h"
#include "engine/core/zoro_sound.h"
#include "platform/audio/ogg_dec.h"
#include "platform/audio/output.h"
#include "platform/audio/test_sounds.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "tools/pack/pack_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

using Bytes = std::vector<uint8_t>;
namespace audio = plat::audio;

// A 16-bit mono tone of the given frames at 44.1 kHz.
inline Bytes ToneWav(uint32_t frames, uint16_t channels = 1)
{
    std::vector<int16_t> values(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int16_t>((i % 64) * 256 - 8192);
    audio::test::WavSpec spec;
    spec.channels = channels;
    spec.samples = audio::test::samples16(values);
    return audio::test::make_wav(spec);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        oldDir_ = plat::os::current_dir();
        std::string pattern = (std::filesystem::temp_directory_path() / "soundtest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(plat::os::set_current_dir(dir_));
        ResetSlots();
        LogSetFile("test_log", "html");
        LogOpen("test");
        audio::set_oggdec_enabled(DecoderEnabled());
        ASSERT_TRUE(ZoroMedia_Initialize());
        ASSERT_TRUE(ZoroSound_Initialize());
        ASSERT_TRUE(ZoroMusic_Initialize());
    }

    void TearDown() override
    {
        ZoroMusic_Finalize();
        ZoroSound_Finalize();
        ZoroMedia_Finalize();
        audio::set_oggdec_enabled(true);
        LogClose();
        ResetSlots();
        plat::os::set_current_dir(oldDir_);
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    virtual bool DecoderEnabled() const { return true; }

    static void ResetSlots()
    {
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
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }

    // An archive in search slot 0.
    static void WritePack(const std::string& path, const std::vector<PackSource>& sources)
    {
        std::string error;
        ASSERT_TRUE(PackWriteFile(path, sources, &error)) << error;
        FileSetPackFile(0, "", path.c_str());
    }

    static std::string LogText()
    {
        std::ifstream in("test_log.html", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool LogHas(const char* text) { return LogText().find(text) != std::string::npos; }

    static audio::Mixer& Mixer() { return audio::shared_mixer(); }
    static void Run(size_t frames) { Mixer().advance(frames); }

    std::string dir_;
    std::string oldDir_;
};

} // namespace soundtest

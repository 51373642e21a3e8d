// Files of every kind the game holds, streams or copies, planted one byte past the longest of their
// kind, loose and inside the archive: each is refused before it is read, named in a red line, and
// the program's resident memory barely moves. Planted sparse, so a file of a hundred megabytes
// costs the test nothing to make.
#include "engine/core/file_name.h"
#include "engine/core/pack_archive.h"
#include "engine/core/sound_test_support.h"

#include "platform/audio/sound_file_bounds.h"
#include "platform/gfx/image.h"
#include "platform/os/le_bytes.h"
#include "platform/paths/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace audio = plat::audio;

using Bytes = std::vector<uint8_t>;

constexpr const char* kArchive = "ResourceData.bin";

// The start of a RIFF WAVE file of 16-bit stereo at 44.1 kHz whose data chunk runs to the end of
// a file of fileSize bytes: a valid effect or song, however long.
Bytes WavHead(uint64_t fileSize)
{
    Bytes head(44, 0);
    std::memcpy(head.data(), "RIFF", 4);
    plat::le::put_u32(head, 4, static_cast<uint32_t>(fileSize - 8));
    std::memcpy(head.data() + 8, "WAVEfmt ", 8);
    plat::le::put_u32(head, 16, 16);
    plat::le::put_u16(head, 20, 1);
    plat::le::put_u16(head, 22, 2);
    plat::le::put_u32(head, 24, 44100);
    plat::le::put_u32(head, 28, 44100 * 4);
    plat::le::put_u16(head, 32, 4);
    plat::le::put_u16(head, 34, 16);
    std::memcpy(head.data() + 36, "data", 4);
    plat::le::put_u32(head, 40, static_cast<uint32_t>(fileSize - 44));
    return head;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Writes head at the start of a file of size bytes; the rest is a hole.
void PlantSparse(const std::string& path, const Bytes& head, uint64_t size)
{
    const fs::path p(path);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    }
    fs::resize_file(path, size);
}

// An archive of one entry, name, whose data (head, then a hole) is size bytes long.
void PlantPackedSparse(const std::string& name, const Bytes& head, uint64_t size)
{
    Bytes start(kPackHeaderSize + kPackEntrySize, 0);
    std::memcpy(start.data(), "PACK", 4);
    plat::le::put_u32(start, 4, 1);
    uint32_t crc = 0;
    ASSERT_TRUE(FileNameCrc(name, &crc));
    plat::le::put_u32(start, kPackHeaderSize + kPackCrcField, crc);
    plat::le::put_u32(start, kPackHeaderSize + kPackOffsetField, static_cast<uint32_t>(start.size()));
    plat::le::put_u32(start, kPackHeaderSize + kPackSizeField, static_cast<uint32_t>(size));
    start.insert(start.end(), head.begin(), head.end());
    PlantSparse(kArchive, start, kPackHeaderSize + kPackEntrySize + size);
}

// Peak resident memory since the last reset, in bytes; the reset makes the peak the present size.
uint64_t PeakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}
bool ResetPeakResident() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Planted {
    const char* what;
    const char* name; // as the game asks for it
    uint64_t bound; // the longest file of its kind
    Bytes head; // the file's first bytes
    std::function<bool(const char* name)> read; // true when the file was taken
};

class PlantedSizes : public soundtest::SoundTest {
protected:
    // Red segments of the log that name leaf, in any letter case (archive entries are named by
    // their normalised, upper-case spelling).
    static int RedSegmentsNaming(const std::string& leaf)
    {
        const std::string log = Lower(LogText());
        const std::string wanted = Lower(leaf);
        int count = 0;
        for (size_t at = log.find("<font color=\"red\">"); at != std::string::npos;
             at = log.find("<font color=\"red\">", at + 1)) {
            const size_t end = log.find("</font>", at);
            if (log.substr(at, end - at).find(wanted) != std::string::npos)
                ++count;
        }
        return count;
    }

    static int FilesIn(const std::string& folder)
    {
        std::error_code error;
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder, error))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    // Runs read on the planted file and checks it is refused, named, and costs no memory.
    void ExpectRefusedUnread(const Planted& planted, const std::string& leaf, const char* where)
    {
        plat::paths::forget_cache();
        const int before = RedSegmentsNaming(leaf);
        ASSERT_TRUE(ResetPeakResident());
        const uint64_t resident = PeakResident();
        EXPECT_FALSE(planted.read(planted.name)) << planted.what << " " << where;
        const uint64_t grown = PeakResident() - resident;
        EXPECT_GT(RedSegmentsNaming(leaf), before) << planted.what << " " << where << " is not named in red";
        // Every planted file is several megabytes; refusing one reads a few bytes at most.
        EXPECT_LT(grown, kBarelyMoves) << planted.what << " " << where << ": resident memory grew by " << grown;
    }

    static constexpr uint64_t kBarelyMoves = 4u << 20;
};

TEST_F(PlantedSizes, EveryKindLooseOrPackedIsRefusedUnreadPastItsBoundAndNamed)
{
    const std::string temp = plat::os::private_temp_dir();
    ASSERT_FALSE(temp.empty());
    const Planted kinds[] = {
        { "sound effect", "resource\\WAV\\big.wav", audio::kLargestEffectFile, WavHead(audio::kLargestEffectFile + 1),
            [](const char* name) { return ZoroSound_CreateFromFile(name, 0, true) != kZoroSoundNone; } },
        { "sound effect without the decoder", "resource\\WAV\\raw.wav", audio::kLargestEffectFile,
            WavHead(audio::kLargestEffectFile + 1),
            [](const char* name) { return ZoroSound_CreateFromFile(name, 0, false) != kZoroSoundNone; } },
        { "Vorbis song", "resource\\BGM\\big.ogg", audio::kLargestHeldSongFile, Text("OggS"),
            [](const char* name) { return ZoroSound_CreateFromFile(name, 0, true) != kZoroSoundNone; } },
        { "MIDI song", "resource\\BGM\\big.mid", audio::kLargestMidiFile, Text("MThd"),
            [](const char* name) { return ZoroMusic_CreateFromMidi(name, 1) != kZoroMusicNone; } },
        { "streamed song", "resource\\BGM\\big.wav", audio::kLargestStreamedSongFile,
            WavHead(audio::kLargestStreamedSongFile + 1),
            [](const char* name) { return ZoroMedia_CreateFromAudio(name) != kZoroMediaNone; } },
        { "picture", "resource\\BMP\\big.png", plat::gfx::kLargestImageFile, Text("\x89PNG\r\n\x1a\n"),
            [](const char* name) {
                void* data = nullptr;
                uint32_t size = 0;
                const bool loaded = FileLoad(name, &data, &size, plat::gfx::kLargestImageFile);
                FileFree(data);
                return loaded;
            } },
    };
    FileSetPackFile(0, "", kArchive);
    for (const Planted& planted : kinds) {
        std::string loose = planted.name;
        std::replace(loose.begin(), loose.end(), '\\', '/');
        const std::string leaf = fs::path(loose).filename().string();

        PlantSparse(loose, planted.head, planted.bound + 1);
        ExpectRefusedUnread(planted, leaf, "loose");
        fs::remove(loose);

        PlantPackedSparse(planted.name, planted.head, planted.bound + 1);
        ExpectRefusedUnread(planted, leaf, "packed");
        EXPECT_EQ(FilesIn(temp), 0) << planted.what << " was copied out of the archive";
        fs::remove(kArchive);
    }
}

TEST_F(PlantedSizes, ADirectoryOfMoreEntriesThanAnyArchiveHoldsIsRefusedUnread)
{
    // Four times the most entries, in an archive long enough to hold them all: the count alone
    // refuses it.
    constexpr uint64_t kClaimed = uint64_t { kPackMostEntries } * 4;
    Bytes header(kPackHeaderSize, 0);
    std::memcpy(header.data(), "PACK", 4);
    plat::le::put_u32(header, 4, static_cast<uint32_t>(kClaimed));
    PlantSparse(kArchive, header, kPackHeaderSize + kClaimed * kPackEntrySize);
    FileSetPackFile(0, "", kArchive);
    const Planted planted { "directory", "resource\\BMP\\a.png", 0, {}, [](const char* name) {
                               void* data = nullptr;
                               uint32_t size = 0;
                               const bool loaded = FileLoad(name, &data, &size);
                               FileFree(data);
                               return loaded;
                           } };
    ExpectRefusedUnread(planted, kArchive, "in the archive");
}

} // namespace

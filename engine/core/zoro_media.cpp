#include "engine/core/zoro_media.h"

#include "engine/core/audio_output.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/slot_table.h"
#include "engine/core/zoro_sound.h"

#include "platform/audio/byte_reader.h"
#include "platform/audio/decoder.h"
#include "platform/audio/output.h"
#include "platform/audio/sound_file_bounds.h"
#include "platform/audio/wav_reader.h"
#include "platform/paths/paths.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct MediaSlot {
    std::array<char, kFilePathSize> path {}; // the file played: loose, or the temporary copy
    plat::audio::VoiceId voice = plat::audio::kNoVoice;
    bool playing = false;
    bool loop = false;
    bool temporary = false; // path is ours to delete
};

struct MediaModule {
    bool started = false;
    SlotTable<MediaSlot, kZoroMediaSlotCount> slots;
};

MediaModule& Module()
{
    static MediaModule module;
    return module;
}

MediaSlot* FindSlot(uint32_t handle) { return Module().slots.Find(handle); }

plat::audio::Mixer& Mixer() { return plat::audio::shared_mixer(); }

bool DestroySlot(uint32_t handle)
{
    MediaSlot* slot = FindSlot(handle);
    if (!slot)
        return false;
    if (slot->voice != plat::audio::kNoVoice)
        Mixer().destroy(slot->voice); // closes the file before it is deleted
    if (slot->temporary && slot->path[0] != '\0')
        ::unlink(slot->path.data());
    Module().slots.Free(handle);
    return true;
}

uint32_t Fail(uint32_t handle, const char* message)
{
    LogPrintRed("%s", message);
    LogNewLine();
    DestroySlot(handle);
    return kZoroMediaNone;
}

// The length of the regular file at path, or -1 when there is none.
off_t RegularFileSize(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
}

enum class Content { Audio, Video, Unknown };

// Audio is what the decoders know by its first bytes: Ogg, RIFF WAVE, or MPEG audio (an ID3 tag
// or a frame sync). Containers that carry pictures are told apart so that the log says why.
Content Classify(plat::audio::ByteReader& reader)
{
    std::array<uint8_t, 12> head {};
    reader.seek(0);
    const size_t got = reader.read(head.data(), head.size());
    reader.seek(0);
    if (plat::audio::looks_like_ogg(reader) || plat::audio::looks_like_wav(reader))
        return Content::Audio;
    if (got >= 3 && std::memcmp(head.data(), "ID3", 3) == 0)
        return Content::Audio;
    if (got >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "AVI ", 4) == 0)
        return Content::Video;
    if (got >= 8 && std::memcmp(head.data() + 4, "ftyp", 4) == 0)
        return Content::Video;
    if (got >= 4 && head[0] == 0x1A && head[1] == 0x45 && head[2] == 0xDF && head[3] == 0xA3)
        return Content::Video;
    if (got >= 4 && head[0] == 0x00 && head[1] == 0x00 && head[2] == 0x01 && (head[3] == 0xBA || head[3] == 0xB3))
        return Content::Video;
    if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0)
        return Content::Audio; // MPEG audio frame header (layer bits not 00)
    return Content::Unknown;
}

} // namespace

bool ZoroMedia_Initialize()
{
    MediaModule& module = Module();
    if (module.started)
        return true;
    module.slots.Clear();
    AudioOutputAcquire();
    module.started = true;
    return true;
}

void ZoroMedia_Finalize()
{
    MediaModule& module = Module();
    LogPrintHeading("ZoroMediaクラスの解放");
    for (uint32_t handle = 0; handle < kZoroMediaSlotCount; ++handle)
        DestroySlot(handle);
    if (module.started)
        AudioOutputRelease();
    module.started = false;
}

uint32_t ZoroMedia_CreateFromAudio(const char* name)
{
    MediaModule& module = Module();
    if (!module.started || !name)
        return kZoroMediaNone;
    LogPrintBlue("ZoroMedia_CreateFromAudio");
    LogPrint(" : %s : ", name);
    if (std::strlen(name) >= kFilePathSize) {
        LogPrintRed("ファイル名が長すぎます");
        LogNewLine();
        return kZoroMediaNone;
    }
    const uint32_t handle = module.slots.Alloc().value_or(kZoroMediaNone);
    if (handle == kZoroMediaNone) {
        LogPrintRed("空きオブジェクトが見つかりませんでした");
        LogNewLine();
        return kZoroMediaNone;
    }
    LogPrint("[ No.%u ] : ", handle);
    MediaSlot& slot = *module.slots.Find(handle);

    // A loose file plays in place; a packed one is copied out first.
    std::array<char, kFilePathSize> resolved {};
    std::string path;
    if (FileResolvePath(resolved.data(), name))
        path = plat::paths::resolve(resolved.data());
    const off_t looseSize = path.empty() ? -1 : RegularFileSize(path);
    // A song is streamed as it plays, but one longer than any song is no song: refused unread,
    // loose as packed (where the copy refuses it before a byte is copied).
    if (looseSize > static_cast<off_t>(plat::audio::kLargestStreamedSongFile)) {
        LogPrintRed("%s: longer than %llu bytes, not read", name,
            static_cast<unsigned long long>(plat::audio::kLargestStreamedSongFile));
        return Fail(handle, "ファイル読み込みに失敗");
    }
    if (looseSize < 0) {
        path.clear();
        if (FileExistsInPack(name)) {
            if (!FileExtractToTemp(name, slot.path.data(), plat::audio::kLargestStreamedSongFile))
                return Fail(handle, "テンポラリファイルの生成に失敗");
            slot.temporary = true;
            path = slot.path.data();
        }
    }
    if (path.empty() || path.size() >= kFilePathSize)
        return Fail(handle, "ファイル読み込みに失敗");
    std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);

    std::unique_ptr<plat::audio::FileReader> reader = plat::audio::FileReader::open(path);
    if (!reader)
        return Fail(handle, "ファイル読み込みに失敗");
    switch (Classify(*reader)) {
    case Content::Audio:
        break;
    case Content::Video:
        return Fail(handle, "所有者ウィンドウの設定に失敗");
    case Content::Unknown:
        return Fail(handle, "ファイル読み込みに失敗");
    }
    std::string error;
    std::unique_ptr<plat::audio::Decoder> decoder = plat::audio::open_any_decoder(std::move(reader), error);
    if (!decoder) {
        LogPrintRed("ファイル読み込みに失敗");
        LogPrintRed(" : %s", error.c_str());
        LogNewLine();
        DestroySlot(handle);
        return kZoroMediaNone;
    }
    slot.voice = Mixer().create_stream(std::move(decoder));
    if (slot.voice == plat::audio::kNoVoice)
        return Fail(handle, "インターフェースの取得に失敗");
    LogPrintGreen("Success!");
    LogNewLine();
    return handle;
}

void ZoroMedia_Release(uint32_t handle)
{
    if (DestroySlot(handle)) {
        LogPrintRed("ZoroMedia_Release");
        LogPrint(" : [ No.%u ]", handle);
        LogNewLine();
    }
}

void ZoroMedia_Play(uint32_t handle, bool loop)
{
    MediaSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    ZoroMedia_Stop(handle);
    // The mixer wraps a looping stream itself, so a loop has no gap; the completions it counts
    // still come through the event message.
    Mixer().play(slot->voice, loop);
    slot->playing = true;
    slot->loop = loop;
}

void ZoroMedia_Stop(uint32_t handle)
{
    MediaSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    Mixer().stop(slot->voice);
    Mixer().set_position(slot->voice, 0);
    // A completion of the play that ended here must not stop the next one.
    Mixer().take_completions(slot->voice);
    slot->playing = false;
    slot->loop = false;
}

bool ZoroMedia_IsPlay(uint32_t handle)
{
    const MediaSlot* slot = FindSlot(handle);
    return slot && slot->playing;
}

void ZoroMedia_SetVolume(uint32_t handle, float percent)
{
    MediaSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    Mixer().set_volume(slot->voice, ZoroSound_Attenuation(percent));
}

void ZoroMedia_OnGraphEvent()
{
    MediaModule& module = Module();
    for (uint32_t handle = 0; handle < kZoroMediaSlotCount; ++handle) {
        MediaSlot* slot = module.slots.Find(handle);
        if (!slot || Mixer().take_completions(slot->voice) == 0)
            continue;
        if (slot->loop && Mixer().is_playing(slot->voice))
            continue; // already wrapped round to the start
        if (slot->loop) {
            ZoroMedia_Play(handle, true);
        } else {
            ZoroMedia_Stop(handle);
        }
    }
}

plat::audio::VoiceId ZoroMedia_GetVoice(uint32_t handle)
{
    const MediaSlot* slot = FindSlot(handle);
    return slot ? slot->voice : plat::audio::kNoVoice;
}

const char* ZoroMedia_GetPath(uint32_t handle)
{
    const MediaSlot* slot = FindSlot(handle);
    return slot ? slot->path.data() : nullptr;
}

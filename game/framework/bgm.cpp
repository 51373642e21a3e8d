#include "game/framework/bgm.h"

#include "engine/app/engine_api.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr size_t kPathSize = 260;
constexpr std::array<const char*, 4> kExtensions = { ".mid", ".mp3", ".wav", ".ogg" };

struct BgmState {
    uint32_t backend = Bgm::kMediaWav;
    uint32_t music = kNone;
    uint32_t media = kNone;
    uint32_t sound = kNone;
    bool musicFlag = true;
    float volume = 100.0f;
};

BgmState g_bgm;

} // namespace

namespace Bgm {

int32_t Load(const char* name)
{
    Release();
    const size_t length = name ? std::strlen(name) : 0;
    if (length < 4)
        return 1;
    // The base name keeps everything but the last four characters, so ".xxx" is replaced.
    const size_t base = length - 4;
    if (base + 4 >= kPathSize)
        return 1; // would not fit the path buffer
    for (uint32_t b = kMusic; b <= kSound; ++b) {
        std::array<char, kPathSize> path {};
        std::snprintf(path.data(), path.size(), "%.*s%s", static_cast<int>(base), name, kExtensions[b]);
        g_bgm.backend = b;
        // A song is shipped in one of the four forms, so the forms it is not shipped in are
        // expected misses: asked of a back-end, each would be logged as a failed load, and every
        // scene with an Ogg song would put red lines in a clean session's log. A form that is
        // there but does not load is still a failure, logged by its back-end, and the next is tried.
        std::array<char, kFilePathSize> found {};
        if (!FileResolvePath(found.data(), path.data()))
            continue;
        uint32_t handle = kNone;
        switch (b) {
        case kMusic:
            handle = g_bgm.music = ZoroMusic_CreateFromMidi(path.data(), 1);
            break;
        case kMediaMp3:
        case kMediaWav:
            handle = g_bgm.media = ZoroMedia_CreateFromAudio(path.data());
            break;
        default:
            handle = g_bgm.sound = ZoroSound_CreateFromFile(path.data(), 0, true);
            break;
        }
        if (handle != kNone)
            return 0;
    }
    LogPrintRed("Bgm: no form of %.*s (.mid, .mp3, .wav, .ogg) could be loaded; the music is silent",
        static_cast<int>(base), name);
    LogNewLine();
    return 0;
}

void Play(int32_t)
{
    if (!g_bgm.musicFlag)
        return;
    switch (g_bgm.backend) {
    case kMusic:
        if (!ZoroMusic_IsPlay(g_bgm.music, nullptr, nullptr))
            ZoroMusic_Play(g_bgm.music, 1);
        break;
    case kMediaMp3:
    case kMediaWav:
        if (!ZoroMedia_IsPlay(g_bgm.media))
            ZoroMedia_Play(g_bgm.media, true);
        break;
    default:
        if (!ZoroSound_IsPlay(g_bgm.sound))
            ZoroSound_Play(g_bgm.sound, true, 0);
        break;
    }
    SetVolume(g_bgm.volume);
}

void Stop()
{
    switch (g_bgm.backend) {
    case kMusic:
        ZoroMusic_Stop(g_bgm.music);
        break;
    case kMediaMp3:
    case kMediaWav:
        ZoroMedia_Stop(g_bgm.media);
        break;
    default:
        ZoroSound_Stop(g_bgm.sound);
        break;
    }
}

void SetVolume(float percent)
{
    switch (g_bgm.backend) {
    case kMusic:
        ZoroMusic_SetVolume(g_bgm.music, percent);
        break;
    case kMediaMp3:
    case kMediaWav:
        ZoroMedia_SetVolume(g_bgm.media, percent);
        break;
    default:
        ZoroSound_SetVolume(g_bgm.sound, percent);
        break;
    }
    g_bgm.volume = percent;
}

void Release()
{
    switch (g_bgm.backend) {
    case kMusic:
        ZoroMusic_Release(g_bgm.music);
        g_bgm.music = kNone;
        break;
    case kMediaMp3:
    case kMediaWav:
        ZoroMedia_Release(g_bgm.media);
        g_bgm.media = kNone;
        break;
    default:
        ZoroSound_Release(g_bgm.sound);
        g_bgm.sound = kNone;
        break;
    }
}

bool MusicFlag() { return g_bgm.musicFlag; }
void SetMusicFlag(bool on) { g_bgm.musicFlag = on; }

uint32_t CurrentBackend() { return g_bgm.backend; }

uint32_t CurrentHandle()
{
    switch (g_bgm.backend) {
    case kMusic:
        return g_bgm.music;
    case kMediaMp3:
    case kMediaWav:
        return g_bgm.media;
    default:
        return g_bgm.sound;
    }
}

float Volume() { return g_bgm.volume; }

void Reset() { g_bgm = BgmState {}; }

} // namespace Bgm

void StopMusic() { Bgm::Stop(); }

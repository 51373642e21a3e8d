/*
 * Plays standard MIDI files through the shared mixer's synth, with one song per slot in a fixed
 * table. ZoroMusic_Initialize must run first, since creates are refused until it has: it acquires
 * the shared audio output and starts the synth preparing. A create takes a slot, parses the bytes
 * into a song and gives the song a mixer MIDI voice. The public calls then look the handle up and
 * forward to that voice, ignoring any handle without a live slot. ZoroMusic_Finalize destroys each
 * live slot before it releases the output.
 */
#include "engine/core/zoro_music.h"

#include "engine/core/audio_output.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/slot_table.h"
#include "engine/core/zoro_sound.h"

#include "platform/audio/midi_file.h"
#include "platform/audio/output.h"
#include "platform/audio/sound_file_bounds.h"

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace {

// One song. name is filled only by a successful ZoroMusic_CreateFromMidi, and playing tells
// ZoroMusic_Stop whether midi_stop is needed.
struct MusicSlot {
    std::array<char, kFilePathSize> name {};
    plat::audio::VoiceId voice = plat::audio::kNoVoice;
    bool playing = false;
};

// started pairs one AudioOutputAcquire with one AudioOutputRelease.
struct MusicModule {
    bool started = false;
    SlotTable<MusicSlot, kZoroMusicSlotCount> slots;
};

MusicModule& Module()
{
    static MusicModule module;
    return module;
}

// Returns null for any handle without a live slot, and each public call that takes a handle
// returns early on null.
MusicSlot* FindSlot(uint32_t handle) { return Module().slots.Find(handle); }

plat::audio::Mixer& Mixer() { return plat::audio::shared_mixer(); }

// Makes a song of a MIDI file's bytes, which the caller keeps: the parsed song holds all it needs,
// so the file is neither copied nor kept. Logs the slot number or the failure; the caller ends the
// line.
uint32_t CreateFromBytes(std::span<const uint8_t> data)
{
    // The size is checked before a slot is taken, so an oversized buffer never shows up as a
    // numbered slot.
    if (data.size() > plat::audio::kLargestMidiFile) {
        LogPrintRed("MIDIデータが長すぎます (%zu bytes, at most %llu)", data.size(),
            static_cast<unsigned long long>(plat::audio::kLargestMidiFile));
        return kZoroMusicNone;
    }
    // The slot is taken before parsing so that the log line can carry its number, and each later
    // failure hands it back through ZoroMusic_DestroySlot.
    const uint32_t handle = ZoroMusic_AllocSlot();
    if (handle == kZoroMusicNone) {
        LogPrintRed("空きミュージックが見つかりませんでした");
        return kZoroMusicNone;
    }
    LogPrint("[ No.%u ] : ", handle);
    MusicSlot& slot = *FindSlot(handle);
    std::string error;
    std::shared_ptr<const plat::audio::MidiSong> song = plat::audio::parse_midi(data, error);
    if (!song) {
        LogPrintRed("MIDIファイルの読み込みに失敗");
        LogPrintRed(" : %s", error.c_str());
        // At this point the voice is still kNoVoice and playing is false, so destroying the slot
        // only frees it.
        ZoroMusic_DestroySlot(handle);
        return kZoroMusicNone;
    }
    // The mixer shares ownership of the parsed song through the shared_ptr.
    slot.voice = Mixer().create_midi(std::move(song));
    if (slot.voice == plat::audio::kNoVoice) {
        LogPrintRed("エラー : パフォーマンスオブジェクトの生成に失敗");
        ZoroMusic_DestroySlot(handle);
        return kZoroMusicNone;
    }
    return handle;
}

} // namespace

bool ZoroMusic_Initialize()
{
    MusicModule& module = Module();
    LogPrintHeading("ZoroMusicクラスの初期化");
    LogPrintBold("ミュージック用メモリ確保");
    LogNewLine();
    // A repeated call logs the heading again but acquires nothing more.
    if (module.started)
        return true;
    module.slots.Clear();
    AudioOutputAcquire();
    // The soundfont loads while the rest of the program starts, ready for the first song.
    Mixer().prepare_synth();
    LogPrint("　■ DirectMusicオブジェクトを生成");
    LogNewLine();
    module.started = true;
    return true;
}

void ZoroMusic_Finalize()
{
    MusicModule& module = Module();
    LogPrintHeading("ZoroMusicクラスの解放");
    // DestroySlot returns false for a free handle, so only live slots are logged.
    for (uint32_t handle = 0; handle < kZoroMusicSlotCount; ++handle) {
        if (ZoroMusic_DestroySlot(handle)) {
            LogPrint("Music Destroy [ No.%u ]", handle);
            LogNewLine();
        }
    }
    // The output was acquired only by a started module, so only a started module releases it.
    if (module.started) {
        AudioOutputRelease();
        LogPrint("　■ DirectSoundを解体");
        LogNewLine();
        LogPrint("　■ DirectMusicを解体");
        LogNewLine();
        LogPrint("　■ DirectMusicLoaderを解体");
        LogNewLine();
    }
    module.started = false;
}

uint32_t ZoroMusic_AllocSlot() { return Module().slots.Alloc().value_or(kZoroMusicNone); }

bool ZoroMusic_DestroySlot(uint32_t handle)
{
    MusicSlot* slot = FindSlot(handle);
    if (!slot)
        return false;
    ZoroMusic_Stop(handle);
    if (slot->voice != plat::audio::kNoVoice)
        Mixer().destroy(slot->voice);
    Module().slots.Free(handle);
    return true;
}

// The second parameter is accepted and ignored.
uint32_t ZoroMusic_CreateFromMidi(const char* name, uint32_t)
{
    if (!Module().started || !name)
        return kZoroMusicNone;
    LogPrintBlue("ZoroMusic_CreateFromMidi");
    LogPrint(" : %s : ", name);
    // The name must fit together with its terminator, because it is copied into the slot as strlen
    // + 1 bytes.
    if (std::strlen(name) >= kFilePathSize) {
        LogPrintRed("ファイル名が長すぎます");
        LogNewLine();
        return kZoroMusicNone;
    }
    void* block = nullptr;
    uint32_t size = 0;
    // A longer file, loose or packed, is refused unread in red naming it.
    if (!FileLoad(name, &block, &size, plat::audio::kLargestMidiFile)) {
        LogPrintRed("ファイルの読み込みに失敗しました");
        LogNewLine();
        return kZoroMusicNone;
    }
    // The loaded block is owned here and freed on return, which is sound because the parsed song
    // keeps none of it.
    const FileBlock owned(block);
    const uint32_t handle = CreateFromBytes({ static_cast<const uint8_t*>(block), size });
    if (handle != kZoroMusicNone) {
        LogPrintGreen("Success!");
        MusicSlot& slot = *FindSlot(handle);
        std::memcpy(slot.name.data(), name, std::strlen(name) + 1);
    }
    LogNewLine();
    return handle;
}

uint32_t ZoroMusic_CreateFromMemory(const void* data, uint32_t size, uint32_t)
{
    // A null pointer with a non-zero size is refused without logging, while null with size 0 goes
    // on as an empty span.
    if (!Module().started || (!data && size != 0))
        return kZoroMusicNone;
    const uint32_t handle = CreateFromBytes({ static_cast<const uint8_t*>(data), data ? size : 0 });
    LogNewLine();
    return handle;
}

void ZoroMusic_Release(uint32_t handle)
{
    if (ZoroMusic_DestroySlot(handle)) {
        LogPrintRed("ZoroMusic_Release");
        LogPrint(" : [ No.%u ]", handle);
        LogNewLine();
    }
}

void ZoroMusic_Play(uint32_t handle, uint32_t repeats)
{
    MusicSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    // A play still sounding starts over from the beginning.
    Mixer().midi_set_start_point(slot->voice, 0);
    Mixer().midi_play(slot->voice, repeats);
    slot->playing = true;
}

void ZoroMusic_Stop(uint32_t handle)
{
    MusicSlot* slot = FindSlot(handle);
    // Without the playing flag the mixer is never told to stop, so a Stop before any Play does
    // nothing.
    if (!slot || !slot->playing)
        return;
    Mixer().midi_stop(slot->voice);
    slot->playing = false;
}

bool ZoroMusic_IsPlay(uint32_t handle, int32_t* position, uint32_t* repeatsLeft)
{
    const MusicSlot* slot = FindSlot(handle);
    if (!slot)
        return false;
    // The mixer's song clock decides the result and fills position and repeatsLeft, either of
    // which the tests pass as null.
    return Mixer().midi_status(slot->voice, position, repeatsLeft);
}

void ZoroMusic_SetVolume(uint32_t handle, float percent)
{
    MusicSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    Mixer().set_volume(slot->voice, ZoroSound_Attenuation(percent));
}

plat::audio::VoiceId ZoroMusic_GetVoice(uint32_t handle)
{
    const MusicSlot* slot = FindSlot(handle);
    return slot ? slot->voice : plat::audio::kNoVoice;
}

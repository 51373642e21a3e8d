/*
 * Holds sounds in memory, one per slot in a fixed table, and plays them either as mixer buffer
 * voices the engine builds from WAV files or through an optional decoder library loaded at start.
 * ZoroSound_Initialize acquires the shared audio output and tries to bind the library.
 * ZoroSound_CreateFromFile opens the file and checks its length. It then uses the decoder when
 * that is asked for and loaded; otherwise it reads the file whole and builds a buffer from its
 * PCM. Later calls branch on whether the slot holds a decoder instance or a mixer voice.
 * ZoroSound_Finalize destroys each live slot, shuts the library down and releases the output.
 */
#include "engine/core/zoro_sound.h"

#include "engine/core/audio_output.h"
#include "engine/core/file_stream_reader.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/slot_table.h"

#include "platform/audio/ogg_dec.h"
#include "platform/audio/oggdec_library.h"
#include "platform/audio/output.h"
#include "platform/audio/pcm.h"
#include "platform/audio/sound_file_bounds.h"
#include "platform/audio/volume.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One sound: instance is set for a decoder sound and voice for a WAV sound, and every call that
// plays or queries checks instance first.
struct SoundSlot {
    std::array<char, kFilePathSize> name {};
    plat::audio::VoiceId voice = plat::audio::kNoVoice; // the engine's own WAV buffer
    bool loop = false;
    std::unique_ptr<plat::audio::OggDecInstance> instance; // sounds made by the decoder library
};

// The decoder library's entry points, all bound or none.
struct DecoderEntries {
    decltype(&OggDec_Initialize) initialize = nullptr;
    decltype(&OggDec_Uninitialize) uninitialize = nullptr;
    decltype(&OggDec_CreateInstanceFromFileEx) createInstanceFromFileEx = nullptr;
    decltype(&OggDec_CreateInstanceFromMemory) createInstanceFromMemory = nullptr;
    decltype(&OggDec_GetLastError) getLastError = nullptr;
};

// decoder may be called only while decoderLoaded is true, and started pairs one AudioOutputAcquire
// with one release.
struct SoundModule {
    bool started = false;
    bool decoderLoaded = false;
    DecoderEntries decoder;
    SlotTable<SoundSlot, kZoroSoundSlotCount> slots;
};

// Looks one entry point up by name and casts it to the entry's type, returning false when the
// library lacks it.
template <class F> bool Bind(const void* library, const char* name, F& out)
{
    out = reinterpret_cast<F>(plat::audio::oggdec_find(library, name));
    return out != nullptr;
}

SoundModule& Module()
{
    static SoundModule module;
    return module;
}

SoundSlot* FindSlot(uint32_t handle) { return Module().slots.Find(handle); }

plat::audio::Mixer& Mixer() { return plat::audio::shared_mixer(); }

// Ends the log line, hands the slot back and returns kZoroSoundNone, so a create can fail with a
// single return.
uint32_t Fail(uint32_t handle)
{
    LogNewLine();
    ZoroSound_DestroySlot(handle);
    return kZoroSoundNone;
}

// A sound is held whole, so its length is checked before it is read: a Vorbis stream (known by
// its first four bytes) against the longest song, anything else, a WAV effect, against the longest
// effect. Refused in red naming the file.
bool WithinBound(FileStream& stream, const char* name)
{
    // A file shorter than four bytes, or one that does not start with the Ogg tag, is checked
    // against the effect bound.
    std::array<char, 4> magic {};
    const bool vorbis = FileRead(&stream, magic.size(), magic.data()) == magic.size()
        && std::memcmp(magic.data(), "OggS", magic.size()) == 0;
    // Rewinds so that whichever path reads next starts from byte 0.
    FileSeek(&stream, 0, kFileSeekBegin);
    const uint64_t bound = vorbis ? plat::audio::kLargestHeldSongFile : plat::audio::kLargestEffectFile;
    if (FileGetSize(&stream) <= bound)
        return true;
    LogPrintRed("%s: %u bytes, longer than any %s (%llu bytes), not read", name, FileGetSize(&stream),
        vorbis ? "song" : "sound effect", static_cast<unsigned long long>(bound));
    return false;
}

// Reads little-endian, so the bytes 0x34 0x12 give 0x1234.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Joins two 16-bit halves with the low half first, so the bytes 78 56 34 12 give 0x12345678.
uint32_t Get32(const uint8_t* p) { return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16); }

} // namespace

// The music module uses this too, so 70 percent becomes the same -900 for sounds and songs.
int32_t ZoroSound_Attenuation(float percent) { return plat::audio::percent_to_attenuation(percent); }

bool ZoroSound_Initialize()
{
    SoundModule& module = Module();
    LogPrintHeading("ZoroSoundクラスの初期化");
    LogPrintBold("サウンド用メモリ確保");
    LogNewLine();
    // A repeated call returns before acquiring the output again.
    if (module.started)
        return true;
    module.slots.Clear();
    AudioOutputAcquire();
    // Without the decoder every sound takes the engine's own WAV path; the start still succeeds.
    if (ZoroSound_LoadDecoder(".\\OggDec.dll")) {
        LogPrint("　■ OggDecを使用");
        LogNewLine();
    }
    module.started = true;
    return true;
}

bool ZoroSound_LoadDecoder(const char* path)
{
    SoundModule& module = Module();
    // Once bound, the library is kept, and later calls succeed without opening it again.
    if (module.decoderLoaded)
        return true;
    const void* library = plat::audio::oggdec_open(path);
    if (!library)
        return false;
    DecoderEntries entries;
    // The entries are bound into a local, so the module keeps none of them unless all five bind
    // and initialize succeeds.
    if (!Bind(library, "OggDec_Initialize", entries.initialize)
        || !Bind(library, "OggDec_Uninitialize", entries.uninitialize)
        || !Bind(library, "OggDec_CreateInstanceFromFileEx", entries.createInstanceFromFileEx)
        || !Bind(library, "OggDec_CreateInstanceFromMemory", entries.createInstanceFromMemory)
        || !Bind(library, "OggDec_GetLastError", entries.getLastError))
        return false;
    // The library is initialized with the shared mixer, and only after every entry is bound.
    if (!entries.initialize(nullptr, &Mixer(), 0, 0))
        return false;
    module.decoder = entries;
    module.decoderLoaded = true;
    return true;
}

void ZoroSound_Finalize()
{
    SoundModule& module = Module();
    LogPrintHeading("ZoroSoundクラスの解放");
    for (uint32_t handle = 0; handle < kZoroSoundSlotCount; ++handle) {
        if (ZoroSound_DestroySlot(handle)) {
            LogPrint("Sound Destroy [ No.%u ]", handle);
            LogNewLine();
        }
    }
    // The library is shut down only if it was loaded, and the entries are cleared either way.
    if (module.decoderLoaded)
        module.decoder.uninitialize();
    module.decoder = {};
    module.decoderLoaded = false;
    if (module.started)
        AudioOutputRelease();
    module.started = false;
}

uint32_t ZoroSound_AllocSlot() { return Module().slots.Alloc().value_or(kZoroSoundNone); }

bool ZoroSound_DestroySlot(uint32_t handle)
{
    SoundSlot* slot = FindSlot(handle);
    if (!slot)
        return false;
    // A decoder instance is stopped before it is destroyed.
    if (slot->instance) {
        slot->instance->stop();
        slot->instance.reset();
    }
    if (slot->voice != plat::audio::kNoVoice)
        Mixer().destroy(slot->voice);
    Module().slots.Free(handle);
    return true;
}

uint32_t ZoroSound_CreateFromFile(const char* name, uint32_t decoderFlags, bool useDecoder)
{
    SoundModule& module = Module();
    if (!module.started || !name)
        return kZoroSoundNone;
    LogPrintBlue("ZoroSound_CreateFromFile");
    LogPrint(" : %s : ", name);
    if (std::strlen(name) >= kFilePathSize) {
        LogPrintRed("ファイル名が長すぎます");
        LogNewLine();
        return kZoroSoundNone;
    }
    // The slot is taken before the file is opened so that the log carries its number, and every
    // failure below returns it through Fail.
    const uint32_t handle = ZoroSound_AllocSlot();
    if (handle == kZoroSoundNone) {
        LogPrintRed("空きサウンドが見つかりませんでした");
        LogNewLine();
        return kZoroSoundNone;
    }
    LogPrint("[ No.%u ] : ", handle);
    SoundSlot& slot = *FindSlot(handle);

    // The stream is held only while the sound is made: both paths copy what they need.
    UniqueFileStream stream(FileOpen(name, true));
    if (!stream) {
        LogPrintRed("ファイル読み込みに失敗しました");
        return Fail(handle);
    }
    // A file over its bound is refused before it is read whole.
    if (!WithinBound(*stream, name))
        return Fail(handle);
    // When useDecoder is false or no library is bound, the file takes the WAV path even if it is
    // Ogg, and the WAV parser then refuses it.
    if (useDecoder && module.decoderLoaded) {
        // The library reads the bytes in place: the loose file, or the entry's region of the archive.
        slot.instance.reset(
            module.decoder.createInstanceFromFileEx(stream->name.data(), stream->base, stream->size, decoderFlags));
        if (!slot.instance) {
            std::array<char, kOggDecErrorSize> error {};
            module.decoder.getLastError(error.data());
            LogPrintRed("OggDecインターフェースの確保に失敗しました");
            LogPrintRed(" : %s", error.data());
            return Fail(handle);
        }
    } else {
        // The reader takes the stream over, so on this path stream is empty from here on.
        FileStreamReader reader(stream.release());
        std::vector<uint8_t> file;
        // read_all is given kLargestHeldSoundFile as its limit, and on failure the size is logged
        // in whole kilobytes, so 300000 bytes shows as 292KB.
        if (!plat::audio::read_all(reader, file, plat::audio::kLargestHeldSoundFile)) {
            LogPrintRed("メモリ確保に失敗しました [%dKB]", static_cast<int>(reader.size() / 1024));
            return Fail(handle);
        }
        if (!ZoroSound_CreateWavBuffer(handle, file))
            return Fail(handle);
    }
    // On the decoder path this closes the stream before success is logged.
    stream.reset();
    LogPrintGreen("Success!");
    // The name is copied only on success, and its length was checked against kFilePathSize above.
    std::memcpy(slot.name.data(), name, std::strlen(name) + 1);
    LogNewLine();
    return handle;
}

void ZoroSound_Release(uint32_t handle)
{
    if (ZoroSound_DestroySlot(handle)) {
        LogPrintRed("ZoroSound_Release");
        LogPrint(" : [ No.%u ]", handle);
        LogNewLine();
    }
}

void ZoroSound_Play(uint32_t handle, bool loop, uint32_t arg)
{
    SoundSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    // A decoder sound plays through its instance, which takes both loop and arg, while the mixer
    // path takes no arg.
    if (slot->instance) {
        slot->instance->play(loop, arg);
        return;
    }
    slot->loop = loop;
    Mixer().play(slot->voice, loop);
}

void ZoroSound_Stop(uint32_t handle)
{
    SoundSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    if (slot->instance) {
        slot->instance->stop();
        return;
    }
    // Stopping rewinds to 0, so the next Play starts at the beginning.
    Mixer().stop(slot->voice);
    Mixer().set_position(slot->voice, 0);
}

bool ZoroSound_IsPlay(uint32_t handle)
{
    const SoundSlot* slot = FindSlot(handle);
    if (!slot)
        return false;
    if (slot->instance)
        return slot->instance->is_playing();
    return Mixer().is_playing(slot->voice);
}

void ZoroSound_SetVolume(uint32_t handle, float percent)
{
    SoundSlot* slot = FindSlot(handle);
    if (!slot)
        return;
    if (slot->instance) {
        slot->instance->set_volume(percent);
        return;
    }
    Mixer().set_volume(slot->voice, ZoroSound_Attenuation(percent));
}

plat::audio::VoiceId ZoroSound_GetVoice(uint32_t handle)
{
    const SoundSlot* slot = FindSlot(handle);
    if (!slot)
        return plat::audio::kNoVoice;
    // For a decoder sound, the voice is the one its instance reports.
    return slot->instance ? slot->instance->voice() : slot->voice;
}

bool ZoroSound_UsesDecoder(uint32_t handle)
{
    const SoundSlot* slot = FindSlot(handle);
    return slot && slot->instance;
}

bool ZoroSound_DecoderAvailable() { return Module().decoderLoaded; }

// Builds a mixer buffer voice for a live slot from a whole WAV file: it parses the file, converts
// the samples to float PCM, creates the voice and then swaps it in. The span only has to last for
// this call, because the samples are converted before it returns.
bool ZoroSound_CreateWavBuffer(uint32_t handle, std::span<const uint8_t> file)
{
    SoundSlot* slot = FindSlot(handle);
    if (!slot)
        return false;
    ZoroSoundWav wav;
    std::string error;
    if (!ZoroSound_ParseWav(file, wav, error)) {
        LogPrintRed("WAVファイルを読み込めません : %s", error.c_str());
        return false;
    }
    const plat::audio::PcmFormat format { wav.channels, wav.samplesPerSec, wav.bitsPerSample };
    auto pcm = std::make_shared<plat::audio::PcmData>(plat::audio::pcm_to_float(format, wav.samples));
    const plat::audio::VoiceId voice = Mixer().create_buffer(std::move(pcm));
    if (voice == plat::audio::kNoVoice) {
        LogPrintRed("サウンドバッファの生成に失敗しました");
        return false;
    }
    // The old voice goes only once the new one exists, so a failure leaves the slot as it was.
    if (slot->voice != plat::audio::kNoVoice)
        Mixer().destroy(slot->voice);
    slot->voice = voice;
    // A new voice starts at 0, at full volume and with centred pan.
    Mixer().set_position(voice, 0);
    Mixer().set_volume(voice, plat::audio::kVolumeMax);
    Mixer().set_pan(voice, plat::audio::kPanCenter);
    return true;
}

bool ZoroSound_ParseWav(std::span<const uint8_t> file, ZoroSoundWav& out, std::string& error)
{
    // Resetting out first means a failed parse leaves no fields behind from an earlier file.
    out = ZoroSoundWav {};
    // A RIFF WAVE file starts with 12 bytes: RIFF, a size, then WAVE. The RIFF size itself is
    // never checked, because the chunk walk is bounded by the span's size instead.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        error = "RIFF WAVE形式ではありません";
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    size_t pos = 12;
    // Each chunk needs its 8-byte header inside the file, and the walk stops as soon as both fmt
    // and data are found, so later chunks are never looked at.
    while (pos + 8 <= file.size() && !(haveFormat && haveData)) {
        const uint8_t* header = file.data() + pos;
        const uint32_t size = Get32(header + 4);
        const size_t body = pos + 8;
        // Comparing against what is left avoids overflow in body + size: a 4-byte chunk at body
        // 100 in a 100-byte file is refused.
        if (size > file.size() - body) {
            error = "チャンクがファイルの終わりを越えています";
            return false;
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // Only the WAVEFORMATEX part of a larger format chunk is read.
            if (size < 16) {
                error = "fmt チャンクが短すぎます";
                return false;
            }
            const uint8_t* f = file.data() + body;
            out.formatTag = Get16(f);
            out.channels = Get16(f + 2);
            out.samplesPerSec = Get32(f + 4);
            // The average bytes per second at offset 8 is skipped.
            out.blockAlign = Get16(f + 12);
            out.bitsPerSample = Get16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // samples points into the file's bytes rather than copying them, so it stays valid
            // only as long as the file span does.
            out.samples = file.subspan(body, size);
            haveData = true;
        }
        // Chunks follow each other directly: odd sizes are not padded.
        pos = body + size;
    }
    if (!haveFormat || !haveData) {
        error = "fmt チャンクまたは data チャンクがありません";
        return false;
    }
    // Only format tag 1, plain PCM, is accepted.
    if (out.formatTag != 1) {
        error = "PCM形式ではありません";
        return false;
    }
    const plat::audio::PcmFormat format { out.channels, out.samplesPerSec, out.bitsPerSample };
    // pcm_format_supported decides which channel counts, rates and bit depths pass.
    if (!plat::audio::pcm_format_supported(format)) {
        error = "再生できないPCM形式です";
        return false;
    }
    return true;
}

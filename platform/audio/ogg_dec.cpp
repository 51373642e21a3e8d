/*
 * Builds playable sound instances from Ogg Vorbis or PCM WAV bytes and registers each with the
 * Mixer as a voice. OggDec checks the size, takes a private copy of the bytes and identifies the
 * format. It then creates either a streaming voice fed by a Vorbis decoder or a buffer voice
 * holding the WAV data, and each failure leaves a text in last_error_. OggDecInstance owns the
 * resulting voice, forwards play, stop and volume to the mixer, and frees the voice when it is
 * destroyed.
 */
#include "platform/audio/ogg_dec.h"

#include <atomic>
#include <string>

#include "platform/audio/decoder.h"
#include "platform/audio/sound_file_bounds.h"
#include "platform/audio/volume.h"
#include "platform/audio/wav_reader.h"

namespace plat::audio {
namespace {
    // A process-wide switch. It is atomic so it can be set and read from different threads.
    std::atomic<bool> enabled { true };
}

void set_oggdec_enabled(bool on) { enabled = on; }
bool oggdec_enabled() { return enabled; }

OggDecInstance::OggDecInstance(Mixer& mixer, VoiceId voice)
    : mixer_(mixer)
    , voice_(voice)
{
}

OggDecInstance::~OggDecInstance() { mixer_.destroy(voice_); }

bool OggDecInstance::is_playing() const { return mixer_.is_playing(voice_); }

void OggDecInstance::play(bool loop, uint32_t) { mixer_.play(voice_, loop); }

void OggDecInstance::stop()
{
    mixer_.stop(voice_);
    // Rewinding after stopping makes the next play start at frame 0.
    mixer_.set_position(voice_, 0);
}

void OggDecInstance::set_volume(float percent) { mixer_.set_volume(voice_, percent_to_attenuation(percent)); }

OggDec::OggDec(Mixer& mixer)
    : mixer_(mixer)
{
}

bool OggDec::refuse_longer(uint64_t size)
{
    // A size equal to the bound is still accepted.
    if (size <= kLargestHeldSoundFile)
        return false;
    last_error_ = std::to_string(size) + " bytes, longer than any effect or song of "
        + std::to_string(kLargestHeldSoundFile) + " bytes: not read";
    return true;
}

std::unique_ptr<OggDecInstance> OggDec::create_instance(ByteReader& reader, uint32_t)
{
    if (refuse_longer(reader.size()))
        return nullptr;
    std::vector<uint8_t> bytes;
    // The reported size is checked before this read, so an oversized source is refused without
    // being read. read_all is still given the bound as its limit.
    if (!read_all(reader, bytes, kLargestHeldSoundFile)) {
        last_error_ = "the data could not be read";
        return nullptr;
    }
    return create(std::move(bytes));
}

std::unique_ptr<OggDecInstance> OggDec::create_instance_from_memory(std::span<const uint8_t> bytes, uint32_t)
{
    if (refuse_longer(bytes.size()))
        return nullptr;
    // The bytes are copied so the instance does not depend on the caller's buffer staying alive.
    return create(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::unique_ptr<OggDecInstance> OggDec::create(std::vector<uint8_t> bytes)
{
    // Views bytes without copying. It must not be used after bytes is moved in either branch
    // below.
    MemoryReader peek { std::span<const uint8_t>(bytes) };
    VoiceId voice = kNoVoice;
    // Ogg is checked before WAV. Data matching neither is refused with a text that names both
    // formats.
    if (looks_like_ogg(peek)) {
        auto decoder = open_vorbis_decoder(std::make_unique<MemoryReader>(std::move(bytes)), last_error_);
        if (!decoder)
            return nullptr;
        voice = mixer_.create_stream(std::move(decoder));
    } else if (looks_like_wav(peek)) {
        // Effects are short and played often: one buffer each, checked whole now (so a bad file
        // fails here) and made floats when it first plays.
        const std::optional<WavLayout> layout = parse_wav(peek, last_error_);
        if (!layout)
            return nullptr;
        voice = mixer_.create_buffer(PcmBytes { layout->format, std::move(bytes),
            static_cast<size_t>(layout->data_offset), static_cast<size_t>(layout->data_size) });
    } else {
        last_error_ = "unsupported data (neither Ogg Vorbis nor RIFF WAVE)";
        return nullptr;
    }
    // The mixer can fail to allocate a voice even for data that decoded.
    if (voice == kNoVoice) {
        last_error_ = "the sound could not be given a voice";
        return nullptr;
    }
    return std::make_unique<OggDecInstance>(mixer_, voice);
}

} // namespace plat::audio

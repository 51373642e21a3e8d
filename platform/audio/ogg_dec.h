#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/byte_reader.h"
#include "platform/audio/mixer.h"

// The in-process decoder library: it turns a file's bytes (Ogg Vorbis, or PCM WAV, which the
// game also sends it for its sound effects) into a playable instance. Bytes always come through
// a reader, never a path, so packed and loose files behave alike. A setting can turn the library
// off, leaving the engine on its own WAV path.
namespace plat::audio {

// On unless turned off; read when the engine starts its sound module.
void set_oggdec_enabled(bool enabled);
bool oggdec_enabled();

class OggDecInstance {
public:
    OggDecInstance(Mixer& mixer, VoiceId voice);
    ~OggDecInstance(); // releases the voice
    OggDecInstance(const OggDecInstance&) = delete;
    OggDecInstance& operator=(const OggDecInstance&) = delete;

    bool is_playing() const;
    // Plays from the current position; arg is accepted for the caller's sake and has no effect.
    void play(bool loop, uint32_t arg);
    // Stops and rewinds, so the next play starts from the beginning.
    void stop();
    void set_volume(float percent); // the engine's percent curve
    VoiceId voice() const { return voice_; }

private:
    Mixer& mixer_;
    VoiceId voice_;
};

class OggDec {
public:
    explicit OggDec(Mixer& mixer);

    // Reads the reader's whole region (so the mixer thread never touches the caller's stream).
    // flags are accepted and not interpreted. Null on failure, with last_error() set; data longer
    // than any effect or Vorbis song (kLargestHeldSoundFile) is refused before it is read or copied.
    std::unique_ptr<OggDecInstance> create_instance(ByteReader& reader, uint32_t flags);
    std::unique_ptr<OggDecInstance> create_instance_from_memory(std::span<const uint8_t> bytes, uint32_t flags);
    const std::string& last_error() const { return last_error_; }

private:
    bool refuse_longer(uint64_t size); // true, with last_error() set, past the bound
    std::unique_ptr<OggDecInstance> create(std::vector<uint8_t> bytes);
    Mixer& mixer_;
    std::string last_error_;
};

} // namespace plat::audio

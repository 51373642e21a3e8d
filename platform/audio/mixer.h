#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/decoder.h"
#include "platform/audio/limiter.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/pcm.h"

// The one place sound is made: 44.1 kHz stereo float. Voices are static PCM buffers (the sound
// effects), streams pulled from decoders (compressed music and media) and MIDI songs that share
// one synth. The output device's thread pulls render(); without a device the caller advances the
// mixer by frames or milliseconds, so time in tests is counted in samples, never waited for.
// Every call takes the same short lock.
//
// A sound played once (play() without loop) is an effect; MIDI songs and whatever loops are the
// music. The effects are summed on their own and levelled under kEffectsCeiling before the music
// joins them, so that a pile of blows is turned down among the blows and the music under them
// keeps its level; the whole mix then passes a last limiter for the rare peak where both meet.
namespace plat::audio {

inline constexpr uint32_t kMixRate = 44100;

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class Synth;
class MidiSequencer;

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Voices are created stopped at position 0, full volume, centred. Ids are never reused.
    VoiceId create_buffer(std::shared_ptr<const PcmData> pcm); // kNoVoice for empty data
    // Same, for integer PCM converted only when the buffer first plays (sounds loaded by the dozen
    // at start, most of which wait a long time for their first play, or never play), by play() on
    // its caller's thread, outside the lock. It sounds
    // the same as the floats pcm_to_float makes of it. kNoVoice when the region lies outside the
    // bytes or holds no whole frame.
    VoiceId create_buffer(PcmBytes pcm);
    VoiceId create_stream(std::unique_ptr<Decoder> decoder); // kNoVoice for null
    VoiceId create_midi(std::shared_ptr<const MidiSong> song); // loads the synth on first use
    void destroy(VoiceId id);
    bool exists(VoiceId id) const;
    size_t voice_count() const;

    // Buffers and streams. play() continues from the current position; stop() halts and keeps it.
    // Played once, a voice is mixed with the effects; looping, with the music.
    // A buffer that plays to its end without looping stops and returns to position 0; a stream
    // does the same and counts a completion. A looping stream counts one at every wrap.
    void play(VoiceId id, bool loop);
    void stop(VoiceId id);
    bool is_playing(VoiceId id) const;
    bool is_looping(VoiceId id) const;
    uint64_t position(VoiceId id) const; // source frames from the start
    bool set_position(VoiceId id, uint64_t frame); // false past the end or when a stream can't seek
    uint64_t length(VoiceId id) const; // buffers: frames; others 0
    void set_volume(VoiceId id, int32_t attenuation); // hundredths of a decibel, -10000..0
    int32_t volume(VoiceId id) const;
    void set_pan(VoiceId id, int32_t pan); // -10000 (left) .. 10000 (right)
    int32_t pan(VoiceId id) const;
    void set_frequency(VoiceId id, uint32_t hz); // 0: the source's own rate
    uint32_t frequency(VoiceId id) const; // the rate in use
    uint32_t take_completions(VoiceId id); // stream ends since the last call
    bool take_any_completion(); // true once after any stream completed

    // MIDI songs. Starting a song hands it the synth; a song that loses the synth to another keeps
    // its clock but is silent. The synth's output follows the owning song's volume.
    void midi_play(VoiceId id, uint32_t repeats);
    void midi_stop(VoiceId id);
    bool midi_status(VoiceId id, int32_t* position, uint32_t* repeats_left) const;
    bool midi_started(VoiceId id) const;
    void midi_set_start_point(VoiceId id, int32_t time);
    void midi_set_loop_points(VoiceId id, int32_t start, int32_t end);
    int32_t midi_length(VoiceId id) const;

    // The soundfont used when the synth loads (before the first MIDI voice). Naming another one
    // while a synth is being prepared, or once one is prepared and no MIDI voice has been created
    // yet, prepares it again with the new one (waiting for the old preparation to end); songs
    // created meanwhile wait for that one. Once a song may have played through the synth, the synth
    // keeps its soundfont.
    void set_soundfont(std::string path);
    // Starts loading the synth on a worker thread, so that the soundfont (a tenth of a second or
    // more) is read while the program goes on starting. Nothing waits for it on the device's
    // thread: songs created and started meanwhile hold their clocks at their start and begin,
    // with every program and controller they set there, on the block in which the synth arrives.
    // A caller that runs the mixer by its own clock (advance) waits for the synth once a song is
    // started, so that time counted in samples stays exact. The synth is the same as one loaded
    // by the first voice, and starts to play only from a song, so what a song sounds like does
    // not depend on when the loading ran. Does nothing once the synth is loaded or loading.
    void prepare_synth();
    // The same, with `load` making the synth from the soundfont's path on the worker (tests hold
    // it back to see what plays meanwhile).
    void prepare_synth(std::function<std::unique_ptr<Synth>(const std::string& soundfont)> load);
    bool synth_loaded() const;
    bool synth_has_sound() const;
    std::string synth_message() const;

    // Mixes the next frames into out (interleaved stereo, overwritten). Effects piling up past
    // their own ceiling are turned down smoothly among themselves, and a mix that would still pass
    // the limiter's ceiling is turned down as a whole; anything under them comes out as mixed.
    void render(float* out, size_t frames);
    // Runs the next frames with the sound thrown away (the null sink).
    void advance(size_t frames);
    // Same, by time: whole frames of ms milliseconds, the fraction carried to the next call.
    void advance_ms(double ms);
    uint64_t frames_rendered() const;

    // Hands every mixed block, as the device or the null sink gets it, to `listener` (empty: none),
    // so that what the game really sounded like can be measured or written down. It runs under the
    // mixer's lock, on the device's thread when there is one, and must not call the mixer.
    void set_listener(std::function<void(std::span<const float>)> listener);
    // The lowest gain the limiter applied since the last call: 1 when the mix stayed under its
    // ceiling throughout. The music dips by as much.
    float take_lowest_limiter_gain();
    // The same for the effects' own levelling, which leaves the music alone.
    float take_lowest_effects_gain();

private:
    struct Voice;
    Voice* find(VoiceId id) const;
    void mix_block(float* out, size_t frames);
    void mix_buffer(Voice& v, float* out, size_t frames);
    void mix_stream(Voice& v, float* out, size_t frames);
    void mix_midi(float* out, size_t frames);
    void take_synth(VoiceId owner);
    bool synth_pending() const { return !synth_ && preparing_.valid(); }
    void start_preparation();
    void adopt_prepared_synth();
    void wait_for_synth_a_song_needs();

    mutable std::mutex lock_;
    std::map<VoiceId, std::unique_ptr<Voice>> voices_;
    VoiceId next_id_ = 1;
    std::shared_ptr<Synth> synth_;
    std::string soundfont_;
    // Valid from prepare_synth() on. Shared so that a caller can wait for it outside the lock
    // while the device's thread only looks whether it is ready.
    std::shared_future<std::shared_ptr<Synth>> preparing_;
    std::function<std::unique_ptr<Synth>(const std::string& soundfont)> load_; // the preparation's
    bool song_made_ = false; // a MIDI voice has been created
    VoiceId synth_owner_ = kNoVoice;
    float synth_left_ = 1.0f; // the owner's gains, kept for the tails after it goes
    float synth_right_ = 1.0f;
    std::vector<float> synth_buffer_;
    std::vector<float> scratch_;
    std::vector<float> effects_; // one block of the effects, summed apart from the music
    Limiter effects_leveller_ { kMixRate, kEffectsCeiling };
    Limiter limiter_ { kMixRate };
    std::function<void(std::span<const float>)> listener_;
    bool any_completion_ = false;
    double pending_frames_ = 0.0;
    uint64_t frames_rendered_ = 0;
};

} // namespace plat::audio

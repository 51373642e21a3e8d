#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <system_error>
#include <utility>

#include "platform/audio/midi_sequencer.h"
#include "platform/audio/synth.h"
#include "platform/audio/volume.h"

namespace plat::audio {
namespace {

    constexpr size_t kBlockFrames = 512;
    constexpr size_t kStreamChunkFrames = 1024;

    enum class Kind { Buffer, Stream, Midi };

} // namespace

struct Mixer::Voice {
    Kind kind = Kind::Buffer;
    bool playing = false;
    bool loop = false;
    int32_t volume = kVolumeMax;
    int32_t pan = kPanCenter;
    StereoGain gain;
    uint32_t frequency = 0; // 0: source rate
    uint64_t cursor = 0; // source frame under the read head
    double fraction = 0.0; // between cursor and the frame after it
    uint32_t completions = 0;

    // Buffer: the floats, or until the first play the integer samples they are made from (shared,
    // so that play() can convert them outside the lock).
    std::shared_ptr<const PcmData> pcm;
    std::shared_ptr<const PcmBytes> pcm_bytes;

    // Stream: the frame under the head and the one after it, fed from a small decoded chunk.
    std::unique_ptr<Decoder> decoder;
    std::vector<float> chunk;
    size_t chunk_frames = 0;
    size_t chunk_pos = 0;
    float current[2] = { 0, 0 };
    float next[2] = { 0, 0 };
    bool primed = false;
    bool ending = false; // next is the silence after the last frame
    bool next_is_start = false; // next is frame 0 again (a loop wrapped)

    // MIDI
    std::unique_ptr<MidiSequencer> sequencer;

    uint16_t channels() const
    {
        if (kind == Kind::Buffer)
            return pcm ? pcm->channels : pcm_bytes->format.channels;
        if (kind == Kind::Stream)
            return decoder->channels();
        return 2;
    }
    uint32_t source_rate() const
    {
        if (kind == Kind::Buffer)
            return pcm ? pcm->rate : pcm_bytes->format.rate;
        if (kind == Kind::Stream)
            return decoder->rate();
        return kMixRate;
    }
    uint64_t buffer_frames() const { return pcm ? pcm->frames() : pcm_bytes->frames(); }
    double step() const { return static_cast<double>(frequency ? frequency : source_rate()) / kMixRate; }

    // Next source frame of a stream; false at the end of a non-looping (or empty) source.
    bool fetch(float* frame)
    {
        const uint16_t ch = decoder->channels();
        if (chunk_pos >= chunk_frames) {
            chunk.resize(kStreamChunkFrames * ch);
            chunk_frames = decoder->read(chunk.data(), kStreamChunkFrames);
            chunk_pos = 0;
            if (chunk_frames == 0 && loop) {
                ++completions;
                if (decoder->seek(0))
                    chunk_frames = decoder->read(chunk.data(), kStreamChunkFrames);
                next_is_start = true;
            }
            if (chunk_frames == 0)
                return false;
        }
        const float* src = chunk.data() + chunk_pos * ch;
        frame[0] = src[0];
        frame[1] = src[ch - 1];
        ++chunk_pos;
        return true;
    }

    void rewind_stream()
    {
        primed = false;
        ending = false;
        next_is_start = false;
        chunk_frames = chunk_pos = 0;
        cursor = 0;
        fraction = 0.0;
    }
};

Mixer::Mixer()
    : soundfont_(DefaultSoundFont())
    , synth_buffer_(kBlockFrames * 2)
    , scratch_(kBlockFrames * 2)
    , effects_(kBlockFrames * 2)
{
}

Mixer::~Mixer() = default;

Mixer::Voice* Mixer::find(VoiceId id) const
{
    const auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : it->second.get();
}

VoiceId Mixer::create_buffer(std::shared_ptr<const PcmData> pcm)
{
    if (!pcm || pcm->frames() == 0 || pcm->rate == 0 || (pcm->channels != 1 && pcm->channels != 2))
        return kNoVoice;
    auto voice = std::make_unique<Voice>();
    voice->kind = Kind::Buffer;
    voice->pcm = std::move(pcm);
    std::lock_guard guard(lock_);
    const VoiceId id = next_id_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

VoiceId Mixer::create_buffer(PcmBytes pcm)
{
    if (pcm.offset > pcm.bytes.size() || pcm.size > pcm.bytes.size() - pcm.offset || !pcm_format_supported(pcm.format)
        || pcm.frames() == 0)
        return kNoVoice;
    pcm.size -= pcm.size % pcm.format.frame_bytes();
    auto voice = std::make_unique<Voice>();
    voice->kind = Kind::Buffer;
    voice->pcm_bytes = std::make_shared<const PcmBytes>(std::move(pcm));
    std::lock_guard guard(lock_);
    const VoiceId id = next_id_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

VoiceId Mixer::create_stream(std::unique_ptr<Decoder> decoder)
{
    if (!decoder || decoder->rate() == 0 || (decoder->channels() != 1 && decoder->channels() != 2))
        return kNoVoice;
    auto voice = std::make_unique<Voice>();
    voice->kind = Kind::Stream;
    voice->decoder = std::move(decoder);
    std::lock_guard guard(lock_);
    const VoiceId id = next_id_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

VoiceId Mixer::create_midi(std::shared_ptr<const MidiSong> song)
{
    if (!song)
        return kNoVoice;
    std::string soundfont;
    bool load_here = false;
    {
        std::lock_guard guard(lock_);
        adopt_prepared_synth();
        // A synth being prepared is not waited for: the song holds its clock until it arrives.
        load_here = !synth_ && !preparing_.valid();
        soundfont = soundfont_;
    }
    // Loading the soundfont takes a while: done outside the lock so the device never waits on it.
    std::unique_ptr<Synth> loaded;
    if (load_here)
        loaded = Synth::create(soundfont, kMixRate);
    auto voice = std::make_unique<Voice>();
    voice->kind = Kind::Midi;
    voice->sequencer = std::make_unique<MidiSequencer>(std::move(song), kMixRate);
    std::lock_guard guard(lock_);
    if (!synth_ && !preparing_.valid())
        synth_ = std::move(loaded);
    song_made_ = true;
    const VoiceId id = next_id_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void Mixer::destroy(VoiceId id)
{
    std::unique_ptr<Voice> doomed;
    {
        std::lock_guard guard(lock_);
        const auto it = voices_.find(id);
        if (it == voices_.end())
            return;
        if (id == synth_owner_) {
            if (synth_)
                synth_->notes_off();
            synth_owner_ = kNoVoice;
        }
        doomed = std::move(it->second);
        voices_.erase(it);
    }
    // The decoder and its reader close outside the lock.
}

bool Mixer::exists(VoiceId id) const
{
    std::lock_guard guard(lock_);
    return find(id) != nullptr;
}

size_t Mixer::voice_count() const
{
    std::lock_guard guard(lock_);
    return voices_.size();
}

void Mixer::play(VoiceId id, bool loop)
{
    // A buffer still in integer samples becomes floats on its first play, here on the caller's
    // thread and outside the lock: a long effect takes tens of milliseconds to convert, and the
    // device's thread, which mixes a block every 12, must never wait for that.
    std::shared_ptr<const PcmBytes> unconverted;
    {
        std::lock_guard guard(lock_);
        const Voice* v = find(id);
        if (!v || v->kind == Kind::Midi)
            return;
        if (v->kind == Kind::Buffer && !v->pcm)
            unconverted = v->pcm_bytes;
    }
    std::shared_ptr<const PcmData> converted;
    if (unconverted)
        converted = std::make_shared<const PcmData>(pcm_to_float(unconverted->format, unconverted->samples()));
    std::lock_guard guard(lock_);
    Voice* v = find(id); // it may have gone meanwhile
    if (!v)
        return;
    if (converted && !v->pcm) {
        v->pcm = std::move(converted);
        v->pcm_bytes.reset();
    }
    v->loop = loop;
    v->playing = true;
}

void Mixer::stop(VoiceId id)
{
    std::lock_guard guard(lock_);
    if (Voice* v = find(id); v && v->kind != Kind::Midi)
        v->playing = false;
}

bool Mixer::is_playing(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    if (v && v->kind == Kind::Midi)
        return v->sequencer->sounding();
    return v && v->playing;
}

bool Mixer::is_looping(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    return v && v->loop;
}

uint64_t Mixer::position(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    return v ? v->cursor : 0;
}

bool Mixer::set_position(VoiceId id, uint64_t frame)
{
    std::lock_guard guard(lock_);
    Voice* v = find(id);
    if (!v)
        return false;
    if (v->kind == Kind::Buffer) {
        if (frame >= v->buffer_frames())
            return false;
        v->cursor = frame;
        v->fraction = 0.0;
        return true;
    }
    if (v->kind == Kind::Stream) {
        if (!v->decoder->seek(frame))
            return false;
        v->rewind_stream();
        v->cursor = frame;
        return true;
    }
    return false;
}

uint64_t Mixer::length(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    return v && v->kind == Kind::Buffer ? v->buffer_frames() : 0;
}

void Mixer::set_volume(VoiceId id, int32_t attenuation)
{
    std::lock_guard guard(lock_);
    Voice* v = find(id);
    if (!v)
        return;
    v->volume = std::clamp(attenuation, kVolumeMin, kVolumeMax);
    v->gain = stereo_gain(v->volume, v->pan);
}

int32_t Mixer::volume(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    return v ? v->volume : kVolumeMin;
}

void Mixer::set_pan(VoiceId id, int32_t pan)
{
    std::lock_guard guard(lock_);
    Voice* v = find(id);
    if (!v)
        return;
    v->pan = std::clamp(pan, kPanLeft, kPanRight);
    v->gain = stereo_gain(v->volume, v->pan);
}

int32_t Mixer::pan(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    return v ? v->pan : kPanCenter;
}

void Mixer::set_frequency(VoiceId id, uint32_t hz)
{
    std::lock_guard guard(lock_);
    if (Voice* v = find(id); v && v->kind != Kind::Midi)
        v->frequency = hz == 0 ? 0 : std::clamp<uint32_t>(hz, 100, 200000);
}

uint32_t Mixer::frequency(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    if (!v)
        return 0;
    return v->frequency ? v->frequency : v->source_rate();
}

uint32_t Mixer::take_completions(VoiceId id)
{
    std::lock_guard guard(lock_);
    Voice* v = find(id);
    if (!v)
        return 0;
    return std::exchange(v->completions, 0);
}

bool Mixer::take_any_completion()
{
    std::lock_guard guard(lock_);
    return std::exchange(any_completion_, false);
}

void Mixer::take_synth(VoiceId owner)
{
    synth_owner_ = owner;
    if (const Voice* v = find(owner)) {
        synth_left_ = v->gain.left;
        synth_right_ = v->gain.right;
    }
}

void Mixer::midi_play(VoiceId id, uint32_t repeats)
{
    std::lock_guard guard(lock_);
    Voice* v = find(id);
    if (!v || v->kind != Kind::Midi)
        return;
    take_synth(id);
    v->sequencer->play(repeats, synth_.get());
}

void Mixer::midi_stop(VoiceId id)
{
    std::lock_guard guard(lock_);
    Voice* v = find(id);
    if (!v || v->kind != Kind::Midi)
        return;
    v->sequencer->stop(id == synth_owner_ ? synth_.get() : nullptr);
}

bool Mixer::midi_status(VoiceId id, int32_t* position, uint32_t* repeats_left) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    if (!v || v->kind != Kind::Midi)
        return false;
    return v->sequencer->status(position, repeats_left);
}

bool Mixer::midi_started(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    return v && v->kind == Kind::Midi && v->sequencer->started();
}

void Mixer::midi_set_start_point(VoiceId id, int32_t time)
{
    std::lock_guard guard(lock_);
    if (Voice* v = find(id); v && v->kind == Kind::Midi)
        v->sequencer->set_start_point(time);
}

void Mixer::midi_set_loop_points(VoiceId id, int32_t start, int32_t end)
{
    std::lock_guard guard(lock_);
    if (Voice* v = find(id); v && v->kind == Kind::Midi)
        v->sequencer->set_loop_points(start, end);
}

int32_t Mixer::midi_length(VoiceId id) const
{
    std::lock_guard guard(lock_);
    const Voice* v = find(id);
    return v && v->kind == Kind::Midi ? v->sequencer->length() : 0;
}

void Mixer::set_soundfont(std::string path)
{
    // What is let go ends outside the lock: a preparation's thread is waited for, a synth freed.
    std::shared_future<std::shared_ptr<Synth>> forgotten;
    std::shared_ptr<Synth> unused;
    std::lock_guard guard(lock_);
    if (path == soundfont_)
        return;
    soundfont_ = std::move(path);
    // Without a preparation the first song loads the synth with it. A synth that a song may have
    // played through keeps its soundfont; one only prepared, or still being prepared (songs
    // created meanwhile wait for it, silent), is prepared again with the new one.
    if (!preparing_.valid() || (synth_ && song_made_))
        return;
    unused = std::move(synth_);
    forgotten = std::move(preparing_);
    start_preparation();
}

void Mixer::prepare_synth()
{
    prepare_synth([](const std::string& soundfont) { return Synth::create(soundfont, kMixRate); });
}

void Mixer::prepare_synth(std::function<std::unique_ptr<Synth>(const std::string& soundfont)> load)
{
    std::lock_guard guard(lock_);
    if (synth_ || preparing_.valid())
        return;
    load_ = std::move(load);
    start_preparation();
}

void Mixer::start_preparation()
{
    try {
        preparing_ = std::async(std::launch::async, [load = load_, soundfont = soundfont_]() -> std::shared_ptr<Synth> {
            std::unique_ptr<Synth> synth = load(soundfont);
            if (!synth)
                synth = Synth::create(soundfont, kMixRate); // a silent one that says why
            // Parsing the soundfont frees megabytes of temporaries into this thread's own heap,
            // where no other thread would reuse them: handed back, the preparation costs no
            // more resident memory than loading on the caller's thread.
            malloc_trim(0);
            return synth;
        }).share();
    } catch (const std::system_error&) {
        // No thread to be had: the first MIDI voice loads the synth itself, as it would unprepared.
    }
}

void Mixer::adopt_prepared_synth()
{
    if (!synth_pending() || preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // The finished preparation is kept: letting it go here would join its thread on the device's.
    synth_ = preparing_.get();
    // The song that was started while the synth loaded begins now, set up as if it had it then.
    if (Voice* owner = find(synth_owner_); owner && owner->sequencer->sounding())
        owner->sequencer->join(*synth_);
}

void Mixer::wait_for_synth_a_song_needs()
{
    // Again after each wait: a new soundfont named meanwhile starts another preparation.
    while (true) {
        std::shared_future<std::shared_ptr<Synth>> pending;
        {
            std::lock_guard guard(lock_);
            if (!synth_pending() || preparing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                return;
            const bool a_song_started = std::any_of(voices_.begin(), voices_.end(), [](const auto& entry) {
                return entry.second->kind == Kind::Midi && entry.second->sequencer->started();
            });
            if (!a_song_started)
                return;
            pending = preparing_;
        }
        pending.wait(); // taken by the next block mixed
    }
}

bool Mixer::synth_loaded() const
{
    std::lock_guard guard(lock_);
    return synth_ != nullptr;
}

bool Mixer::synth_has_sound() const
{
    std::lock_guard guard(lock_);
    return synth_ && synth_->has_sound();
}

std::string Mixer::synth_message() const
{
    std::lock_guard guard(lock_);
    return synth_ ? synth_->message() : std::string();
}

uint64_t Mixer::frames_rendered() const
{
    std::lock_guard guard(lock_);
    return frames_rendered_;
}

void Mixer::set_listener(std::function<void(std::span<const float>)> listener)
{
    std::lock_guard guard(lock_);
    listener_ = std::move(listener);
}

float Mixer::take_lowest_limiter_gain()
{
    std::lock_guard guard(lock_);
    return limiter_.take_lowest_gain();
}

float Mixer::take_lowest_effects_gain()
{
    std::lock_guard guard(lock_);
    return effects_leveller_.take_lowest_gain();
}

void Mixer::mix_buffer(Voice& v, float* out, size_t frames)
{
    if (!v.pcm)
        return; // only play() starts a buffer, and it makes the floats first
    const PcmData& pcm = *v.pcm;
    const uint64_t length = pcm.frames();
    const uint16_t ch = pcm.channels;
    const double step = v.step();
    const float* data = pcm.samples.data();
    for (size_t i = 0; i < frames; ++i) {
        uint64_t after = v.cursor + 1;
        if (after >= length)
            after = v.loop ? 0 : length; // length: silence past the end
        const float* a = data + v.cursor * ch;
        float left = a[0];
        float right = a[ch - 1];
        if (after < length) {
            const float* b = data + after * ch;
            const float t = static_cast<float>(v.fraction);
            left += (b[0] - left) * t;
            right += (b[ch - 1] - right) * t;
        } else {
            const float t = 1.0f - static_cast<float>(v.fraction);
            left *= t;
            right *= t;
        }
        out[2 * i] += left * v.gain.left;
        out[2 * i + 1] += right * v.gain.right;
        v.fraction += step;
        const auto whole = static_cast<uint64_t>(v.fraction);
        v.fraction -= static_cast<double>(whole);
        v.cursor += whole;
        if (v.cursor >= length) {
            if (v.loop) {
                v.cursor %= length;
            } else {
                v.playing = false;
                v.cursor = 0;
                v.fraction = 0.0;
                return;
            }
        }
    }
}

void Mixer::mix_stream(Voice& v, float* out, size_t frames)
{
    const auto finish = [&] {
        v.playing = false;
        ++v.completions;
        any_completion_ = true;
        // The next play starts from the beginning, as after a rewind.
        const uint64_t keep = v.decoder->seek(0) ? 0 : v.cursor;
        v.rewind_stream();
        v.cursor = keep;
    };
    if (!v.primed) {
        v.primed = true;
        if (!v.fetch(v.current)) {
            finish(); // nothing to play at all
            return;
        }
        v.next_is_start = false;
        if (!v.fetch(v.next)) {
            v.next[0] = v.next[1] = 0.0f;
            v.ending = true;
        }
    }
    const double step = v.step();
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(v.fraction);
        out[2 * i] += (v.current[0] + (v.next[0] - v.current[0]) * t) * v.gain.left;
        out[2 * i + 1] += (v.current[1] + (v.next[1] - v.current[1]) * t) * v.gain.right;
        v.fraction += step;
        while (v.fraction >= 1.0) {
            v.fraction -= 1.0;
            if (v.ending) {
                finish(); // the last frame has faded into the silence after it
                return;
            }
            v.current[0] = v.next[0];
            v.current[1] = v.next[1];
            v.cursor = v.next_is_start ? 0 : v.cursor + 1;
            v.next_is_start = false;
            if (!v.fetch(v.next)) {
                v.next[0] = v.next[1] = 0.0f;
                v.ending = true;
            }
        }
    }
}

void Mixer::mix_midi(float* out, size_t frames)
{
    adopt_prepared_synth();
    if (synth_pending())
        return; // the songs' clocks start when their synth arrives
    Voice* owner = find(synth_owner_);
    if (owner) {
        synth_left_ = owner->gain.left;
        synth_right_ = owner->gain.right;
    }
    if (synth_) {
        synth_->set_output(synth_buffer_.data());
        if (owner && owner->sequencer->sounding())
            owner->sequencer->advance(frames, synth_.get());
        else
            synth_->render(frames); // release tails, or silence
        synth_->set_output(nullptr);
        for (size_t i = 0; i < frames; ++i) {
            out[2 * i] += synth_buffer_[2 * i] * synth_left_;
            out[2 * i + 1] += synth_buffer_[2 * i + 1] * synth_right_;
        }
    }
    for (auto& [id, voice] : voices_) {
        if (voice->kind != Kind::Midi)
            continue;
        if (voice.get() == owner && synth_ && owner->sequencer->sounding())
            continue; // already advanced while rendering
        if (voice->sequencer->started())
            voice->sequencer->advance(frames, nullptr);
    }
}

void Mixer::mix_block(float* out, size_t frames)
{
    std::fill(out, out + frames * 2, 0.0f);
    float* effects = effects_.data();
    // With no effect playing, and their leveller not still coming back from a pile-up, their path
    // costs nothing.
    bool effects_path = effects_leveller_.gain() < 1.0f;
    if (effects_path)
        std::fill(effects, effects + frames * 2, 0.0f);
    for (auto& [id, voice] : voices_) {
        if (!voice->playing)
            continue;
        float* into = out;
        if (!voice->loop) {
            if (!effects_path)
                std::fill(effects, effects + frames * 2, 0.0f);
            effects_path = true;
            into = effects;
        }
        if (voice->kind == Kind::Buffer)
            mix_buffer(*voice, into, frames);
        else if (voice->kind == Kind::Stream)
            mix_stream(*voice, into, frames);
    }
    mix_midi(out, frames);
    if (effects_path) {
        effects_leveller_.process(effects, frames);
        for (size_t i = 0; i < frames * 2; ++i)
            out[i] += effects[i];
    }
    limiter_.process(out, frames);
    // A last guard: whatever reaches the device stays within its range.
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (listener_)
        listener_(std::span<const float>(out, frames * 2));
    frames_rendered_ += frames;
}

void Mixer::render(float* out, size_t frames)
{
    while (frames > 0) {
        const size_t n = std::min(frames, kBlockFrames);
        {
            std::lock_guard guard(lock_);
            mix_block(out, n);
        }
        out += n * 2;
        frames -= n;
    }
}

void Mixer::advance(size_t frames)
{
    // Time here is the caller's: a song waiting for its synth would otherwise start later in it
    // by however long the loading took on this run.
    if (frames > 0)
        wait_for_synth_a_song_needs();
    while (frames > 0) {
        const size_t n = std::min(frames, kBlockFrames);
        std::lock_guard guard(lock_);
        mix_block(scratch_.data(), n);
        frames -= n;
    }
}

void Mixer::advance_ms(double ms)
{
    if (!(ms > 0.0))
        return;
    size_t frames = 0;
    {
        std::lock_guard guard(lock_);
        pending_frames_ += ms * (kMixRate / 1000.0);
        frames = static_cast<size_t>(pending_frames_);
        pending_frames_ -= static_cast<double>(frames);
    }
    advance(frames);
}

} // namespace plat::audio

/*
 * Measures the shared mixer's output while a scenario runs and can also stream it to a WAV file.
 * The constructor installs a listener on the mixer that folds each interleaved stereo float block
 * into figures_ and, when a file is open, appends the block as 16-bit samples. The destructor
 * removes the listener and then rewrites the header with the real frame count, so the file is
 * complete only after destruction. Both gain minima are drained at construction, and each later
 * take folds the drained minimum into figures_.
 */
#include "tests/support/mix_recording.h"

#include "platform/audio/output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

namespace scenario {
namespace {

    constexpr uint32_t kRate = 44100;
    constexpr uint16_t kChannels = 2;
    constexpr uint16_t kBytesPerSample = 2;

    void put_le(std::vector<char>& out, uint32_t value, size_t bytes)
    {
        for (size_t i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

    // The header is 44 bytes and 36 of them follow the RIFF size field, so the RIFF size is 36
    // plus the data bytes: 1000 frames give 1000 × 2 × 2 = 4000 data bytes and a RIFF size of
    // 4036.
    std::vector<char> wav_header(uint64_t frames)
    {
        // A mix longer than a WAV can say keeps the largest size it can: players read on to the end.
        const uint64_t data = std::min<uint64_t>(frames * kChannels * kBytesPerSample, 0xFFFFFFFFull - 36);
        std::vector<char> h;
        h.insert(h.end(), { 'R', 'I', 'F', 'F' });
        put_le(h, static_cast<uint32_t>(36 + data), 4);
        h.insert(h.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
        put_le(h, 16, 4);
        put_le(h, 1, 2); // integer PCM
        put_le(h, kChannels, 2);
        put_le(h, kRate, 4);
        // The byte rate is 44100 × 2 × 2 = 176400; the block align that follows is 4 bytes per
        // frame.
        put_le(h, kRate * kChannels * kBytesPerSample, 4);
        put_le(h, kChannels * kBytesPerSample, 2);
        put_le(h, 8 * kBytesPerSample, 2);
        h.insert(h.end(), { 'd', 'a', 't', 'a' });
        put_le(h, static_cast<uint32_t>(data), 4);
        return h;
    }

} // namespace

double MixFigures::rms() const
{
    // Averages over every sample of both channels: three frames of 0.5 give 1.5 / 6 = 0.25, an RMS
    // of 0.5.
    return frames == 0 ? 0.0 : std::sqrt(sum_of_squares / static_cast<double>(2 * frames));
}

MixRecording::MixRecording(std::filesystem::path wav)
{
    if (!wav.empty()) {
        wav_.open(wav, std::ios::binary | std::ios::trunc);
        if (wav_) {
            // A zero-frame header keeps the samples starting at offset 44; finish_wav writes the
            // real sizes over it.
            const std::vector<char> header = wav_header(0);
            wav_.write(header.data(), static_cast<std::streamsize>(header.size()));
        } else {
            std::fprintf(stderr, "mix recording: cannot write %s\n", wav.string().c_str());
        }
    }
    plat::audio::Mixer& mixer = plat::audio::shared_mixer();
    // Draining both minima here drops whatever the mixer saw before this recording began.
    mixer.take_lowest_limiter_gain();
    mixer.take_lowest_effects_gain();
    mixer.set_listener([this](std::span<const float> block) {
        // Blocks are interleaved stereo, so half their samples are frames.
        figures_.frames += block.size() / 2;
        for (const float s : block) {
            const float magnitude = std::fabs(s);
            figures_.peak = std::max(figures_.peak, magnitude);
            figures_.at_full_scale += magnitude >= 1.0f;
            figures_.sum_of_squares += static_cast<double>(s) * s;
        }
        if (wav_.is_open()) {
            std::vector<char> bytes;
            bytes.reserve(block.size() * kBytesPerSample);
            // Clamped to ±1 and scaled by 32767: 0.5 becomes 16384 (bytes 00 40) and -1 becomes
            // -32767 (bytes 01 80).
            for (const float s : block)
                put_le(bytes,
                    static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))),
                    kBytesPerSample);
            wav_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            wav_frames_ += block.size() / 2;
        }
    });
}

MixRecording::~MixRecording()
{
    // The listener goes first so that no block can be appended after the header is rewritten and
    // the file closed.
    plat::audio::shared_mixer().set_listener(nullptr);
    finish_wav();
}

void MixRecording::finish_wav()
{
    if (!wav_.is_open())
        return;
    const std::vector<char> header = wav_header(wav_frames_);
    wav_.seekp(0);
    wav_.write(header.data(), static_cast<std::streamsize>(header.size()));
    wav_.close();
}

float MixRecording::take_limiter_gain()
{
    const float gain = plat::audio::shared_mixer().take_lowest_limiter_gain();
    figures_.lowest_limiter_gain = std::min(figures_.lowest_limiter_gain, gain);
    return gain;
}

MixFigures MixRecording::figures()
{
    take_limiter_gain();
    // Both minima are drained here, so each figures call covers everything since the previous
    // take.
    figures_.lowest_effects_gain
        = std::min(figures_.lowest_effects_gain, plat::audio::shared_mixer().take_lowest_effects_gain());
    return figures_;
}

} // namespace scenario

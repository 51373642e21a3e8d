#pragma once
// What the game's own mix sounded like while a scenario ran: every block the shared mixer hands to
// the null sink is measured as it goes, so a long run costs no memory. It can also be written to a
// WAV file, to be listened to or measured afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace scenario {

struct MixFigures {
    uint64_t frames = 0;
    uint64_t at_full_scale = 0; // samples at +-1.0: cut flat, heard as a crackle
    float peak = 0; // highest magnitude of any sample
    double sum_of_squares = 0;
    float lowest_limiter_gain = 1.0f; // how far the mix's limiter turned it down at most
    float lowest_effects_gain = 1.0f; // how far the effects were levelled among themselves at most

    double rms() const;
};

// Listens to the shared mixer from construction to destruction.
class MixRecording {
public:
    // With a path, the mix is also written there as 16-bit stereo WAV (a problem opening it is
    // reported on stderr and only the figures are kept).
    explicit MixRecording(std::filesystem::path wav = {});
    ~MixRecording();
    MixRecording(const MixRecording&) = delete;
    MixRecording& operator=(const MixRecording&) = delete;

    // The figures so far.
    MixFigures figures();
    // The lowest gain the limiter applied since the last call (1 when it left the mix alone), also
    // counted in the figures. Taken once a game frame it tells how the whole mix, the music under
    // the effects with it, was held down from one frame to the next.
    float take_limiter_gain();

private:
    void finish_wav();

    MixFigures figures_;
    std::ofstream wav_;
    uint64_t wav_frames_ = 0;
};

} // namespace scenario

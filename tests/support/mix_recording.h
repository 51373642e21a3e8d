#pragma once
// What the game's own mix sounded like while a scenario ran: every block the shared mixer hands to
// the null sink is measured as it goes, so a long run costs no memory.
#include <cstddef>
#include <cstdint>

namespace scenario {

struct MixFigures {
    uint64_t frames = 0;
    uint64_t at_full_scale = 0; // samples at +-1.0: cut flat, heard as a crackle
    float peak = 0; // highest magnitude of any sample
    double sum_of_squares = 0;
    float lowest_limiter_gain = 1.0f; // how far the mix's limiter turned it down at most

    double rms() const;
};

// Listens to the shared mixer from construction to destruction.
class MixRecording {
public:
    MixRecording();
    ~MixRecording();
    MixRecording(const MixRecording&) = delete;
    MixRecording& operator=(const MixRecording&) = delete;

    // The figures so far.
    MixFigures figures();

private:
    MixFigures figures_;
};

} // namespace scenario

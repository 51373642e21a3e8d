#pragma once
// Builds the input of a scenario as a player gives it: a sequence of presses and waits, each
// press held three frames (a pad takes a change after two) and let go for three.
#include "tests/support/scenario.h"

#include <cstdint>

namespace scenario {

class Player {
public:
    Player(Script& script, uint64_t start)
        : script_(script)
        , frame_(start)
    {
    }
    Player& Press(uint32_t key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            script_.hold(frame_, frame_ + 2, key);
            frame_ += 6;
        }
        return *this;
    }
    Player& Wait(uint64_t frames)
    {
        frame_ += frames;
        return *this;
    }
    // The frame the next press starts on.
    uint64_t frame() const { return frame_; }

private:
    Script& script_;
    uint64_t frame_;
};

} // namespace scenario

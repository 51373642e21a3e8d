#pragma once
// Random input for a long run, biased by scene so that it gets somewhere: in menus it mostly
// moves the cursor and confirms, which carries it out of them; in the field it mostly walks and
// attacks, which carries it into fights. Keys are held for a few frames and then let go, as a
// hand would, so the pads' debounce sees pushes and not one long hold.
#include "platform/input/dik_codes.h"

#include <cstdint>
#include <random>
#include <vector>

namespace soak {

struct InputStep {
    std::vector<uint32_t> keys; // scan codes down from now on (all others up)
    bool escape = false; // the Escape key as the window sees it: the quit question
};

class RandomInput {
public:
    explicit RandomInput(uint32_t seed)
        : random_(seed)
    {
    }
    // What the player does next, given the scene that runs now.
    InputStep Next(uint32_t scene);

private:
    uint32_t Roll(uint32_t below) { return std::uniform_int_distribution<uint32_t>(0, below - 1)(random_); }
    void ChooseField();
    void ChooseMenu(uint32_t scene);

    std::mt19937 random_;
    std::vector<uint32_t> held_;
    uint32_t holdLeft_ = 0; // frames the keys stay down
    uint32_t restLeft_ = 0; // frames with nothing down before the next choice
    bool escape_ = false;
    uint32_t heading_ = plat::input::dik::DIK_RIGHT; // then left for a while, and so on
};

} // namespace soak

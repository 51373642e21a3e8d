#include "tools/soak/soak_input.h"

#include "game/framework/scene_globals.h"
#include "game/frontend/title_scene.h"

#include "platform/input/dik_codes.h"

namespace soak {

using namespace plat::input::dik;

InputStep RandomInput::Next(uint32_t scene)
{
    InputStep step;
    if (holdLeft_ > 0) {
        --holdLeft_;
        step.keys = held_;
        return step;
    }
    if (restLeft_ > 0) {
        --restLeft_;
        return step;
    }
    held_.clear();
    escape_ = false;
    if (scene == kSceneField)
        ChooseField();
    else
        ChooseMenu(scene);
    // Three frames down at least, so the pad's debounce takes it as a push.
    restLeft_ = 2 + Roll(3);
    step.keys = held_;
    step.escape = escape_;
    return step;
}

void RandomInput::ChooseField()
{
    const uint32_t roll = Roll(1000);
    // The party keeps a heading for a while, so that it crosses a field to its exits instead of
    // wandering about where it came in.
    if (Roll(150) == 0)
        heading_ = heading_ == DIK_RIGHT ? DIK_LEFT : DIK_RIGHT;
    const uint32_t direction = Roll(5) == 0 ? (heading_ == DIK_RIGHT ? DIK_LEFT : DIK_RIGHT) : heading_;
    if (roll < 300) { // walk, mostly onwards
        held_ = { direction };
        holdLeft_ = 10 + Roll(80);
    } else if (roll < 550) { // weak attacks, sometimes while walking
        held_ = { DIK_Z };
        if (Roll(2) == 0)
            held_.push_back(direction);
        holdLeft_ = 3 + Roll(4);
    } else if (roll < 680) {
        held_ = { DIK_X };
        holdLeft_ = 3 + Roll(4);
    } else if (roll < 780) {
        held_ = { DIK_C, direction };
        holdLeft_ = 3 + Roll(20);
    } else if (roll < 860) { // a skill, or the skill shortcut
        held_ = { Roll(2) == 0 ? DIK_V : DIK_LCONTROL };
        holdLeft_ = 3 + Roll(4);
    } else if (roll < 940) { // along the depth of the field
        held_ = { Roll(2) == 0 ? DIK_UP : DIK_DOWN };
        holdLeft_ = 5 + Roll(30);
    } else if (roll < 965) { // the ring menu
        held_ = { DIK_F };
        holdLeft_ = 3;
    } else if (roll < 995) { // talk, confirm
        held_ = { Roll(2) == 0 ? DIK_RETURN : DIK_SPACE };
        holdLeft_ = 3;
    } else {
        escape_ = true;
    }
}

void RandomInput::ChooseMenu(uint32_t scene)
{
    const uint32_t roll = Roll(1000);
    static constexpr uint32_t kArrows[] = { DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT };
    // The opening and the ending only wait for a confirm.
    const uint32_t confirmShare = scene == kSceneOpening || scene == kSceneEnding ? 900 : 420;
    // The title's last entry ends the program at once; the soak is to keep playing, so on that entry
    // it only ever moves the cursor back up (any button would choose it).
    if (scene == kSceneTitle && Title.cursor == kTitleQuit) {
        held_ = { DIK_UP };
        holdLeft_ = 3;
    } else if (roll < confirmShare) {
        const uint32_t pick = Roll(4);
        held_ = { pick == 0 ? DIK_RETURN : pick == 1 ? DIK_SPACE : DIK_Z };
        holdLeft_ = 3;
    } else if (roll < 900) {
        held_ = { kArrows[Roll(4)] };
        holdLeft_ = 3 + (Roll(4) == 0 ? Roll(20) : 0);
    } else if (roll < 960) { // cancel, a step back
        held_ = { DIK_X };
        holdLeft_ = 3;
    } else if (roll < 995) {
        held_ = { Roll(2) == 0 ? DIK_C : DIK_V };
        holdLeft_ = 3;
    } else if (scene != kSceneTitle) { // Escape at the title asks to leave the program
        escape_ = true;
    }
}

} // namespace soak

/*
 * Keeps the game's pads in one GameInput that is created on first use. Init assigns controller
 * buttons in the engine, AddPad appends pads whose indices are their positions, and Update steps
 * every pad once per call. SetUpGameInput runs Init, adds eight pads and then binds the keyboard
 * blocks of pads 0-3. The binding has to come after AddPad, because BindKeys skips any pad that
 * GetPad cannot find.
 */
#include "game/framework/game_input.h"

#include "engine/core/zoro_input.h"

void GameInput::Init(int32_t records, bool keyboardAsJoystick, uint32_t repeatDelay, uint32_t repeatInterval)
{
    // Only controllers 0-3 get button assignments; controllers 4-7 deliver directions alone.
    for (uint32_t controller = 0; controller < 4; ++controller)
        for (uint32_t b = 0; b <= 12; ++b)
            ZoroInput_SetJoystickButton(controller, b + 4, b);
    ZoroInput_SetJoystickParameter(
        records < 0 ? 0 : static_cast<uint32_t>(records), keyboardAsJoystick, repeatDelay, repeatInterval);
    state_ = 2;
    initialized_ = true;
}

int32_t GameInput::AddPad(uint32_t controller, uint32_t ringSize, uint32_t historySize)
{
    pads_.push_back(std::make_unique<Pad>(controller, ringSize, historySize));
    return static_cast<int32_t>(pads_.size() - 1);
}

Pad* GameInput::GetPad(uint32_t i) { return i < pads_.size() ? pads_[i].get() : nullptr; }

void GameInput::Update()
{
    for (auto& pad : pads_)
        pad->Update();
}

GameInput* GetGameInput()
{
    // A function-local static is created on the first call, and C++ makes that creation
    // thread-safe.
    static std::unique_ptr<GameInput> instance = std::make_unique<GameInput>();
    return instance.get();
}

namespace {

struct KeyBinding {
    uint32_t bit;
    uint32_t key;
};

// Four players on one keyboard. Pad 1's "5" is button 8, not button 6.
const KeyBinding kPad0Keys[] = { { kPadUp, DIK_UP }, { kPadDown, DIK_DOWN }, { kPadLeft, DIK_LEFT },
    { kPadRight, DIK_RIGHT }, { PadButton(1), DIK_Z }, { PadButton(2), DIK_X }, { PadButton(3), DIK_C },
    { PadButton(4), DIK_V }, { PadButton(5), DIK_LCONTROL }, { PadButton(6), DIK_F } };
const KeyBinding kPad1Keys[] = { { kPadUp, DIK_Y }, { kPadDown, DIK_H }, { kPadLeft, DIK_G }, { kPadRight, DIK_J },
    { PadButton(1), DIK_W }, { PadButton(2), DIK_E }, { PadButton(3), DIK_R }, { PadButton(4), DIK_T },
    { PadButton(5), DIK_Q }, { PadButton(8), DIK_5 } };
const KeyBinding kPad2Keys[]
    = { { kPadUp, DIK_AT }, { kPadDown, DIK_COLON }, { kPadLeft, DIK_SEMICOLON }, { kPadRight, DIK_RBRACKET } };
const KeyBinding kPad3Keys[]
    = { { kPadUp, DIK_L }, { kPadDown, DIK_PERIOD }, { kPadLeft, DIK_COMMA }, { kPadRight, DIK_SLASH } };

template <size_t N> void BindKeys(uint32_t pad, const KeyBinding (&keys)[N])
{
    Pad* p = GetGameInput()->GetPad(pad);
    if (p == nullptr)
        return;
    for (const auto& k : keys)
        p->SetKeyMapping(k.bit, k.key, kMapKeyboard, -1);
}

} // namespace

void SetUpGameInput()
{
    GameInput* input = GetGameInput();
    input->Init(8, true, 30, 3);
    // Pad i reads controller i, so pad index and controller number match.
    for (uint32_t i = 0; i < 8; ++i) {
        const int32_t index = input->AddPad(i, 3, 2);
        Pad* pad = input->GetPad(static_cast<uint32_t>(index));
        pad->SetDefaultJoypadMapping();
        pad->SetDebounceWindow(2);
    }
    BindKeys(0, kPad0Keys);
    BindKeys(1, kPad1Keys);
    BindKeys(2, kPad2Keys);
    BindKeys(3, kPad3Keys);
}

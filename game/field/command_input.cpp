#include "game/field/command_input.h"

#include <algorithm>

#include "game/field/game_object.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"

namespace {

constexpr int32_t kResting = 5;
constexpr uint32_t kJumpButton = 3;

const Pad* PlayerPad(const GameObject* p)
{
    if (p == nullptr || p->pad < 0)
        return nullptr;
    return GetGameInput()->GetPad(static_cast<uint32_t>(p->pad));
}

int32_t R(const GameObject* p, int32_t value, int32_t skip, int32_t max)
{
    return CountHistoryRun(p, value, skip, max);
}

// In time order: neutral, dir for 1-10 frames, neutral for 1-10 frames, dir now.
bool IsDoubleTap(const GameObject* p, int32_t dir)
{
    const int32_t a = R(p, dir, 0, 1);
    if (a < 1)
        return false;
    const int32_t b = R(p, kDirNeutral, a, 10);
    if (b < 1)
        return false;
    const int32_t c = R(p, dir, a + b, 10);
    if (c < 1)
        return false;
    return R(p, kDirNeutral, a + b + c, 1) > 0;
}

bool IsTwoStepCommand(const GameObject* p, int32_t first, int32_t now)
{
    int32_t d = R(p, now, 0, 10);
    if (d < 1)
        return false;
    for (int32_t g = 0; g < 10; ++g) {
        const int32_t u = R(p, first, g + d, 10);
        if (u > 0) {
            d += u;
            if (R(p, kDirNeutral, g + d, 1) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

bool PlayerDirHeld(const GameObject* p, uint32_t dirBits)
{
    const Pad* pad = PlayerPad(p);
    return pad != nullptr && pad->Check(kPadHeld, dirBits);
}

uint32_t PlayerPadMask(const GameObject* p)
{
    const Pad* pad = PlayerPad(p);
    return pad != nullptr ? pad->GetMask() : 0;
}

bool PlayerButtonPushed(const GameObject* p, uint32_t button) { return p != nullptr && IsButtonPushed(button, p->pad); }
bool PlayerButtonHeld(const GameObject* p, uint32_t button) { return p != nullptr && IsButtonHeld(button, p->pad); }

void RecordCommandFrame(GameObject* p)
{
    if (p == nullptr)
        return;
    p->cmdIndex += 1;
    if (p->cmdIndex >= kCommandHistory || p->cmdIndex < 0)
        p->cmdIndex = 0;
    p->cmdHistory[static_cast<size_t>(p->cmdIndex)] = static_cast<int32_t>(PlayerPadMask(p) & 0xF);
}

int32_t CountHistoryRun(const GameObject* p, int32_t value, int32_t skip, int32_t max)
{
    if (p == nullptr)
        return 0;
    // A record reused from the pool may carry any index; it counts from the ring's start.
    const int32_t newest = p->cmdIndex >= 0 && p->cmdIndex < kCommandHistory ? p->cmdIndex : 0;
    int32_t pos = newest - skip;
    int32_t count = 0;
    for (;;) {
        int32_t index = pos;
        if (pos < 0) {
            index = pos + kCommandHistory;
            if (index < 0)
                return count;
        }
        if (index >= kCommandHistory)
            return count;
        if (count >= max)
            return count;
        if (p->cmdHistory[static_cast<size_t>(index)] != value)
            return count;
        pos -= 1;
        count += 1;
    }
}

bool IsUpDownCommand(const GameObject* p) { return IsTwoStepCommand(p, kDirUp, kDirDown); }
bool IsDownUpCommand(const GameObject* p) { return IsTwoStepCommand(p, kDirDown, kDirUp); }
bool IsDoubleTapDown(const GameObject* p) { return IsDoubleTap(p, kDirDown); }
bool IsDoubleTapUp(const GameObject* p) { return IsDoubleTap(p, kDirUp); }

bool IsDoubleTapForward(const GameObject* p)
{
    // Runs here may add up past the 40 frames kept; read beyond them, the ring would hand back the
    // newest entries as the oldest and a plain walk would dash by itself. The whole command must
    // lie within the frames kept.
    const auto run = [p](int32_t value, int32_t skip, int32_t max) {
        return skip >= kCommandHistory ? 0 : R(p, value, skip, std::min(max, kCommandHistory - skip));
    };
    int32_t v = 0;
    const int32_t r1 = run(kDirRight, 0, 20);
    if (r1 > 0) {
        v = r1;
        const int32_t n = run(kDirNeutral, v, 20);
        if (n > 0) {
            v += n;
            const int32_t r2 = run(kDirRight, v, 20);
            if (r2 > 0) {
                v += r2;
                if (run(kDirNeutral, v, 5) > 0)
                    return true;
            }
        }
    }
    // The left side mirrors the right with run lengths: taps held longer than one frame (and the
    // pads accept no shorter change) dash to the left as they do to the right.
    const int32_t l1 = run(kDirLeft, v, 20);
    if (l1 < 1)
        return false;
    const int32_t n = run(kDirNeutral, v + l1, 20);
    if (n < 1)
        return false;
    const int32_t l2 = run(kDirLeft, v + l1 + n, 20);
    if (l2 < 1)
        return false;
    return run(kDirNeutral, v + l1 + n + l2, 5) > 0;
}

void CheckRestCommand(GameObject* p)
{
    if (p == nullptr)
        return;
    const bool jump = PlayerButtonPushed(p, kJumpButton);
    if (jump && p->moveState == kResting)
        p->moveState = 0;
    if (jump && IsUpDownCommand(p))
        p->moveState = kResting;
}

int32_t TryStartSkill(GameObject* p)
{
    if (p == nullptr)
        return kNoCommand;
    if (PlayerButtonPushed(p, 1) || PlayerButtonPushed(p, 2) || PlayerButtonPushed(p, 3) || PlayerButtonHeld(p, 1)
        || PlayerButtonHeld(p, 2))
        return kPlainAttack;
    return kNoCommand;
}

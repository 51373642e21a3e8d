#include "game/field/records/command_input.h"

#include <algorithm>
#include <array>

#include "game/field/records/game_object.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "game/framework/pad.h"

namespace {

constexpr int32_t kResting = 5;
constexpr int32_t kInAir = 3;
constexpr uint32_t kJumpButton = 3;
constexpr uint32_t kSkillButton = 4;
constexpr uint32_t kShortcutButton = 5;
constexpr int32_t kDirUpRight = kDirUp | kDirRight;
constexpr int32_t kDirUpLeft = kDirUp | kDirLeft;
constexpr int32_t kDirDownRight = kDirDown | kDirRight;
constexpr int32_t kDirDownLeft = kDirDown | kDirLeft;

constexpr int32_t kSordman = 0;
constexpr int32_t kThief = 2;
constexpr int32_t kNovice = 6;
constexpr int32_t kGuardFrames = 885;

struct SkillSlots {
    int32_t mask;
    std::array<int32_t, kSkillSlots> cost;
};
// By job: sordman, acolyte, thief, archer, merchant, magician, novice.
constexpr std::array<SkillSlots, 7> kSkillSlotTable = { {
    { 7, { 8, 15, 10, 0 } },
    { 15, { 10, 18, 12, 9 } },
    { 3, { 8, 15, 0, 0 } },
    { 7, { 10, 15, 18, 0 } },
    { 3, { 4, 25, 0, 0 } },
    { 15, { 5, 12, 15, 5 } },
    { 3, { 1, 20, 0, 0 } },
} };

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

// The run lengths of a three-step command, newest step first, with the limit of each.
struct ThreeStep {
    int32_t last, lastMax, middle, middleMax, first, firstMax;
};
struct TwoStep {
    int32_t last, lastMax, first, firstMax;
};

// The shape shared by the quarter circle and the arc: the right-hand three-step form (turns the
// player right), the left-hand one (turns left), then the two-step forms without the diagonal.
// Each pass g lets the command end up to g frames before the push. The left two-step form leaves
// its run length in v, which shifts the next pass's right-hand form.
bool IsThreeStepForward(
    GameObject* p, const ThreeStep& right, const ThreeStep& left, const TwoStep& rightShort, const TwoStep& leftShort)
{
    int32_t v = 0;
    for (int32_t g = 0; g <= 7; ++g) {
        const int32_t r = R(p, right.last, g + v, right.lastMax);
        const int32_t rm = r > 0 ? R(p, right.middle, g + v + r, right.middleMax) : 0;
        const int32_t rf = rm > 0 ? R(p, right.first, g + v + r + rm, right.firstMax) : 0;
        if (rf > 0 && R(p, kDirNeutral, g + v + r + rm + rf, 1) > 0) {
            p->facing = 0;
            return true;
        }
        const int32_t l = R(p, left.last, g, left.lastMax);
        const int32_t lm = l > 0 ? R(p, left.middle, g + l, left.middleMax) : 0;
        const int32_t lf = lm > 0 ? R(p, left.first, g + l + lm, left.firstMax) : 0;
        if (lf > 0 && R(p, kDirNeutral, g + l + lm + lf, 1) > 0) {
            p->facing = 1;
            return true;
        }
        const int32_t rs = R(p, rightShort.last, g, rightShort.lastMax);
        if (rs > 0 && R(p, rightShort.first, g + rs, rightShort.firstMax) > 0)
            return true;
        v = 0;
        const int32_t ls = R(p, leftShort.last, g, leftShort.lastMax);
        if (ls > 0) {
            v = ls;
            if (R(p, leftShort.first, g + ls, leftShort.firstMax) > 0)
                return true;
        }
    }
    return false;
}

const SkillSlots* SlotsOf(int32_t job)
{
    if (job < 0 || job >= static_cast<int32_t>(kSkillSlotTable.size()))
        return nullptr;
    return &kSkillSlotTable[static_cast<size_t>(job)];
}

bool HasSlot(int32_t job, int32_t slot) { return (SkillSlotMask(job) & (1 << (slot - 1))) != 0; }

// Pays for the slot and starts its action; a guard comes with the sordman's third skill and the
// thief's second.
int32_t StartSkillSlot(GameObject* p, int32_t slot)
{
    if (!p->stats.SpendSP(SkillSlotCost(p->type, slot)))
        return kSkillShortOfSp;
    p->action = 13 + slot;
    if ((p->type == kThief && slot == 2) || (p->type == kSordman && slot == 3))
        p->guardTimer = kGuardFrames;
    return kSkillStarted;
}

} // namespace

int32_t SkillSlotMask(int32_t job)
{
    const SkillSlots* slots = SlotsOf(job);
    return slots != nullptr ? slots->mask : 0;
}

int32_t SkillSlotCost(int32_t job, int32_t slot)
{
    const SkillSlots* slots = SlotsOf(job);
    if (slots == nullptr || slot < 1 || slot > kSkillSlots || !HasSlot(job, slot))
        return 0;
    return slots->cost[static_cast<size_t>(slot - 1)];
}

bool PlayerDirHeld(const GameObject* p, uint32_t dirBits)
{
    const Pad* pad = PlayerPad(p);
    return pad != nullptr && pad->Check(kPadHeld, dirBits);
}

bool PlayerDirPushed(const GameObject* p, uint32_t dirBits)
{
    const Pad* pad = PlayerPad(p);
    return pad != nullptr && pad->Check(kPadPushed, dirBits);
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

bool IsQuarterCircleForward(GameObject* p)
{
    if (p == nullptr)
        return false;
    return IsThreeStepForward(p, { kDirRight, 12, kDirDownRight, 12, kDirDown, 12 },
        { kDirLeft, 12, kDirDownLeft, 12, kDirDown, 12 }, { kDirRight, 12, kDirDown, 12 },
        { kDirLeft, 12, kDirDown, 12 });
}

bool IsArcUpForward(GameObject* p)
{
    if (p == nullptr)
        return false;
    // The right-hand form takes a forward run of at most 2 frames where the left takes 12; both
    // sides are kept as they have always played.
    return IsThreeStepForward(p, { kDirRight, 2, kDirUpRight, 30, kDirUp, 60 },
        { kDirLeft, 12, kDirUpLeft, 30, kDirUp, 60 }, { kDirRight, 12, kDirUp, 12 }, { kDirLeft, 12, kDirUp, 12 });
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
    const bool shortcut = PlayerButtonHeld(p, kShortcutButton);
    const bool weak = PlayerButtonPushed(p, 1);
    // Only the first slot whose command matches counts; when it cannot be paid the search ends.
    const std::array<bool (*)(GameObject*, bool, bool), kSkillSlots> asks = {
        [](GameObject* o, bool w, bool s) { return w && (IsQuarterCircleForward(o) || s); },
        [](GameObject* o, bool w, bool s) { return (w && IsArcUpForward(o)) || (PlayerButtonPushed(o, 2) && s); },
        [](GameObject* o, bool w, bool s) {
            return (w && IsDownUpCommand(o)) || (PlayerButtonPushed(o, kJumpButton) && s);
        },
        [](GameObject* o, bool w, bool s) {
            return (w && IsUpDownCommand(o)) || (PlayerButtonPushed(o, kSkillButton) && s);
        },
    };
    for (int32_t slot = 1; slot <= kSkillSlots; ++slot) {
        if (HasSlot(p->type, slot) && asks[static_cast<size_t>(slot - 1)](p, weak, shortcut))
            return StartSkillSlot(p, slot);
    }
    if (weak || PlayerButtonPushed(p, 2) || PlayerButtonPushed(p, kJumpButton) || PlayerButtonHeld(p, 1)
        || PlayerButtonHeld(p, 2))
        return kPlainAttack;
    // The skill button starts the skill chosen in the ring menu, on the ground with the menu shut.
    if (PlayerButtonPushed(p, kSkillButton) && p->moveState != kInAir && p->ringMenu.category == 0) {
        const int32_t s = p->ringMenu.selectedSkillNumber;
        if (s >= 0 && s < kSkillSlots && HasSlot(p->type, s + 1)) {
            if (p->type == kNovice)
                return kNoCommand;
            return StartSkillSlot(p, s + 1) == kSkillStarted ? kSkillStarted : kNoCommand;
        }
    }
    return kNoCommand;
}

/*
 * Runs the end-of-stage result screen through global state. CreateResultScreen loads the animation
 * set and zeroes the tallies. UpdateResultScreen is called each frame: it computes the rank and
 * hands out the reward on its first frame, then steps from animating to waiting and on to the
 * reward on button pushes until finished. DrawResultScreen prints the clear time, chain, combo,
 * rank and reward. ForgetResultScreen drops the textures and resets all of it.
 */
#include "game/field/interface/result_screen.h"

#include <algorithm>
#include <memory>

#include "game/field/records/item_database.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/game_input.h"
#include "game/framework/text_writer.h"

AnimObjectSet* ResultAnim = nullptr;
int32_t ResultStep = kResultStart;
int32_t ResultTimer = 0;
int32_t ResultRank = 0;
const ItemRecord* ResultReward = nullptr;
int32_t RewardCount = 0;
int32_t BestChain = 0;
int32_t ComboScore = 0;

namespace {

constexpr RewardItem kPotion { 82, ItemKindConsumable };
constexpr RewardItem kLesser { 85, ItemKindConsumable };
constexpr std::array<RewardItem, 5> kUsual = { kPotion, kPotion, kPotion, kPotion, kPotion };
// These rows differ only at rank 0 (D), which gets item 85 instead of 82.
constexpr std::array<RewardItem, 5> kLesserOnD = { kLesser, kPotion, kPotion, kPotion, kPotion };

constexpr std::array<const char*, 5> kRankNames = { "D", "C", "B", "A", "S" };
// The animating step lasts this many frames before waiting for a push.
constexpr int32_t kAnimatingFrames = 101;
constexpr uint32_t kButton1 = 0x10;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kTextSize = 22;

bool Button1Pushed()
{
    const Pad* pad = GetGameInput()->GetPad(0);
    return pad != nullptr && pad->Check(kPadPushed, kButton1);
}

// The row is chosen by CurrentStage and the column by ResultRank. An out-of-table stage or an item
// FindItem does not know gives no reward. Each occupied party slot gets RewardCount copies.
void GiveReward()
{
    const auto stage = static_cast<size_t>(CurrentStage);
    ResultReward = nullptr;
    if (CurrentStage >= 0 && stage < RewardTable.size()) {
        const RewardItem& item = RewardTable[stage][static_cast<size_t>(ResultRank)];
        ResultReward = FindItem(item.id, item.kind);
    }
    if (ResultReward == nullptr)
        return;
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        if (PartyObjects[slot] == nullptr)
            continue;
        for (int32_t n = 0; n < RewardCount; ++n)
            PartyStatus[slot].AddItem(ResultReward->kind, static_cast<uint32_t>(ResultReward->id));
    }
}

} // namespace

// Row 0 holds only empty entries; rows 1-8 are the stages.
const std::array<std::array<RewardItem, 5>, 9> RewardTable
    = { { { RewardItem { 0, 0 }, RewardItem { 0, 0 }, RewardItem { 0, 0 }, RewardItem { 0, 0 }, RewardItem { 0, 0 } },
        kUsual, kLesserOnD, kUsual, kUsual, kLesserOnD, kUsual, kLesserOnD, kLesserOnD } };

void CreateResultScreen()
{
    // Made anew at every field set-up; the set of the previous field goes first.
    DeleteResultScreen();
    // The set is held as a raw pointer; DeleteResultScreen frees it.
    ResultAnim = std::make_unique<AnimObjectSet>().release();
    if (AnimObject* top = ResultAnim->LoadFile("Resource/BMP/Result/Result.dat", nullptr))
        top->Init(true);
    BestChain = 0;
    ComboScore = 0;
    RewardCount = 0;
    ResultTimer = 0;
    ResultStep = kResultStart;
}

void DeleteResultScreen()
{
    // Takes ownership so the set is deleted at scope end; with a null pointer there is nothing to
    // delete.
    std::unique_ptr<AnimObjectSet> owned(ResultAnim);
    ResultAnim = nullptr;
}

void ForgetResultScreen()
{
    if (ResultAnim != nullptr) {
        // Textures are dropped before the set is deleted.
        for (const auto& top : ResultAnim->Tops())
            top->ForgetTextures();
    }
    DeleteResultScreen();
    ResultStep = kResultStart;
    ResultTimer = 0;
    ResultRank = 0;
    ResultReward = nullptr;
    RewardCount = BestChain = ComboScore = 0;
}

AnimObject* GetResultObject(AnimObjectSet* set, size_t index)
{
    if (set == nullptr || index >= set->Tops().size())
        return nullptr;
    return set->Tops()[index].get();
}

int32_t ComputeRank()
{
    // Signed: a clear inside two minutes is a negative overtime and earns the full time score.
    const int64_t seconds = static_cast<int64_t>(ClearTime) / 60 - 120;
    const int64_t steps = seconds / 30;
    const auto timeScore = static_cast<int32_t>(std::clamp<int64_t>((5 - steps) * 10, 0, 50));

    int32_t combo = ComboScore;
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        if (PartyObjects[slot] == nullptr)
            continue;
        const PlayerSpriteSet& set = PartySpriteSets[slot];
        BestChain = std::max(BestChain, set.maxChain);
        combo = std::max(combo, set.maxCombo);
    }
    // A combo of 150 gives 30 points; 250 or more is capped at 40.
    ComboScore = std::min(combo / 5, 40);
    BestChain = std::min(BestChain, 10);
    const int32_t total = timeScore + BestChain + ComboScore;
    // Stage 3 gives 7 copies of the reward.
    RewardCount = CurrentStage * 2 + 1;
    // The maximum is 50 + 10 + 40 = 100, so S needs every part full. For example, 30 + 10 + 30 =
    // 70 is rank B (2).
    if (total >= 100)
        return 4;
    if (total > 90)
        return 3;
    if (total > 60)
        return 2;
    if (total > 30)
        return 1;
    return 0;
}

bool UpdateResultScreen()
{
    if (ResultStep == kResultFinished)
        return false;
    bool changed = false;
    switch (ResultStep) {
    case kResultStart:
        // The first update starts the fade, rank and reward; the next update moves on to
        // animating.
        if (ResultTimer == 0) {
            if (AnimObject* top = GetResultObject(ResultAnim, 0))
                top->Play("FadeIn", true, false);
            ResultRank = ComputeRank();
            GiveReward();
        } else {
            ResultStep = kResultAnimating;
            changed = true;
        }
        break;
    case kResultAnimating:
        if (ResultTimer >= kAnimatingFrames) {
            ResultStep = kResultWaiting;
            changed = true;
        }
        break;
    case kResultWaiting:
    case kResultRewardShown:
        if (Button1Pushed()) {
            // Each push moves to the next step number.
            ResultStep += 1;
            changed = true;
        }
        break;
    default:
        break;
    }
    if (ResultAnim != nullptr)
        ResultAnim->Update(1.0f);
    // A step change restarts the timer so the next step counts from 0.
    ResultTimer = changed ? 0 : ResultTimer + 1;
    return true;
}

void DrawResultScreen()
{
    // Nothing is drawn until the first update has set the rank.
    if (ResultStep == kResultStart)
        return;
    if (ResultAnim != nullptr)
        ResultAnim->Draw();
    const PlayerSpriteSet& first = PartySpriteSets[0];
    TextWriter::Print(120, 120, kWhite, kTextSize, 0, "［Result］");
    // Frames are split into minutes (/ 3600) and seconds (/ 60 % 60).
    TextWriter::Print(190, 170, kWhite, kTextSize, 0, "ClearTime   %02d:%02d", static_cast<int>(ClearTime / 3600),
        static_cast<int>(ClearTime / 60 % 60));
    TextWriter::Print(190, 220, kWhite, kTextSize, 0, "MaxChain  　 %5d", first.maxChain);
    TextWriter::Print(190, 270, kWhite, kTextSize, 0, "MaxCombo  %5d", first.maxCombo);
    TextWriter::Print(190, 320, kWhite, kTextSize, 0, "Rank            %s",
        kRankNames[static_cast<size_t>(std::clamp(ResultRank, 0, 4))]);
    if (ResultStep == kResultRewardShown && ResultReward != nullptr)
        TextWriter::Print(190, 370, kWhite, kTextSize, 0, "GetItem       %s ×%d ", ResultReward->name, RewardCount);
}

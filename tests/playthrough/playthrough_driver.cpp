#include "tests/playthrough/playthrough_driver.h"

#include "game/field/actors/field_map.h"
#include "game/field/actors/player_control.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/combat/pickups.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/message_script.h"
#include "game/field/interface/result_screen.h"
#include "game/field/interface/ring_menu.h"
#include "game/field/interface/shop.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/stage/field_exit_table.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/name_grid.h"
#include "game/frontend/new_char_scene.h"
#include "game/frontend/opening_scene.h"
#include "game/frontend/stage_select.h"
#include "game/frontend/title_scene.h"

#include "platform/input/dik_codes.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace playthrough {

using namespace plat::input::dik;

namespace {

    // Keys at and above this stand for controller buttons and directions: controller in bits 8..15,
    // button 0..31 or a direction code in bits 0..7.
    constexpr uint32_t kControllerKeys = 0x10000;
    constexpr uint32_t kRightCode = 0x80;
    constexpr uint32_t kLeftCode = 0x81;
    constexpr uint32_t kUpCode = 0x82;
    constexpr uint32_t kDownCode = 0x83;

} // namespace

// ---- The driver -----------------------------------------------------------------------------------

Driver& Driver::Then(std::string name, Step step)
{
    steps_.push_back({ std::move(name), std::move(step) });
    return *this;
}

void Driver::Attach(scenario::Script& script, uint64_t first)
{
    script.every_frame([this, first](const scenario::FrameView& view) {
        if (view.number >= first)
            Frame(view);
    });
}

std::optional<scenario::Image> Driver::Picture() const
{
    return view_ != nullptr ? view_->back_buffer() : std::nullopt;
}

void Driver::Frame(const scenario::FrameView& view)
{
    const uint64_t number = view.number;
    frame_ = number;
    view_ = &view;
    if (number >= busyUntil_ && current_ < steps_.size()) {
        Entry& entry = steps_[current_];
        const bool done = entry.step(*this);
        stepFrames_ += 1;
        if (done) {
            finished_.emplace_back(entry.name, number);
            current_ += 1;
            stepFrames_ = 0;
            counters_.clear();
        }
    }
    // Steps beside may start more of their kind: the list keeps each in place while it runs.
    for (auto track = beside_.begin(); track != beside_.end();) {
        if (number < track->busyUntil) {
            ++track;
            continue;
        }
        busy_ = &track->busyUntil;
        const bool done = track->step(*this);
        busy_ = &busyUntil_;
        track = done ? beside_.erase(track) : std::next(track);
    }
    view_ = nullptr;
    // The keys as the next frame reads them.
    const uint64_t next = number + 1;
    std::set<uint32_t> down = held_;
    for (const Window& w : windows_) {
        if (w.first <= next && next <= w.last)
            down.insert(w.key);
    }
    std::erase_if(windows_, [next](const Window& w) { return w.last < next; });
    std::map<int, plat::input::JoystickRaw> controllers;
    for (uint32_t key : touched_) {
        const bool isDown = down.count(key) != 0;
        if (key < kControllerKeys) {
            plat::input::set_key(key, isDown);
            continue;
        }
        const int controller = int((key - kControllerKeys) >> 8);
        const uint32_t code = (key - kControllerKeys) & 0xFF;
        plat::input::JoystickRaw& raw = controllers[controller];
        if (!isDown)
            continue;
        if (code == kRightCode)
            raw.axes[0] = 32767;
        else if (code == kLeftCode)
            raw.axes[0] = -32768;
        else if (code == kDownCode)
            raw.axes[1] = 32767;
        else if (code == kUpCode)
            raw.axes[1] = -32768;
        else if (code < raw.buttons.size())
            raw.buttons[code] = plat::input::kKeyDown;
    }
    for (const auto& [controller, raw] : controllers)
        plat::input::set_scripted_joystick_state(controller, raw);
}

uint32_t Driver::ControllerButton(int controller, int button)
{
    return kControllerKeys + uint32_t(controller) * 0x100 + uint32_t(button);
}
uint32_t Driver::ControllerRight(int controller) { return kControllerKeys + uint32_t(controller) * 0x100 + kRightCode; }
uint32_t Driver::ControllerLeft(int controller) { return kControllerKeys + uint32_t(controller) * 0x100 + kLeftCode; }
uint32_t Driver::ControllerUp(int controller) { return kControllerKeys + uint32_t(controller) * 0x100 + kUpCode; }
uint32_t Driver::ControllerDown(int controller) { return kControllerKeys + uint32_t(controller) * 0x100 + kDownCode; }

void Driver::Schedule(uint32_t key, int from, int to)
{
    const uint64_t next = frame_ + 1;
    windows_.push_back({ key, next + uint64_t(from), next + uint64_t(to) });
    touched_.insert(key);
    *busy_ = std::max(*busy_, next + uint64_t(to) + 1);
}

void Driver::Push(uint32_t key, int spacing) { PushTogether({ key }, spacing); }

void Driver::PushTogether(std::initializer_list<uint32_t> keys, int spacing)
{
    for (uint32_t key : keys)
        Schedule(key, 0, 2);
    *busy_ = std::max(*busy_, frame_ + uint64_t(spacing));
}

void Driver::Wait(int frames) { *busy_ = std::max(*busy_, frame_ + uint64_t(frames)); }

void Driver::Beside(Step step) { beside_.push_back({ std::move(step), 0 }); }

void Driver::Hold(uint32_t key, bool down)
{
    touched_.insert(key);
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
}

void Driver::ReleaseAll() { held_.clear(); }

std::string Driver::Stalled() const { return current_ < steps_.size() ? steps_[current_].name : std::string(); }

std::string Driver::Progress() const
{
    std::string text;
    for (const auto& [name, frame] : finished_)
        text += std::to_string(frame) + " " + name + "\n";
    return text + "stopped at: " + Stalled();
}

uint64_t Driver::FinishedAt(const std::string& name) const
{
    for (const auto& [step, frame] : finished_) {
        if (step == name)
            return frame;
    }
    return 0;
}

Driver::Step Shot(std::map<std::string, scenario::Image>& shots, std::string name)
{
    return [&shots, name](Driver& d) {
        if (std::optional<scenario::Image> picture = d.Picture())
            shots[name] = std::move(*picture);
        else
            ADD_FAILURE() << "no picture for " << name;
        return true;
    };
}

// ---- Front end ------------------------------------------------------------------------------------

Driver::Step WaitScene(uint32_t scene)
{
    // The field keeps no initialised flag of its own: its player objects tell.
    return [scene](Driver&) {
        return CurrentScene == scene && (scene == kSceneField ? Me() != nullptr : SceneInitialized != 0);
    };
}

Driver::Step Until(std::function<bool()> condition)
{
    return [condition](Driver& d) {
        if (condition())
            return true;
        if (CurrentScene == kSceneField && ConvActive != 0)
            d.Push(DIK_RETURN);
        return false;
    };
}

Driver::Step WaitFrames(int frames)
{
    return [frames](Driver& d) { return d.StepFrames() >= frames; };
}

Driver::Step SkipToTitleMenu()
{
    return [](Driver& d) {
        if (CurrentScene == kSceneTitle && SceneInitialized != 0 && ScenePhase == kTitleMenu)
            return true;
        // The logo, the cut-ins and the title's flight each give way to a button.
        d.Push(DIK_Z, 10);
        return false;
    };
}

Driver::Step ChooseTitleEntry(int32_t entry)
{
    return [entry](Driver& d) {
        if (CurrentScene != kSceneTitle || ScenePhase != kTitleMenu)
            return CurrentScene == kSceneTitle && ScenePhase >= kTitleChosen;
        if (Title.cursor == entry)
            d.Push(DIK_RETURN);
        else
            d.Push((Title.cursor - entry + kTitleEntries) % kTitleEntries <= 2 ? DIK_UP : DIK_DOWN);
        return false;
    };
}

Driver::Step ChooseNewCharEntry(int32_t entry)
{
    return [entry](Driver& d) {
        if (CurrentScene != kSceneNewChar || PlayerState[0] != kNewCharMenu)
            return false;
        if (NewChar.menuCursor != entry) {
            d.Push(NewChar.menuCursor < entry ? DIK_DOWN : DIK_UP);
            return false;
        }
        d.Push(DIK_RETURN);
        return true;
    };
}

Driver::Step TypeName(std::vector<std::string> characters)
{
    return [characters, typed = size_t(0)](Driver& d) mutable {
        if (PlayerState[0] != kNewCharName)
            return typed > 0 && PlayerState[0] == kNewCharMenu;
        if (typed == characters.size()) {
            d.Push(DIK_V); // the name is done
            return false;
        }
        // Where the character is: its page, then its row and column.
        const std::string& wanted = characters[typed];
        int32_t page = -1, row = 0, column = 0;
        for (int32_t p = 0; p < kNameGridPages && page < 0; ++p) {
            for (int32_t r = 0; r < kNameGridReachableRows && page < 0; ++r) {
                for (int32_t c = 0; c < kNameGridColumns; ++c) {
                    if (wanted == NameGridCell(p, r, c)) {
                        page = p;
                        row = r;
                        column = c;
                        break;
                    }
                }
            }
        }
        if (page < 0) {
            ADD_FAILURE() << "no cell holds character " << typed;
            typed = characters.size();
            return false;
        }
        // Row 0 has a character in every column: the cursor goes along it, then down the column.
        if (NewChar.page != page)
            d.Push(DIK_C);
        else if (NewChar.column != column && NewChar.row != 0)
            d.Push(DIK_UP);
        else if (NewChar.column != column)
            d.Push(NewChar.column < column ? DIK_RIGHT : DIK_LEFT);
        else if (NewChar.row != row)
            d.Push(DIK_DOWN);
        else {
            d.Push(DIK_Z);
            typed += 1;
        }
        return false;
    };
}

Driver::Step SpendPoints(int32_t row, int times)
{
    return [row, times, raised = 0](Driver& d) mutable {
        if (PlayerState[0] != kNewCharPoints)
            return raised > 0 && PlayerState[0] == kNewCharMenu;
        int32_t& cursor = NewChar.pointsCursor;
        const int32_t target = raised < times ? row : kNewCharPointsDone;
        if (cursor != target) {
            d.Push(cursor < target ? DIK_DOWN : DIK_UP);
        } else if (raised < times) {
            d.Push(DIK_RIGHT);
            raised += 1;
        } else {
            d.Push(DIK_RETURN);
        }
        return false;
    };
}

Driver::Step SaveNewCharacter()
{
    return [](Driver& d) {
        switch (PlayerState[0]) {
        case kNewCharMenu:
            d.Push(NewChar.menuCursor == kNewCharMenuEntries - 1 ? DIK_RETURN : DIK_DOWN);
            return false;
        case kNewCharConfirm:
        case kNewCharSlot:
        case kNewCharOverwrite:
            // The prompts take their button once they have shown for a while.
            d.Push(DIK_RETURN, 20);
            return false;
        default:
            return PlayerState[0] == kNewCharSaved;
        }
    };
}

Driver::Step JoinAndGoOn()
{
    return [](Driver& d) {
        if (CurrentScene != kSceneLogin)
            return CurrentScene == kSceneStageSelect;
        if (SceneInitialized != 0 && PlayerState[0] != kPlayerLeaving)
            d.Push(DIK_Z, 10);
        return false;
    };
}

Driver::Step JoinAll(std::vector<PadKeys> pads)
{
    return [pads](Driver& d) {
        if (CurrentScene != kSceneLogin)
            return CurrentScene == kSceneStageSelect;
        if (SceneInitialized == 0 || PlayerState[0] == kPlayerLeaving)
            return false;
        for (size_t p = 0; p < pads.size() && p < size_t(kPartySlots); ++p) {
            switch (PlayerState[p]) {
            case kPlayerNotJoined:
                d.Push(pads[p].ok, 8);
                return false;
            case kPlayerChoosing:
                d.Push(PartySaveIndex[p] != int32_t(p) ? pads[p].right : pads[p].ok, 8);
                return false;
            default:
                break;
            }
        }
        d.Push(pads[0].ok, 10); // everyone has confirmed: player 0 goes on
        return false;
    };
}

Driver::Step PageBoardTalk()
{
    return [](Driver& d) {
        if (CurrentScene != kSceneStageSelect)
            return d.StepFrames() > 0; // the talk led on to another scene
        if (ScenePhase == kStageSelectPrologue || ScenePhase == kStageSelectExplanation
            || ScenePhase == kStageSelectAllClear) {
            d.Push(DIK_Z);
            return false;
        }
        return d.StepFrames() > 0;
    };
}

Driver::Step BoardTo(int32_t stage)
{
    return [stage](Driver& d) {
        if (CurrentScene != kSceneStageSelect || ScenePhase != kStageSelectMap)
            return CurrentScene == kSceneStageSelect && ScenePhase > kStageSelectMap;
        if (CurrentStage == stage) {
            d.Push(DIK_Z, 10);
            return false;
        }
        // One neighbour at a time: the first direction whose stage is nearer on the board's
        // graph (a breadth-first search from each neighbour).
        auto distance = [](int32_t from, int32_t to) {
            std::vector<int32_t> seen(kBoardStages, -1);
            std::vector<int32_t> queue { from };
            seen[size_t(from)] = 0;
            for (size_t i = 0; i < queue.size(); ++i) {
                for (int32_t dir = 0; dir < 4; ++dir) {
                    const int32_t next = StageNeighbour(queue[i], dir);
                    if (next >= 0 && seen[size_t(next)] < 0) {
                        seen[size_t(next)] = seen[size_t(queue[i])] + 1;
                        queue.push_back(next);
                    }
                }
            }
            return seen[size_t(to)] < 0 ? 100 : seen[size_t(to)];
        };
        const uint32_t keys[] = { DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT };
        int32_t best = -1, bestDistance = distance(CurrentStage, stage);
        for (int32_t dir = 0; dir < 4; ++dir) {
            const int32_t next = StageNeighbour(CurrentStage, dir);
            if (next >= 0 && distance(next, stage) < bestDistance) {
                best = dir;
                bestDistance = distance(next, stage);
            }
        }
        if (best < 0) {
            ADD_FAILURE() << "no way on the board from stage " << CurrentStage << " to " << stage;
            return true;
        }
        d.Push(keys[best], 12);
        return false;
    };
}

// ---- Field ------------------------------------------------------------------------------------------

GameObject* Me() { return PartyObjects[0]; }

MemberKeys KeyboardMember(size_t slot, int block)
{
    if (block == 0)
        return { slot, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT, DIK_Z, DIK_C };
    return { slot, DIK_Y, DIK_H, DIK_G, DIK_J, DIK_W, DIK_R };
}

MemberKeys ControllerMember(size_t slot, int controller)
{
    // Buttons 0 and 2 are the pads' weak attack and jump.
    return { slot, Driver::ControllerUp(controller), Driver::ControllerDown(controller),
        Driver::ControllerLeft(controller), Driver::ControllerRight(controller),
        Driver::ControllerButton(controller, 0), Driver::ControllerButton(controller, 2) };
}

namespace {

    bool IsEnemy(const GameObject* o)
    {
        return o != nullptr && o->active != 0 && o->type >= kFirstFieldEnemy && o->type <= kLastFieldEnemy
            && o->stats.hp > 0;
    }

    // Hovering over a blade swung on the ground: reached by a jump.
    bool Flying(const GameObject& o) { return o.height < -40; }

    GameObject* FindType(int32_t type)
    {
        for (GameObject* o : EnemyObjects) {
            if (o != nullptr && o->active != 0 && o->type == type)
                return o;
        }
        return nullptr;
    }

    const MemberKeys kFirstBlock = KeyboardMember(0, 0);

    // Holds the arrows that take the member towards (x, depth); true once he stands within the
    // tolerances. The arrows are let go on arrival.
    bool WalkTowards(Driver& d, const GameObject& me, const MemberKeys& keys, int32_t x, int32_t depth,
        int32_t xTolerance, int32_t depthTolerance)
    {
        const int32_t dx = x - me.x;
        const int32_t dz = depth - me.depth;
        const bool right = dx > xTolerance;
        const bool left = dx < -xTolerance;
        const bool down = dz > depthTolerance;
        const bool up = dz < -depthTolerance;
        d.Hold(keys.right, right);
        d.Hold(keys.left, left);
        d.Hold(keys.down, down);
        d.Hold(keys.up, up);
        return !right && !left && !down && !up;
    }

    // Player 0 on the first keyboard block.
    bool WalkTowards(
        Driver& d, const GameObject& me, int32_t x, int32_t depth, int32_t xTolerance, int32_t depthTolerance)
    {
        return WalkTowards(d, me, kFirstBlock, x, depth, xTolerance, depthTolerance);
    }

    void LetGoOfArrows(Driver& d, const MemberKeys& keys = kFirstBlock)
    {
        for (uint32_t key : { keys.right, keys.left, keys.down, keys.up })
            d.Hold(key, false);
    }

    // How far from player 0 the others go after an enemy or a drop. The view follows the middle
    // of the party and holds everyone in it, so a member who went farther would hold player 0
    // back, and be held back by him.
    constexpr int32_t kKeepUp = 400;
    // Tokens and potions: any member who touches one takes it.
    constexpr int32_t kFirstCommonPickup = 80;
    constexpr int32_t kLastCommonPickup = 85;

    bool NearLead(const GameObject& o, const GameObject* lead)
    {
        return lead == nullptr || std::abs(int64_t(o.x) - lead->x) < kKeepUp;
    }

    // The living field enemy nearest the member, depth counting double; with a lead, only one
    // near him.
    const GameObject* NearestEnemy(const GameObject& me, const GameObject* lead = nullptr)
    {
        const GameObject* target = nullptr;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (const GameObject* o : EnemyObjects) {
            if (!IsEnemy(o) || !NearLead(*o, lead))
                continue;
            const int64_t far = std::abs(int64_t(o->x) - me.x) + 2 * std::abs(int64_t(o->depth) - me.depth);
            if (far < best) {
                best = far;
                target = o;
            }
        }
        return target;
    }

    // Closes in to 40 pixels of the target on the side the member stands, or on the other where
    // that side lies past the field's ends (the left one asks whether to leave), and turns to
    // face it: true once he stands there, facing it, free to act.
    bool InReach(Driver& d, const GameObject& me, const GameObject& target, const MemberKeys& keys)
    {
        const int32_t width = MapWidthTiles * kTileSize;
        int32_t side = me.x < target.x ? -1 : 1;
        if (target.x + side * 40 < 110 || target.x + side * 40 > width - 60)
            side = -side;
        if (!WalkTowards(d, me, keys, target.x + side * 40, target.depth, 14, 6))
            return false;
        if (me.action != kActionNone)
            return false;
        const int32_t facing = side < 0 ? 0 : 1; // 0 faces right
        if (me.facing != facing) {
            d.Push(facing == 0 ? keys.right : keys.left, 4);
            return false;
        }
        return true;
    }

    // A weak attack at the target in reach; one hovering above the ground is met with a jump
    // and the attack near its top.
    void Strike(Driver& d, const GameObject& target, const MemberKeys& keys)
    {
        if (Flying(target)) {
            d.Schedule(keys.jump, 0, 2);
            d.Schedule(keys.attack, 8, 10);
            d.Wait(40);
            return;
        }
        d.Push(keys.attack, 5);
    }

    // The spawn request of a field enemy nearest the member along the field; null when none waits.
    const SpawnRequest* NearestWaiting(const GameObject& me)
    {
        const SpawnRequest* nearest = nullptr;
        for (const SpawnRequest& r : SpawnQueue) {
            if (r.used != 0 && r.type >= kFirstFieldEnemy && r.type <= kLastFieldEnemy
                && (nearest == nullptr || std::abs(r.x - me.x) < std::abs(nearest->x - me.x)))
                nearest = &r;
        }
        return nearest;
    }

    const MessagePage* PageShown()
    {
        const bool onPage = ConvActive != 0 && ConvPageIndex >= 0 && size_t(ConvPageIndex) < MessagePages.size();
        return onPage ? MessagePages[size_t(ConvPageIndex)].get() : nullptr;
    }

    bool Standing(const GameObject& me)
    {
        return me.moveState != kMoveInAir && me.vx == 0 && me.vdepth == 0 && me.action == kActionNone;
    }

} // namespace

Driver::Step PickUpDrops(int frames)
{
    return [frames](Driver& d) {
        GameObject* me = Me();
        if (me == nullptr || CurrentScene != kSceneField || FieldSubState != kFieldPlay || ConvActive != 0)
            return false;
        const GameObject* nearest = nullptr;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (const GameObject* p : PickupObjects) {
            if (p == nullptr || p->active == 0)
                continue;
            const int64_t far = std::abs(int64_t(p->x) - me->x) + std::abs(int64_t(p->depth) - me->depth);
            if (far < best) {
                best = far;
                nearest = p;
            }
        }
        if (nearest == nullptr || d.StepFrames() >= frames) {
            LetGoOfArrows(d);
            return true;
        }
        // Onto it; the pick-up's own box and the body's make touching generous.
        WalkTowards(d, *me, nearest->x, nearest->depth, 6, 4);
        return false;
    };
}

Driver::Step CollectForQuest(int frames)
{
    // The healing potion the shops sell and enemies drop.
    constexpr uint32_t kHealingPotion = 82;
    struct State {
        Driver::Step fight;
        Driver::Step pickUp;
        std::vector<Driver::Step> drink; // ring menu steps under way, in order
        size_t drinkStep = 0;
        int kills = 0;
        int32_t heading = 1; // +1 on through the right ends, -1 back through the left ones
        int32_t field = -1;
    };
    auto s = std::make_shared<State>();
    return [frames, s](Driver& d) {
        if (CurrentScene != kSceneField || CurrentStage < 0 || CurrentStage >= kStageCount)
            return false;
        const QuestRow& row = QuestTable[size_t(CurrentStage)];
        if (row.kind != kQuestCollect || QuestState[size_t(CurrentStage)] >= kQuestAchieved) {
            LetGoOfArrows(d);
            return true;
        }
        if (d.StepFrames() == frames) {
            // Stuck: say where, and end the run rather than let it idle to its frame limit.
            ADD_FAILURE() << "step \"" << d.Stalled() << "\" has " << QuestCounter << " of " << row.count
                          << " quest items after " << frames << " frames (frame " << d.FrameNumber() << ", field "
                          << CurrentQuest << "/" << CurrentField << ", kills " << s->kills << ")";
            LetGoOfArrows(d);
            QuitGame();
            return false;
        }
        if (d.StepFrames() > frames)
            return false;
        // A potion drink under way goes to its end before anything else.
        if (s->drinkStep < s->drink.size()) {
            if (s->drink[s->drinkStep](d))
                s->drinkStep += 1;
            return false;
        }
        if (!s->fight)
            s->fight = Fight(1, false);
        GameObject* me = Me();
        if (me == nullptr || ConvActive != 0 || FieldSubState != kFieldPlay) {
            // Pages talks and answers a leave question with no; a kill counted meanwhile ends
            // that fight, and the next one pages on.
            if (s->fight(d)) {
                s->kills += 1;
                s->fight = Fight(1, false);
            }
            return false;
        }
        if (CurrentField != s->field) {
            // Whatever lay in the last field went with it.
            s->field = CurrentField;
            s->pickUp = nullptr;
        }
        // Low on life with a potion at hand: drink one from the items ring before fighting on.
        if (me->stats.hp > 0 && me->stats.hp * 5 < me->stats.maxHp * 2
            && PartyStatus[0].CountItem(ItemKindConsumable, kHealingPotion) > 0) {
            LetGoOfArrows(d);
            s->drink = { OpenRing(3), RingOk(), CloseRing() };
            s->drinkStep = 0;
            return false;
        }
        const auto lying = [](bool questItems) {
            for (const GameObject* p : PickupObjects) {
                if (p != nullptr && p->active != 0
                    && (!questItems || p->type == QuestTable[size_t(CurrentStage)].target))
                    return true;
            }
            return false;
        };
        const bool enemies = std::any_of(EnemyObjects.begin(), EnemyObjects.end(), IsEnemy);
        // The quest's items first, then the enemies, then whatever else lies about: a field
        // left behind takes its pick-ups with it.
        if (lying(true) || (!enemies && lying(false))) {
            if (!s->pickUp)
                s->pickUp = PickUpDrops(std::numeric_limits<int>::max());
            if (s->pickUp(d))
                s->pickUp = nullptr;
            return false;
        }
        s->pickUp = nullptr;
        if (enemies) {
            if (s->fight(d)) {
                // Now and then a skill instead of a plain attack.
                s->kills += 1;
                s->fight = Fight(1, s->kills % 6 == 5);
            }
            return false;
        }
        // Enemies still wait further on: they come out as the view nears them.
        if (const SpawnRequest* waiting = NearestWaiting(*me)) {
            WalkTowards(d, *me, waiting->x, me->depth, 0, 1000);
            return false;
        }
        // The field is empty: on to the next of the first fields, where enemies wait again, and
        // back the other way from the last of them or from a way's end.
        const auto next = [](int32_t kind) {
            for (int32_t n = 0; n < kExitCount; ++n) {
                const FieldExit& exit = GetFieldExit(CurrentStage, CurrentQuest, CurrentField, n);
                if (exit.kind == kind && exit.destQuest == CurrentQuest && exit.destField >= 0
                    && exit.destField < kQuestFirstFields)
                    return exit.destField;
            }
            return -1;
        };
        if (next(s->heading > 0 ? kExitRight : kExitLeft) < 0)
            s->heading = -s->heading;
        const int32_t width = MapWidthTiles * kTileSize;
        WalkTowards(d, *me, s->heading > 0 ? width + 200 : -200, me->depth, 0, 1000);
        return false;
    };
}

namespace {

    // One member beside player 0; see FightAlongside.
    Driver::Step Alongside(MemberKeys keys)
    {
        return [keys](Driver& d) {
            if (CurrentScene != kSceneField) {
                LetGoOfArrows(d, keys);
                return true;
            }
            const GameObject* me = keys.slot < PartyObjects.size() ? PartyObjects[keys.slot] : nullptr;
            const GameObject* lead = Me();
            if (me == nullptr || lead == nullptr || me->stats.hp <= 0 || ConvActive != 0
                || FieldSubState != kFieldPlay) {
                LetGoOfArrows(d, keys);
                return false;
            }
            const int32_t width = MapWidthTiles * kTileSize;
            if (lead->exitTarget >= 0) {
                // Player 0 waits in an exit for everyone: past the same end, or to the same
                // spot of a passage at the back or the front.
                const bool sideways = lead->x >= width || lead->x <= 0;
                const int32_t x = lead->x >= width ? width + 200 : lead->x <= 0 ? -200 : lead->x;
                WalkTowards(d, *me, keys, x, lead->depth, sideways ? 0 : 8, sideways ? 1000 : 0);
                return false;
            }
            if (const GameObject* target = NearestEnemy(*me, lead)) {
                if (InReach(d, *me, *target, keys))
                    Strike(d, *target, keys);
                return false;
            }
            // The quest's items first, then potions and coins: anyone takes those, while
            // equipment for another job would keep a member standing on it.
            const GameObject* item = nullptr;
            int64_t best = std::numeric_limits<int64_t>::max();
            for (const GameObject* p : PickupObjects) {
                if (p == nullptr || p->active == 0 || CurrentStage < 0 || CurrentStage >= kStageCount)
                    continue;
                const bool wanted = p->type == QuestTable[size_t(CurrentStage)].target;
                const bool anyones = (p->type >= kFirstCommonPickup && p->type <= kLastCommonPickup)
                    || (p->type >= kFirstMoneyPickup && p->type < kFirstMoneyPickup + kMoneyKinds);
                if ((!wanted && !anyones) || !NearLead(*p, lead))
                    continue;
                const int64_t far
                    = std::abs(int64_t(p->x) - me->x) + std::abs(int64_t(p->depth) - me->depth) + (wanted ? 0 : 100000);
                if (far < best) {
                    best = far;
                    item = p;
                }
            }
            if (item != nullptr)
                WalkTowards(d, *me, keys, item->x, item->depth, 6, 4);
            else
                WalkTowards(d, *me, keys, lead->x, lead->depth, 60, 30);
            return false;
        };
    }

} // namespace

Driver::Step FightAlongside(std::vector<MemberKeys> members)
{
    return [members](Driver& d) {
        for (const MemberKeys& keys : members)
            d.Beside(Alongside(keys));
        return true;
    };
}

Driver::Step WaitFieldPlay()
{
    return [](Driver&) { return CurrentScene == kSceneField && FieldSubState == kFieldPlay && Me() != nullptr; };
}

Driver::Step PageTalk()
{
    return [](Driver& d) {
        if (ConvActive == 0)
            return d.StepFrames() > 0;
        d.Push(DIK_RETURN);
        return false;
    };
}

Driver::Step TalkTo(int32_t type)
{
    return [type](Driver& d) {
        if (ConvActive != 0) {
            LetGoOfArrows(d);
            return true;
        }
        GameObject* me = Me();
        const GameObject* npc = FindType(type);
        if (me == nullptr || FieldSubState != kFieldPlay)
            return false;
        if (npc == nullptr) {
            // Out of view he waits to come out: towards his spot. In a field without him, a
            // fight that went on into the next fields: back through their left ends.
            const auto waiting = std::find_if(SpawnQueue.begin(), SpawnQueue.end(),
                [type](const SpawnRequest& r) { return r.used != 0 && r.type == type; });
            if (waiting != SpawnQueue.end())
                WalkTowards(d, *me, waiting->x, me->depth, 0, 1000);
            else if (CurrentField != 0 && CurrentQuest == 0)
                WalkTowards(d, *me, -200, me->depth, 0, 1000);
            return false;
        }
        // In front of him: 40 pixels short of him on the side the player stands, at his depth.
        const int32_t side = me->x < npc->x ? -1 : 1;
        if (!WalkTowards(d, *me, npc->x + side * 40, npc->depth, 12, 6))
            return false;
        if (!Standing(*me))
            return false;
        const int32_t facing = side < 0 ? 0 : 1; // 0 faces right
        if (me->facing != facing) {
            d.Push(facing == 0 ? DIK_RIGHT : DIK_LEFT, 8);
            return false;
        }
        d.Push(DIK_Z, 8);
        return false;
    };
}

Driver::Step Fight(int kills, bool skill)
{
    struct State {
        int32_t exp = -1;
        int32_t level = -1;
        int kills = 0;
        bool skillDone = false;
    };
    return [kills, skill, s = State {}](Driver& d) mutable {
        GameObject* me = Me();
        if (me == nullptr || CurrentScene != kSceneField)
            return false;
        if (s.exp < 0) {
            s.exp = me->stats.exp;
            s.level = me->stats.level;
            s.skillDone = !skill;
        }
        if (me->stats.exp != s.exp || me->stats.level != s.level) {
            s.kills += 1;
            s.exp = me->stats.exp;
            s.level = me->stats.level;
        }
        if (s.kills >= kills && s.skillDone) {
            LetGoOfArrows(d);
            return true;
        }
        if (ConvActive != 0 || FieldSubState != kFieldPlay) {
            LetGoOfArrows(d);
            if (ConvActive != 0) {
                // A chase that reached the field's left end asks whether to leave: no.
                const MessagePage* page = PageShown();
                if (page != nullptr && page->choices >= 2 && ConvChoice != page->choices - 1)
                    d.Push(DIK_DOWN);
                else
                    d.Push(DIK_RETURN);
            }
            return false;
        }
        const GameObject* target = NearestEnemy(*me);
        if (target == nullptr) {
            // None in sight: on to the right, where the field goes on.
            d.Hold(DIK_LEFT, false);
            d.Hold(DIK_UP, false);
            d.Hold(DIK_DOWN, false);
            d.Hold(DIK_RIGHT, true);
            return false;
        }
        if (!InReach(d, *me, *target, kFirstBlock))
            return false;
        if (!s.skillDone && me->stats.sp >= 8) {
            // The shortcut button held with the weak attack: the first skill. (Its arrow command
            // starts with down, which right after a step down reads as a hop.)
            d.Schedule(DIK_LCONTROL, 0, 6);
            d.Schedule(DIK_Z, 3, 5);
            s.skillDone = true;
            return false;
        }
        Strike(d, *target, kFirstBlock);
        return false;
    };
}

Driver::Step SkillByShortcut(size_t slot, uint32_t shortcut, uint32_t attack, int32_t action)
{
    return [slot, shortcut, attack, action](Driver& d) {
        const GameObject* p = slot < PartyObjects.size() ? PartyObjects[slot] : nullptr;
        if (p == nullptr || FieldSubState != kFieldPlay)
            return false;
        if (p->action == action)
            return true;
        if (p->action == kActionNone && p->moveState != kMoveInAir) {
            d.Schedule(shortcut, 0, 6);
            d.Schedule(attack, 3, 5);
            d.Wait(20);
        }
        return false;
    };
}

Driver::Step Choose(int32_t entry)
{
    return [entry](Driver& d) {
        if (ConvActive == 0)
            return false;
        const MessagePage* page = PageShown();
        if (page == nullptr || page->choices < 2) {
            d.Push(DIK_RETURN);
            return false;
        }
        if (ConvChoice != entry) {
            d.Push(ConvChoice < entry ? DIK_DOWN : DIK_UP);
            return false;
        }
        d.Push(DIK_RETURN);
        return true;
    };
}

Driver::Step OpenRing(int32_t entry)
{
    return [entry](Driver& d) {
        GameObject* me = Me();
        if (me == nullptr || FieldSubState != kFieldPlay)
            return false;
        RingMenuState& ring = me->ringMenu;
        if (ring.category == kRingClosed) {
            if (Standing(*me))
                d.Push(DIK_F, 10);
            return false;
        }
        if (ring.category != kRingTop)
            return ring.category == entry + 2;
        int32_t& cursor = RingCursors[0][kTopCursor];
        if (cursor != entry)
            d.Push(DIK_LEFT, 8); // each push goes on to the next entry
        else
            d.Push(DIK_RETURN, 8);
        return false;
    };
}

Driver::Step RingOk()
{
    return [](Driver& d) {
        d.Push(DIK_RETURN, 8);
        return true;
    };
}

Driver::Step CloseRing()
{
    return [](Driver& d) {
        GameObject* me = Me();
        if (me == nullptr)
            return false;
        if (me->ringMenu.category == kRingClosed)
            return d.StepFrames() > 0;
        d.Push(DIK_X, 8);
        return false;
    };
}

Driver::Step ShopMenu(int32_t entry)
{
    return [entry](Driver& d) {
        if (FieldSubState != kFieldShop)
            return false;
        ShopPlayerState& state = ShopState[0];
        if (state.mode != kShopMenu)
            return state.mode == entry;
        if (state.menuCursor != entry)
            d.Push(DIK_RIGHT, 8);
        else
            d.Push(DIK_RETURN, 8);
        return false;
    };
}

Driver::Step ShopTrade(int32_t item)
{
    return [item, asked = false](Driver& d) mutable {
        if (FieldSubState != kFieldShop)
            return false;
        ShopPlayerState& state = ShopState[0];
        if (state.confirming != 0) {
            d.Push(DIK_RETURN, 8);
            asked = true;
            return false;
        }
        if (asked)
            return true;
        const bool buying = state.mode == kShopBuy;
        const int32_t x = buying ? state.buyX : state.sellX;
        const int32_t y = buying ? state.buyY : state.sellY;
        const ShopGoods& goods = ShopGrid[size_t(ShopKind)];
        if (goods[size_t(y)][size_t(x)] != item)
            d.Push(DIK_RIGHT, 8);
        else
            d.Push(DIK_RETURN, 8);
        return false;
    };
}

Driver::Step ShopBack()
{
    return [](Driver& d) {
        d.Push(DIK_X, 8);
        return true;
    };
}

Driver::Step FinishResultScreen()
{
    return [](Driver& d) {
        if (CurrentScene != kSceneField)
            return true;
        if (FieldSubState != kFieldResult) {
            // Game clear plays before the result screen; talks still open are paged.
            if (ConvActive != 0)
                d.Push(DIK_RETURN);
            return false;
        }
        if (ResultStep == kResultWaiting || ResultStep == kResultRewardShown)
            d.Push(DIK_Z, 10);
        return false;
    };
}

std::vector<int64_t> Sequence(const std::vector<int64_t>& values)
{
    std::vector<int64_t> order;
    for (int64_t v : values) {
        if (order.empty() || order.back() != v)
            order.push_back(v);
    }
    return order;
}

FiledCharacter StartingCharacter(int32_t job, const char* name, const StatBlock& stats)
{
    FiledCharacter filed;
    filed.character.stats = stats;
    filed.character.type = job;
    filed.character.active = 1;
    std::snprintf(filed.character.name.data(), filed.character.name.size(), "%s", name);
    CharStatus& status = filed.status;
    status.InitSkillList(job);
    for (int32_t kind = 0; kind < 3; ++kind)
        status.AddItem(kind, uint32_t(GetStartingEquipment(job, kind)));
    status.weapon = GetStartingEquipment(job, 0);
    status.armour = GetStartingEquipment(job, 1);
    status.accessory = GetStartingEquipment(job, 2);
    return filed;
}

void SaveStartingCharacter(int32_t slot, int32_t job, const char* name, const StatBlock& stats)
{
    FiledCharacter filed = StartingCharacter(job, name, stats);
    filed.character.stats.quest[0] = kQuestExplained;
    filed.character.stats.quest[1] = kQuestOpen;
    SaveCharacter(&filed.character, slot, &filed.status);
}

} // namespace playthrough

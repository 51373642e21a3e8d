#pragma once
// A scripted player for whole-game runs: a list of named steps that look at the game after every
// frame and push keys the way a player would (each push down three frames and up three, which the
// pads' debounce takes as one). A step runs each frame, once the keys it asked for have been
// played, until it says it is done; the next step starts on the following frame.
//
// Steps react to what the game shows rather than to fixed frame numbers, so a run stays on its
// path when an animation or a walk takes a few frames more or less; with the harness's fixed seed
// every run is still the same, frame for frame.
#include "tests/support/scenario.h"

#include "game/field/records/char_status.h"
#include "game/field/records/game_object.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace playthrough {

class Driver {
public:
    using Step = std::function<bool(Driver&)>;

    // Appends a step; its name marks it in Finished() and in failure messages.
    Driver& Then(std::string name, Step step);
    // Hands the driver to the run: it acts after every frame drawn from `first` on.
    void Attach(scenario::Script& script, uint64_t first = 1);

    // Called after every frame: plays the keys asked for, then runs the current step.
    void Frame(const scenario::FrameView& view);

    // For steps: the frame just drawn (empty without a device).
    std::optional<scenario::Image> Picture() const;

    // For steps. A push of one key (or several together); `spacing` frames pass before the
    // step runs again.
    void Push(uint32_t key, int spacing = 6);
    void PushTogether(std::initializer_list<uint32_t> keys, int spacing = 6);
    // Keys down from `from` to `to` frames after the next one, for commands made of several keys.
    void Schedule(uint32_t key, int from, int to);
    // A controller's button (0 = the first) or direction, as a key the driver can push or hold:
    // the driver sets the scripted controller's state from them.
    static uint32_t ControllerButton(int controller, int button);
    static uint32_t ControllerRight(int controller);
    static uint32_t ControllerLeft(int controller);
    static uint32_t ControllerUp(int controller);
    static uint32_t ControllerDown(int controller);
    // The step runs again only after this many frames.
    void Wait(int frames);
    // A key held from the next frame until let go.
    void Hold(uint32_t key, bool down);
    void ReleaseAll();
    // Starts a step that runs on every frame beside the listed ones until it says it is done,
    // with waits of its own: what it pushes or waits for holds up neither the listed steps nor
    // other steps beside. It has no StepFrames() or Counter() of its own.
    void Beside(Step step);
    // Frames the current step has run.
    int StepFrames() const { return stepFrames_; }
    uint64_t FrameNumber() const { return frame_; }
    // A value a step keeps between its frames; cleared when the step changes.
    int32_t& Counter(size_t index) { return counters_[index]; }

    // Whether every step has finished.
    bool Done() const { return current_ >= steps_.size(); }
    // The step still running ("" when all have finished): where a failed run stopped.
    std::string Stalled() const;
    // The frame after which the named step finished; 0 when it never did.
    uint64_t FinishedAt(const std::string& name) const;
    const std::vector<std::pair<std::string, uint64_t>>& Finished() const { return finished_; }
    // The steps finished, one a line with the frame it finished after, then "stopped at: " and the
    // step still running: what a failed run tells.
    std::string Progress() const;

private:
    struct Entry {
        std::string name;
        Step step;
    };
    struct Window {
        uint32_t key;
        uint64_t first, last;
    };
    struct Track {
        Step step;
        uint64_t busyUntil = 0;
    };
    std::vector<Entry> steps_;
    std::list<Track> beside_;
    size_t current_ = 0;
    int stepFrames_ = 0;
    uint64_t frame_ = 0;
    const scenario::FrameView* view_ = nullptr;
    uint64_t busyUntil_ = 0; // the step waits until this frame has been read
    uint64_t* busy_ = &busyUntil_; // the wait of the step running now, listed or beside
    std::vector<Window> windows_;
    std::set<uint32_t> held_;
    std::set<uint32_t> touched_; // every key the driver ever set
    std::map<size_t, int32_t> counters_;
    std::vector<std::pair<std::string, uint64_t>> finished_;
};

// ---- Steps of the front end ---------------------------------------------------------------------

// Keeps the frame just drawn under the name.
Driver::Step Shot(std::map<std::string, scenario::Image>& shots, std::string name);
// Waits for the scene to have run its first frame.
Driver::Step WaitScene(uint32_t scene);
// Waits until the condition holds, paging any field conversation meanwhile.
Driver::Step Until(std::function<bool()> condition);
// Waits a number of frames.
Driver::Step WaitFrames(int frames);
// Pushes OK on the opening and the title until the title's menu shows.
Driver::Step SkipToTitleMenu();
// The title's cursor on the entry (0 load, 1 new character, 2 keys, 3 quit), then OK.
Driver::Step ChooseTitleEntry(int32_t entry);
// In the new-character scene's menu: the cursor to the entry (0 name, 1 job, 2 points, 3 finish).
Driver::Step ChooseNewCharEntry(int32_t entry);
// On the name grid: types each character (Shift-JIS) by moving the cursor to it, then ends the
// name with the done button.
Driver::Step TypeName(std::vector<std::string> characters);
// On the points page: raises the stat of the row (0 Str ..) `times` times, then leaves the page.
Driver::Step SpendPoints(int32_t row, int times);
// Finish, the prompt, the first free slot, yes: the character is saved and the title returns.
Driver::Step SaveNewCharacter();
// The file select: player 0 joins with the save character under his cursor, confirms, goes on.
Driver::Step JoinAndGoOn();
// The file select with up to four players: each pad in turn joins with OK (a keyboard block's
// key or a controller's first button), moves to save character `slot` = its pad number and
// confirms; then player 0 goes on. `ok` and `right` name each pad's keys (controller keys from
// Driver::ControllerButton / ControllerRight).
struct PadKeys {
    uint32_t ok;
    uint32_t right;
};
Driver::Step JoinAll(std::vector<PadKeys> pads);
// Pages a conversation of the stage select (the prologue, a stage's explanation) to its end.
Driver::Step PageBoardTalk();
// Moves the party on the quest board to the stage (by its neighbours) and pushes OK.
Driver::Step BoardTo(int32_t stage);

// ---- Steps of the field ---------------------------------------------------------------------------

// Waits until the field plays (set-up done) with player 0's object.
Driver::Step WaitFieldPlay();
// Pages any conversation running now with OK (choices take the cursor's entry).
Driver::Step PageTalk();
// Walks player 0 to the NPC of the type, faces it and talks: done when the talk has begun.
Driver::Step TalkTo(int32_t type);
// Fights the nearest field enemies with weak attacks until `kills` have fallen (counted by the
// experience the player gains); the first time an enemy stands in reach with SP to pay, the
// job's first skill command is played instead of a plain attack.
Driver::Step Fight(int kills, bool skill);
// Walks player 0 over every pick-up lying in the field until none is left (or `frames` have
// passed).
Driver::Step PickUpDrops(int frames);
// The fields a player who keeps near the start of a stage plays: the first and the one after.
inline constexpr int32_t kQuestFirstFields = 2;
// Plays a collect quest running on the stage to its count as a player who keeps near the start
// does: fights the nearest enemies (a skill now and then), walks over the quest's items first
// and then the other drops, drinks a healing potion from the items ring when low on life, and
// when a field is empty goes on through its right exit to the next of the stage's first fields,
// and from the last of them back through the left exits, where enemies wait again. Done when
// the quest is achieved; after `frames` frames it fails the test, naming itself, the count so
// far, the frame and the field, and ends the run. Members started by FightAlongside hunt beside
// player 0 and follow him from field to field.
Driver::Step CollectForQuest(int frames);
// The keys a party member plays with: a keyboard block's (0 or 1) or a controller's.
struct MemberKeys {
    size_t slot = 0;
    uint32_t up = 0, down = 0, left = 0, right = 0;
    uint32_t attack = 0; // the weak attack
    uint32_t jump = 0;
};
MemberKeys KeyboardMember(size_t slot, int block);
MemberKeys ControllerMember(size_t slot, int controller);
// The members play beside player 0 from now until the party leaves the field scene: each fights
// the enemy nearest him, picks up the quest's items and then potions and coins, all of them only
// near player 0 (the view holds the party together), and otherwise keeps up with him; when
// player 0 stands in an exit (the party leaves a field only when every member does) they all
// walk into it after him. Dead members need nothing: they ride along with a
// living one. Done at once; the members run beside the steps that follow.
Driver::Step FightAlongside(std::vector<MemberKeys> members);
// Party slot `slot` holds its shortcut key and pushes an attack key with it, as often as needed
// until its object shows the skill's action.
Driver::Step SkillByShortcut(size_t slot, uint32_t shortcut, uint32_t attack, int32_t action);
// In a conversation with a choice: moves the choice cursor to the entry and takes it.
Driver::Step Choose(int32_t entry);
// Opens player 0's ring, moves the top cursor to the entry (0 skills, 1 status, 2 equipment,
// 3 items) and opens it.
Driver::Step OpenRing(int32_t entry);
// In an open ring category: OK on the cursor's entry, once.
Driver::Step RingOk();
// Closes the ring from any category.
Driver::Step CloseRing();
// In a shop's menu: the entry (1 buy, 2 sell, 3 leave) and OK.
Driver::Step ShopMenu(int32_t entry);
// In a shop's buy or sell grid: the cursor to the item and a confirmed OK.
Driver::Step ShopTrade(int32_t item);
// Cancel in a shop: back to its menu, or out of the shop from the menu.
Driver::Step ShopBack();
// The result screen: waits for it to stop animating, then pages it to its end.
Driver::Step FinishResultScreen();

// Player 0's object, null when there is none.
GameObject* Me();

// The values in the order they came, each run of equal ones as one: what a watch went through.
std::vector<int64_t> Sequence(const std::vector<int64_t>& values);

// A character of `job` named `name` with `stats`, the job's skills and its starting equipment
// carried and worn, as a run writes it to file before it starts (quest states as in `stats`).
struct FiledCharacter {
    GameObject character;
    CharStatus status;
};
FiledCharacter StartingCharacter(int32_t job, const char* name, const StatBlock& stats);

// Saves into `slot` the starting character with stage 1's quest open: how a run begins with a
// party already on file.
void SaveStartingCharacter(int32_t slot, int32_t job, const char* name, const StatBlock& stats);

} // namespace playthrough

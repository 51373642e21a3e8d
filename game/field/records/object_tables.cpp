#include "game/field/records/object_tables.h"

#include "game/field/records/hit_list.h"
#include "game/field/records/player_anim_table.h"

std::array<GameObject, kObjectPoolSize> ObjectPool;
std::array<GameObject*, kPartySlots> PartyObjects {};
std::array<GameObject*, kEnemySlots> EnemyObjects {};
std::array<GameObject*, kShotSlots> ShotObjects {};
std::array<GameObject*, kPickupSlots> PickupObjects {};

std::array<GameObject, kSaveSlots> SaveCharacters;
std::array<CharStatus, kSaveSlots> SaveCharStatus;

std::array<CharStatus, kPartySlots> PartyStatus;
std::array<int32_t, kPartySlots> PartySaveIndex { -1, -1, -1, -1 };
std::array<int32_t, kPartySlots> PartyJob { -1, -1, -1, -1 };

CharStatus* GetCharStatus(const GameObject* object)
{
    if (object == nullptr)
        return nullptr;
    for (int i = 0; i < kPartySlots; ++i) {
        if (PartyObjects[i] == object)
            return &PartyStatus[i];
    }
    for (int i = 0; i < kSaveSlots; ++i) {
        if (&SaveCharacters[i] == object)
            return &SaveCharStatus[i];
    }
    return nullptr;
}

GameObject* CreateObject(int32_t type, int32_t moveState, int32_t action, int32_t x, int32_t height, int32_t depth,
    int32_t vx, int32_t vheight, int32_t facing, int32_t pad, int32_t owner)
{
    for (GameObject& o : ObjectPool) {
        if (o.active != 0)
            continue;
        // A reused slot must not hand its last user's velocity, hit list or stats to the
        // new actor, so every record starts as a cleared pool slot does.
        o = GameObject(GameObject::Zero {});
        o.type = type;
        o.moveState = moveState;
        o.action = action;
        o.x = x;
        o.height = height;
        o.depth = depth;
        o.vx = vx;
        o.vheight = vheight;
        o.facing = facing;
        o.pad = pad;
        o.owner = owner;
        o.active = 1;
        o.power = 1.0f;
        InitRingMenu(&o.ringMenu, type, &o);
        if (owner >= 0 && owner < kPartySlots)
            RingCursors[owner] = {};
        return &o;
    }
    return nullptr;
}

GameObject* KillObject(GameObject* object)
{
    if (object != nullptr) {
        object->active = 0;
        ForgetHitsBy(object);
    }
    return object;
}

void ClearObjectPool()
{
    for (GameObject& o : ObjectPool)
        o = GameObject(GameObject::Zero {});
    // The tables point into the pool: left as they were, they would name the records the next
    // field hands out, and emptying them there (ClearEnemies and the like kill what they hold)
    // would kill a player just placed in one.
    EnemyObjects.fill(nullptr);
    ShotObjects.fill(nullptr);
    PickupObjects.fill(nullptr);
}

int32_t CountMapFlags(const GameObject* object)
{
    if (object == nullptr || object->frameIndex < 1)
        return 0;
    const int32_t* cells = PlayerAnimCells(object->type, object->animRow);
    if (cells == nullptr)
        return 0;
    const int32_t frames = object->frameIndex < kAnimFrames ? object->frameIndex : kAnimFrames;
    int32_t count = 0;
    for (int32_t i = 0; i < frames; ++i) {
        if (cells[i] == kAnimEnd)
            ++count;
    }
    return count;
}

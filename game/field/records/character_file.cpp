/*
 * Converts game objects, stat blocks and character statuses to and from fixed-size little-endian
 * byte records, one field at a time at the offsets below. A character file is either the object
 * record alone or the object record followed by the status record. Decoding checks the size and
 * the name's terminator, then reads into copies, repairs them and raises the first two quest
 * states to at least 1. Only after that does it write the results back, so a rejected file leaves
 * the caller's object and status untouched. Pointer fields and the 84-byte picture area are
 * written as zeros.
 */
#include "game/field/records/character_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "game/field/records/character_repair.h"
#include "platform/os/le_bytes.h"

using plat::le::get_f32;
using plat::le::get_i32;
using plat::le::get_u32;
using plat::le::put_f32;
using plat::le::put_i32;
using plat::le::put_u32;

namespace {

// GameObject
constexpr size_t kName = 0;
// Offsets are in bytes from the start of the object record, and most fields are 4-byte
// little-endian integers.
constexpr size_t kActive = 24;
constexpr size_t kExitTarget = 28;
constexpr size_t kX = 32;
constexpr size_t kHeight = 36;
constexpr size_t kDepth = 40;
constexpr size_t kVx = 44;
constexpr size_t kVheight = 48;
constexpr size_t kVdepth = 52;
constexpr size_t kFacing = 56;
constexpr size_t kCell = 60;
constexpr size_t kType = kTypeOffset;
constexpr size_t kMoveTime = 68;
constexpr size_t kActionTime = 72;
constexpr size_t kAnimRow = 76;
constexpr size_t kBlinkTimer = 80;
constexpr size_t kGuardTimer = 84;
constexpr size_t kFrameIndex = 88;
constexpr size_t kLook = 92;
constexpr size_t kReserved = 96;
// The ring menu takes 8 consecutive 4-byte values, bytes 100 to 131.
constexpr size_t kRingMenu = 100; // 8 values
constexpr size_t kSprite = 132; // 84 bytes, stored as zeros
constexpr size_t kMoveState = 216;
constexpr size_t kAction = 220;
constexpr size_t kPad = 224;
constexpr size_t kCmdIndex = 228;
constexpr size_t kCmdHistory = 232; // 40 values
constexpr size_t kHitBy = 392; // 30 values
constexpr size_t kStats = kStatBlockOffset;
constexpr size_t kEffect = 608;
constexpr size_t kAttackFlag = 612;
constexpr size_t kOwner = 616;
constexpr size_t kSpriteSet = 620;
constexpr size_t kShooter = 624;
constexpr size_t kPower = 628;
// The static_asserts pin the blocks end to end: 232 + 4 x 40 = 392 for the history. Changing a
// count without moving the next offset stops the build.
static_assert(kCmdHistory + 4 * kCommandHistory == kHitBy);
static_assert(kHitBy + 4 * kHitByCount == kStats);
static_assert(kStats + kStatBlockBytes == kEffect);
// kPower is the last field, so the object record is 628 + 4 = 632 bytes long.
static_assert(kPower + 4 == kGameObjectBytes);
static_assert(kAttackFlag + 4 == kOwner && kOwner + 4 == kSpriteSet);

// StatBlock
constexpr size_t kStatChange = 52;
// The 13 stats in kStatFields fill bytes 0 to 51. statChange runs from 52 up to the timer at 76.
constexpr size_t kChangeTimer = 76;
constexpr size_t kChangeTimerStart = 80;
constexpr size_t kQuest = 84;
// Quest states take one byte per stage after offset 84, which ends the stat block.
static_assert(kQuest + kQuestStageCount == kStatBlockBytes);

// CharStatus
constexpr size_t kMoney = 0;
constexpr size_t kItems = 4;
constexpr size_t kWeapon = 260;
constexpr size_t kWeaponRecord = 264;
constexpr size_t kArmour = 268;
constexpr size_t kArmourRecord = 272;
constexpr size_t kAccessory = 276;
constexpr size_t kAccessoryRecord = 280;
constexpr size_t kStoryFlags = 284;
constexpr size_t kStatusReserved = 288;
constexpr size_t kSkills = 320;
constexpr size_t kSelectedSkill = 480;
// 4 lists of 8 slots, 8 bytes each (id then count), take 256 bytes, so 4 + 256 = 260.
static_assert(kItems + kItemListCount * kItemSlotCount * 8 == kWeapon);
// 20 skills of 8 bytes take 160, so 320 + 160 = 480, and the selected skill ends the 484-byte
// record.
static_assert(kSkills + kSkillSlotCount * 8 == kSelectedSkill);
static_assert(kSelectedSkill + 4 == kCharStatusBytes);

// StatBlock fields in their stored order.
constexpr int32_t StatBlock::*kStatFields[] = { &StatBlock::hp, &StatBlock::sp, &StatBlock::maxHp, &StatBlock::maxSp,
    &StatBlock::agi, &StatBlock::luk, &StatBlock::vit, &StatBlock::int_, &StatBlock::str, &StatBlock::dex,
    &StatBlock::exp, &StatBlock::level, &StatBlock::statusPoints };

// The whole-number fields of the object between the name and the ring menu.
struct ObjectField {
    size_t offset;
    int32_t GameObject::*member;
};
// Every listed field is a 4-byte integer at its offset. The same table drives both reading and
// writing, so a field added here is saved and loaded together.
constexpr ObjectField kObjectFields[] = { { kActive, &GameObject::active }, { kExitTarget, &GameObject::exitTarget },
    { kX, &GameObject::x }, { kHeight, &GameObject::height }, { kDepth, &GameObject::depth }, { kVx, &GameObject::vx },
    { kVheight, &GameObject::vheight }, { kVdepth, &GameObject::vdepth }, { kFacing, &GameObject::facing },
    { kCell, &GameObject::cell }, { kType, &GameObject::type }, { kMoveTime, &GameObject::moveTime },
    { kActionTime, &GameObject::actionTime }, { kAnimRow, &GameObject::animRow },
    { kBlinkTimer, &GameObject::blinkTimer }, { kGuardTimer, &GameObject::guardTimer },
    { kFrameIndex, &GameObject::frameIndex }, { kLook, &GameObject::look }, { kReserved, &GameObject::reserved },
    { kMoveState, &GameObject::moveState }, { kAction, &GameObject::action }, { kPad, &GameObject::pad },
    { kCmdIndex, &GameObject::cmdIndex }, { kOwner, &GameObject::owner } };

// Ring menu values in their stored order, 4 bytes each from kRingMenu on.
constexpr int32_t RingMenuState::*kRingFields[] = { &RingMenuState::angle, &RingMenuState::reserved,
    &RingMenuState::openTime, &RingMenuState::reserved2, &RingMenuState::entryCount, &RingMenuState::cursor,
    &RingMenuState::category, &RingMenuState::selectedSkillNumber };
// 8 values of 4 bytes take 32 bytes, so 100 + 32 = 132, where the picture area begins.
static_assert(kRingMenu + 4 * std::size(kRingFields) == kSprite);

} // namespace

void WriteStatBlock(const StatBlock& stats, std::span<uint8_t, kStatBlockBytes> out)
{
    // The stats are written back to back from offset 0 in kStatFields order, and the read mirrors
    // this order.
    size_t offset = 0;
    for (int32_t StatBlock::*field : kStatFields) {
        put_i32(out, offset, stats.*field);
        offset += 4;
    }
    for (size_t i = 0; i < stats.statChange.size(); ++i)
        put_i32(out, kStatChange + 4 * i, stats.statChange[i]);
    put_i32(out, kChangeTimer, stats.changeTimer);
    put_i32(out, kChangeTimerStart, stats.changeTimerStart);
    std::copy(stats.quest.begin(), stats.quest.end(), out.begin() + kQuest);
}

void ReadStatBlock(std::span<const uint8_t, kStatBlockBytes> in, StatBlock& stats)
{
    size_t offset = 0;
    for (int32_t StatBlock::*field : kStatFields) {
        stats.*field = get_i32(in, offset);
        offset += 4;
    }
    for (size_t i = 0; i < stats.statChange.size(); ++i)
        stats.statChange[i] = get_i32(in, kStatChange + 4 * i);
    stats.changeTimer = get_i32(in, kChangeTimer);
    stats.changeTimerStart = get_i32(in, kChangeTimerStart);
    std::copy_n(in.begin() + kQuest, kQuestStageCount, stats.quest.begin());
}

void WriteGameObject(const GameObject& object, std::span<uint8_t, kGameObjectBytes> out)
{
    // Zeroing first is what leaves the picture area and the pointer slots, which nothing below
    // writes, as zeros in the output.
    std::fill(out.begin(), out.end(), uint8_t { 0 });
    // The whole name array is copied at offset 0, terminator and any bytes after it included.
    std::copy(object.name.begin(), object.name.end(), out.begin() + kName);
    for (const ObjectField& field : kObjectFields)
        put_i32(out, field.offset, object.*field.member);
    size_t offset = kRingMenu;
    for (int32_t RingMenuState::*field : kRingFields) {
        put_i32(out, offset, object.ringMenu.*field);
        offset += 4;
    }
    for (size_t i = 0; i < object.cmdHistory.size(); ++i)
        put_i32(out, kCmdHistory + 4 * i, object.cmdHistory[i]);
    for (size_t i = 0; i < object.hitBy.size(); ++i)
        put_u32(out, kHitBy + 4 * i, object.hitBy[i]);
    // subspan with both arguments as template values gives a fixed-size view, so its size must
    // match the stat block's span at compile time.
    WriteStatBlock(object.stats, out.subspan<kStats, kStatBlockBytes>());
    // Only one byte is stored for attackFlag, so the other three bytes of its slot stay zero.
    out[kAttackFlag] = object.attackFlag;
    // power is stored as its raw float bits.
    put_f32(out, kPower, object.power);
    // The picture member and the pointers stay zero: they mean nothing in a file.
    static_assert(kSprite + 84 == kMoveState && kEffect + 4 == kAttackFlag);
    static_assert(kSpriteSet + 4 == kShooter && kShooter + 4 == kPower);
}

// Fields that have no place in the record, such as the picture member and the pointers, are not
// touched, so they keep whatever the target object already held.
void ReadGameObject(std::span<const uint8_t, kGameObjectBytes> in, GameObject& object)
{
    // kNameBytes bytes are read into the name. DecodeCharacterFile has already checked that a zero
    // lies among them.
    std::copy_n(in.begin() + kName, kNameBytes, object.name.begin());
    for (const ObjectField& field : kObjectFields)
        object.*field.member = get_i32(in, field.offset);
    size_t offset = kRingMenu;
    for (int32_t RingMenuState::*field : kRingFields) {
        object.ringMenu.*field = get_i32(in, offset);
        offset += 4;
    }
    for (size_t i = 0; i < object.cmdHistory.size(); ++i)
        object.cmdHistory[i] = get_i32(in, kCmdHistory + 4 * i);
    for (size_t i = 0; i < object.hitBy.size(); ++i)
        object.hitBy[i] = get_u32(in, kHitBy + 4 * i);
    ReadStatBlock(in.subspan<kStats, kStatBlockBytes>(), object.stats);
    object.attackFlag = in[kAttackFlag];
    object.power = get_f32(in, kPower);
}

void WriteCharStatus(const CharStatus& status, std::span<uint8_t, kCharStatusBytes> out)
{
    // Zeroing also covers the cached record pointer slots, which are never written.
    std::fill(out.begin(), out.end(), uint8_t { 0 });
    put_i32(out, kMoney, status.money);
    // Items go list by list and slot by slot, 8 bytes each. For example, the third slot of list 1
    // sits at 4 + (8 + 2) x 8 = 84.
    size_t offset = kItems;
    for (const auto& list : status.items) {
        for (const ItemSlot& slot : list) {
            put_u32(out, offset, slot.id);
            put_i32(out, offset + 4, slot.count);
            offset += 8;
        }
    }
    put_i32(out, kWeapon, status.weapon);
    put_i32(out, kArmour, status.armour);
    put_i32(out, kAccessory, status.accessory);
    put_u32(out, kStoryFlags, status.storyFlags);
    for (size_t i = 0; i < status.reserved.size(); ++i)
        put_i32(out, kStatusReserved + 4 * i, status.reserved[i]);
    for (size_t i = 0; i < status.skills.size(); ++i) {
        put_i32(out, kSkills + 8 * i, status.skills[i].id);
        put_i32(out, kSkills + 8 * i + 4, status.skills[i].level);
    }
    put_i32(out, kSelectedSkill, status.selectedSkill);
    // The cached record pointers stay zero.
    static_assert(kWeaponRecord + 4 == kArmour && kArmourRecord + 4 == kAccessory);
    static_assert(kAccessoryRecord + 4 == kStoryFlags && kStatusReserved + 32 == kSkills);
}

void ReadCharStatus(std::span<const uint8_t, kCharStatusBytes> in, CharStatus& status)
{
    status.money = get_i32(in, kMoney);
    size_t offset = kItems;
    for (auto& list : status.items) {
        for (ItemSlot& slot : list) {
            slot.id = get_u32(in, offset);
            slot.count = get_i32(in, offset + 4);
            offset += 8;
        }
    }
    status.weapon = get_i32(in, kWeapon);
    status.armour = get_i32(in, kArmour);
    status.accessory = get_i32(in, kAccessory);
    // No pointer comes from the file, so the caches are cleared and RefreshEquipment looks the
    // records up again.
    status.weaponRecord = nullptr;
    status.armourRecord = nullptr;
    status.accessoryRecord = nullptr;
    status.storyFlags = get_u32(in, kStoryFlags);
    for (size_t i = 0; i < status.reserved.size(); ++i)
        status.reserved[i] = get_i32(in, kStatusReserved + 4 * i);
    for (size_t i = 0; i < status.skills.size(); ++i) {
        status.skills[i].id = get_i32(in, kSkills + 8 * i);
        status.skills[i].level = get_i32(in, kSkills + 8 * i + 4);
    }
    status.selectedSkill = get_i32(in, kSelectedSkill);
}

std::vector<uint8_t> EncodeCharacterFile(const GameObject& object, const CharStatus* status)
{
    // Without a status the file is just the object record. With a status, the status record
    // follows it.
    std::vector<uint8_t> bytes(status != nullptr ? kCharacterFileBytes : kGameObjectBytes);
    const std::span<uint8_t> all(bytes);
    WriteGameObject(object, all.first<kGameObjectBytes>());
    if (status != nullptr)
        WriteCharStatus(*status, all.subspan<kGameObjectBytes, kCharStatusBytes>());
    return bytes;
}

CharacterFileResult DecodeCharacterFile(std::span<const uint8_t> bytes, GameObject& object, CharStatus& status)
{
    CharacterFileResult result;
    // Only the two record sizes are accepted. Any other size returns an error text that names the
    // size, before anything is read.
    if (bytes.size() != kGameObjectBytes && bytes.size() != kCharacterFileBytes) {
        char text[128];
        std::snprintf(text, sizeof text, "ファイルの大きさが不正です（%zuバイト）", bytes.size());
        result.error = text;
        return result;
    }
    const std::span<const uint8_t, kGameObjectBytes> objectBytes = bytes.first<kGameObjectBytes>();
    // A name with no zero byte within its kNameBytes is rejected, so a decoded name always has its
    // terminator.
    if (std::find(objectBytes.begin() + kName, objectBytes.begin() + kName + kNameBytes, uint8_t { 0 })
        == objectBytes.begin() + kName + kNameBytes) {
        result.error = "名前が終端されていません";
        return result;
    }

    // Reading into a copy of the caller's object keeps the fields the record does not hold, and
    // the caller's object is replaced only once everything succeeds.
    GameObject read = object;
    ReadGameObject(objectBytes, read);
    // A file without a status decodes to a default CharStatus, so the caller's status is reset
    // rather than kept.
    CharStatus readStatus;
    if (bytes.size() == kCharacterFileBytes)
        ReadCharStatus(bytes.subspan<kGameObjectBytes, kCharStatusBytes>(), readStatus);

    // RepairCharacter gets both copies and the result's corrections list before anything is handed
    // back.
    RepairCharacter(read, readStatus, result.corrections);
    // The town and the first stage can always be started.
    for (int stage = 0; stage < 2; ++stage) {
        // A 0 in stage 0 or 1 becomes 1, and any other value, such as 5, is left as it is.
        if (read.stats.quest[stage] == 0)
            read.stats.quest[stage] = 1;
    }

    // Only here, after every check, are the caller's object and status overwritten.
    object = read;
    status = readStatus;
    result.ok = true;
    return result;
}

/*
 * Checks the byte form of the character save file and what loading does with it. Fill gives every
 * stored field a distinct value, and EncodeCharacterFile turns the records into bytes. The tests
 * then either read those bytes at fixed offsets with the little-endian helpers, or alter one spot
 * and pass them through DecodeCharacterFile. Decoding must leave both records untouched when it
 * refuses a file and keep every stored field of a valid one. It must also report one correction
 * for each value RepairCharacter brings into range. The offsets written in the tests are the file
 * layout, so moving a field in the layout makes them fail.
 */
#include "game/field/records/character_file.h"

#include <cstring>
#include <gtest/gtest.h>

#include "game/field/records/item_record.h"
#include "platform/os/le_bytes.h"

namespace {

// A character with a distinct value in every stored field.
void Fill(GameObject& o, CharStatus& s)
{
    // The name must end in a zero inside its field; the decoder refuses a name without one.
    std::strcpy(o.name.data(), "テスト");
    o.active = 1;
    o.exitTarget = -1;
    o.x = 1234;
    o.height = -56;
    o.depth = 300;
    o.vx = -4;
    o.vheight = 7;
    o.vdepth = 3;
    o.facing = 1;
    o.cell = 42;
    o.type = 5;
    o.moveTime = 11;
    o.actionTime = 12;
    o.animRow = 13;
    o.blinkTimer = -120;
    o.guardTimer = 15;
    o.frameIndex = 16;
    o.look = 2;
    o.reserved = 0x12345678;
    // The eight ring fields fill offsets 100 to 131; angle (200) and selectedSkillNumber (3, the
    // last field) are checked by offset, and all values stay inside ClampRingMenu's ranges so the
    // round trip reports nothing.
    o.ringMenu = { 200, 0, 9, 0, 4, 1, 0, 3 };
    o.moveState = 5;
    o.action = 14;
    o.pad = 1;
    o.cmdIndex = 39;
    for (int i = 0; i < kCommandHistory; ++i)
        o.cmdHistory[i] = i * 3 - 7;
    for (int i = 0; i < kHitByCount; ++i)
        o.hitBy[i] = 0xF0000000u + i;
    // The constructor's order is not the stored order: the offset test shows 20 is str, 21 vit, 22
    // agi, 23 int, 24 dex and 25 luk, while the file holds agi, luk, vit, int, str, dex; maxHp
    // comes out equal to hp, 250.
    o.stats = StatBlock(250, 60, 20, 21, 22, 23, 24, 25, 9999);
    o.stats.level = 17;
    o.stats.statusPoints = 8;
    o.stats.statChange = { 1, -2, 3, -4, 5, -6 };
    o.stats.changeTimer = 77;
    o.stats.changeTimerStart = 600;
    // quest[0] and quest[1] are non-zero, so the loader's raise to at least 1 leaves them alone
    // and the round trip stays exact; every entry is within 0 to 5.
    o.stats.quest = { 5, 3, 2, 1, 0, 4, 0, 0, 0, 0, 0, 0 };
    o.attackFlag = 1;
    o.owner = 1;
    o.power = 1.5f;
    // pointers that must not reach the file
    o.shooter = &o;
    o.sprite = reinterpret_cast<CellImage*>(&o);

    s.money = 123456;
    // Adding the same consumable twice stacks it: the offset test finds id 82 with count 2 in the
    // first slot and 84 in the second.
    s.AddItem(ItemKindConsumable, 82);
    s.AddItem(ItemKindConsumable, 82);
    s.AddItem(ItemKindConsumable, 84);
    s.AddItem(ItemKindWeapon, 160);
    s.AddItem(ItemKindWeapon, 165);
    s.AddItem(ItemKindArmour, 7);
    s.AddItem(ItemKindAccessory, 8);
    // Equipped ids must be ones IsKnownItem accepts for their kind, or CheckEquipment would reset
    // them to -1 and the round trip would report a correction.
    s.weapon = 165;
    s.armour = 7;
    s.accessory = 8;
    s.storyFlags = 0x1F;
    s.reserved[7] = -9;
    // The offset test shows job 5's list starting with skill 160 at level 1, holding 163 in the
    // fourth slot and leaving the fifth empty with level -1; 162 is picked from it.
    s.InitSkillList(5);
    s.selectedSkill = 162;
}

// Compares a sample of fields; the byte-for-byte re-encode in the round-trip test covers the rest.
void ExpectSameCharacter(const GameObject& a, const CharStatus& as, const GameObject& b, const CharStatus& bs)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.look, b.look);
    EXPECT_EQ(a.reserved, b.reserved);
    EXPECT_EQ(a.ringMenu.angle, b.ringMenu.angle);
    EXPECT_EQ(a.ringMenu.selectedSkillNumber, b.ringMenu.selectedSkillNumber);
    EXPECT_EQ(a.cmdHistory, b.cmdHistory);
    EXPECT_EQ(a.hitBy, b.hitBy);
    EXPECT_EQ(a.stats.hp, b.stats.hp);
    EXPECT_EQ(a.stats.int_, b.stats.int_);
    EXPECT_EQ(a.stats.exp, b.stats.exp);
    EXPECT_EQ(a.stats.level, b.stats.level);
    EXPECT_EQ(a.stats.statChange, b.stats.statChange);
    EXPECT_EQ(a.stats.changeTimerStart, b.stats.changeTimerStart);
    EXPECT_EQ(a.stats.quest, b.stats.quest);
    EXPECT_EQ(a.attackFlag, b.attackFlag);
    EXPECT_EQ(a.owner, b.owner);
    EXPECT_FLOAT_EQ(a.power, b.power);
    EXPECT_EQ(as.money, bs.money);
    for (int l = 0; l < kItemListCount; ++l) {
        for (int i = 0; i < kItemSlotCount; ++i) {
            EXPECT_EQ(as.items[l][i].id, bs.items[l][i].id);
            EXPECT_EQ(as.items[l][i].count, bs.items[l][i].count);
        }
    }
    EXPECT_EQ(as.weapon, bs.weapon);
    EXPECT_EQ(as.armour, bs.armour);
    EXPECT_EQ(as.accessory, bs.accessory);
    EXPECT_EQ(as.storyFlags, bs.storyFlags);
    EXPECT_EQ(as.reserved, bs.reserved);
    for (int i = 0; i < kSkillSlotCount; ++i) {
        EXPECT_EQ(as.skills[i].id, bs.skills[i].id);
        EXPECT_EQ(as.skills[i].level, bs.skills[i].level);
    }
    EXPECT_EQ(as.selectedSkill, bs.selectedSkill);
}

// Signed little-endian 32-bit read at a byte offset of the encoded file.
int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) { return plat::le::get_i32(bytes, offset); }

} // namespace

TEST(CharacterFile, FieldsSitAtTheirOffsets)
{
    GameObject o;
    CharStatus s;
    Fill(o, s);
    const std::vector<uint8_t> bytes = EncodeCharacterFile(o, &s);
    // 632 object bytes followed by 484 status bytes.
    ASSERT_EQ(bytes.size(), 1116u);

    EXPECT_EQ(std::memcmp(bytes.data(), o.name.data(), kNameBytes), 0);
    // Bytes 21 to 23 lie between the 21-byte name and active at 24 and are written as zero.
    EXPECT_EQ(bytes[21] | bytes[22] | bytes[23], 0);
    EXPECT_EQ(I32At(bytes, 24), 1); // active
    EXPECT_EQ(I32At(bytes, 28), -1); // exitTarget
    EXPECT_EQ(I32At(bytes, 32), 1234); // x
    EXPECT_EQ(I32At(bytes, 60), 42); // cell
    EXPECT_EQ(I32At(bytes, 64), 5); // type
    EXPECT_EQ(I32At(bytes, 92), 2); // look
    EXPECT_EQ(plat::le::get_u32(bytes, 96), 0x12345678u); // reserved
    EXPECT_EQ(I32At(bytes, 100), 200); // ringMenu.angle
    EXPECT_EQ(I32At(bytes, 128), 3); // ringMenu.selectedSkillNumber
    // Offsets 132 to 215 hold the picture member, written as zeros whatever memory held.
    for (size_t i = 132; i < 216; ++i)
        ASSERT_EQ(bytes[i], 0) << "picture member byte " << i;
    EXPECT_EQ(I32At(bytes, 216), 5); // moveState
    EXPECT_EQ(I32At(bytes, 220), 14); // action
    EXPECT_EQ(I32At(bytes, 224), 1); // pad
    EXPECT_EQ(I32At(bytes, 228), 39); // cmdIndex
    EXPECT_EQ(I32At(bytes, 232), -7); // cmdHistory[0]
    // cmdHistory has 40 entries of 4 bytes from 232, so the last one, 39 * 3 - 7 = 110, sits at
    // 388 and hitBy starts right after at 392.
    EXPECT_EQ(I32At(bytes, 232 + 4 * 39), 39 * 3 - 7);
    EXPECT_EQ(plat::le::get_u32(bytes, 392), 0xF0000000u); // hitBy[0]
    // hitBy's 30 entries end at 512, where the stat block begins.
    EXPECT_EQ(plat::le::get_u32(bytes, 392 + 4 * 29), 0xF0000000u + 29);
    // stat block at 512
    EXPECT_EQ(I32At(bytes, 512), 250); // hp
    EXPECT_EQ(I32At(bytes, 516), 60); // sp
    EXPECT_EQ(I32At(bytes, 520), 250); // maxHp
    EXPECT_EQ(I32At(bytes, 528), 22); // agi
    EXPECT_EQ(I32At(bytes, 532), 25); // luk
    EXPECT_EQ(I32At(bytes, 536), 21); // vit
    EXPECT_EQ(I32At(bytes, 540), 23); // int
    EXPECT_EQ(I32At(bytes, 544), 20); // str
    EXPECT_EQ(I32At(bytes, 548), 24); // dex
    EXPECT_EQ(I32At(bytes, 552), 9999); // exp
    EXPECT_EQ(I32At(bytes, 556), 17); // level
    EXPECT_EQ(I32At(bytes, 560), 8); // statusPoints
    EXPECT_EQ(I32At(bytes, 564), 1); // statChange[0]
    EXPECT_EQ(I32At(bytes, 584), -6); // statChange[5]
    EXPECT_EQ(I32At(bytes, 588), 77); // changeTimer
    EXPECT_EQ(I32At(bytes, 592), 600); // changeTimerStart
    // The twelve quest bytes run from 596 to 607, followed by the effect pointer at 608.
    EXPECT_EQ(bytes[596], 5); // quest[0]
    EXPECT_EQ(bytes[597], 3);
    EXPECT_EQ(bytes[601], 4);
    EXPECT_EQ(I32At(bytes, 608), 0); // effect
    EXPECT_EQ(bytes[612], 1); // attackFlag
    // attackFlag is a single byte at 612, followed by three zero bytes before owner at 616.
    EXPECT_EQ(bytes[613] | bytes[614] | bytes[615], 0);
    EXPECT_EQ(I32At(bytes, 616), 1); // owner
    EXPECT_EQ(I32At(bytes, 620), 0); // spriteSet
    EXPECT_EQ(I32At(bytes, 624), 0); // shooter, although set in memory
    EXPECT_FLOAT_EQ(plat::le::get_f32(bytes, 628), 1.5f);
    // status record at 632
    EXPECT_EQ(I32At(bytes, 632), 123456); // money
    // Each item slot is an id and a count, 8 bytes; each of the four lists has 8 slots, starting
    // at 636, 700, 764 and 828, so they end at 892 with the equipped weapon.
    EXPECT_EQ(I32At(bytes, 636), 82); // consumables[0].id
    EXPECT_EQ(I32At(bytes, 640), 2); // consumables[0].count
    EXPECT_EQ(I32At(bytes, 644), 84);
    EXPECT_EQ(I32At(bytes, 636 + 64), 160); // weapons[0].id
    EXPECT_EQ(I32At(bytes, 636 + 72), 165); // weapons[1].id
    EXPECT_EQ(I32At(bytes, 636 + 128), 7); // armour[0].id
    EXPECT_EQ(I32At(bytes, 636 + 192), 8); // accessories[0].id
    EXPECT_EQ(I32At(bytes, 892), 165); // weapon
    // The cached item record after each equipped id is a pointer written as zero; armour's lies at
    // 904, between the two checked here.
    EXPECT_EQ(I32At(bytes, 896), 0); // weaponRecord
    EXPECT_EQ(I32At(bytes, 900), 7); // armour
    EXPECT_EQ(I32At(bytes, 908), 8); // accessory
    EXPECT_EQ(I32At(bytes, 912), 0); // accessoryRecord
    EXPECT_EQ(I32At(bytes, 916), 0x1F); // storyFlags
    EXPECT_EQ(I32At(bytes, 920), 0); // reserved[0]
    // reserved holds eight 4-byte values from 920 to 951, the last being the -9 set in Fill.
    EXPECT_EQ(I32At(bytes, 948), -9); // reserved[7]
    EXPECT_EQ(I32At(bytes, 952), 160); // skills[0].id
    EXPECT_EQ(I32At(bytes, 956), 1); // skills[0].level
    // Skill slots are 8 bytes, id then level, from 952; twenty of them end at 1112.
    EXPECT_EQ(I32At(bytes, 952 + 8 * 3), 163);
    EXPECT_EQ(I32At(bytes, 952 + 8 * 4 + 4), -1); // skills[4].level
    // The last four bytes of the 1116-byte file.
    EXPECT_EQ(I32At(bytes, 1112), 162); // selectedSkill
}

TEST(CharacterFile, RoundTripKeepsEveryStoredField)
{
    GameObject o;
    CharStatus s;
    Fill(o, s);
    const std::vector<uint8_t> bytes = EncodeCharacterFile(o, &s);

    GameObject back;
    CharStatus backStatus;
    int marker = 0;
    // The marker shows the two readers' different rules for pointers: ReadGameObject leaves the
    // object's effect as it was, while ReadCharStatus sets the cached weapon record to null.
    back.effect = reinterpret_cast<Particle*>(&marker);
    backStatus.weaponRecord = reinterpret_cast<const ItemRecord*>(&marker);
    const CharacterFileResult r = DecodeCharacterFile(bytes, back, backStatus);
    ASSERT_TRUE(r.ok) << r.error;
    // A file written from values play could reach needs no correction.
    EXPECT_TRUE(r.corrections.empty());
    ExpectSameCharacter(o, s, back, backStatus);
    EXPECT_EQ(back.effect, reinterpret_cast<Particle*>(&marker)); // pointers are not read
    EXPECT_EQ(back.shooter, nullptr);
    EXPECT_EQ(backStatus.weaponRecord, nullptr); // found again by the first stat query
    // Re-encoding the decoded records gives the same 1116 bytes, so every stored field, including
    // those ExpectSameCharacter skips, survived.
    EXPECT_EQ(EncodeCharacterFile(back, &backStatus), bytes);
}

TEST(CharacterFile, OlderFormWithoutStatusGivesANewStatus)
{
    GameObject o;
    CharStatus s;
    Fill(o, s);
    // With no status, only the 632-byte object is written, the older form.
    const std::vector<uint8_t> bytes = EncodeCharacterFile(o, nullptr);
    ASSERT_EQ(bytes.size(), 632u);

    GameObject back;
    CharStatus backStatus;
    // Filling the target first shows that the status is replaced by a new record rather than
    // keeping its earlier money, items, equipment and skills.
    Fill(back, backStatus); // whatever the record held before
    ASSERT_TRUE(DecodeCharacterFile(bytes, back, backStatus).ok);
    EXPECT_EQ(back.name, o.name);
    EXPECT_EQ(back.stats.level, 17);
    EXPECT_EQ(backStatus.money, 0);
    // All four item lists are empty, and -1 marks no equipment and no selected skill.
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(backStatus.CountUsedSlots(kind), 0);
    EXPECT_EQ(backStatus.weapon, -1);
    EXPECT_EQ(backStatus.armour, -1);
    EXPECT_EQ(backStatus.accessory, -1);
    EXPECT_EQ(backStatus.CountSkills(), 0);
    EXPECT_EQ(backStatus.selectedSkill, -1);
}

TEST(CharacterFile, LoadingRulesForQuestBytesAndStatusPoints)
{
    GameObject o;
    CharStatus s;
    Fill(o, s);
    // Quest bytes 0 and 1 are 0 in the file and come back as 1; quest[3] stays 0, so the raise
    // covers only those two bytes.
    o.stats.quest = { 0, 0, 3, 0, 5, 0, 0, 0, 0, 0, 0, 0 };
    // Above kMaxStatusPoints; ClampNumbers only caps this value, so a negative count would load
    // unchanged and add no correction.
    o.stats.statusPoints = 12000;
    GameObject back;
    CharStatus backStatus;
    const CharacterFileResult r = DecodeCharacterFile(EncodeCharacterFile(o, &s), back, backStatus);
    ASSERT_TRUE(r.ok);
    // No play leaves that many points unspent, so the cap is reported; the quest rule is not.
    EXPECT_EQ(r.corrections, std::vector<std::string> { "statusPoints 12000 -> 9999" });
    EXPECT_EQ(back.stats.quest[0], 1);
    EXPECT_EQ(back.stats.quest[1], 1);
    EXPECT_EQ(back.stats.quest[2], 3);
    EXPECT_EQ(back.stats.quest[3], 0);
    EXPECT_EQ(back.stats.quest[4], 5);
    EXPECT_EQ(back.stats.statusPoints, 9999);
}

TEST(CharacterFile, DamagedFiles)
{
    GameObject good;
    CharStatus goodStatus;
    Fill(good, goodStatus);
    const std::vector<uint8_t> valid = EncodeCharacterFile(good, &goodStatus);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> refused;
    // Refused sizes: 0, 631 (one short of the older form), 1000 (between the forms) and, below,
    // 1117 (one past the full form).
    refused.push_back({ "empty", {} });
    refused.push_back({ "short", std::vector<uint8_t>(valid.begin(), valid.begin() + 631) });
    refused.push_back({ "between the forms", std::vector<uint8_t>(valid.begin(), valid.begin() + 1000) });
    std::vector<uint8_t> longer = valid;
    longer.push_back(0);
    refused.push_back({ "long", longer });
    std::vector<uint8_t> unterminated = valid;
    // All 21 name bytes become 'A', so no terminator remains in the field; the same bytes cut to
    // 632 test the older form.
    std::fill(unterminated.begin(), unterminated.begin() + 21, uint8_t { 'A' });
    refused.push_back({ "unterminated name", unterminated });
    std::vector<uint8_t> unterminatedOld(unterminated.begin(), unterminated.begin() + 632);
    refused.push_back({ "unterminated name, older form", unterminatedOld });

    for (const Case& c : refused) {
        GameObject o;
        // x and money start at values the file does not hold, so any partial write by a refused
        // decode would show.
        o.x = 777;
        CharStatus s;
        s.money = 555;
        const CharacterFileResult r = DecodeCharacterFile(c.bytes, o, s);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(o.x, 777) << c.what;
        EXPECT_EQ(s.money, 555) << c.what;
    }

    // a name using all 20 characters before its terminator is fine
    std::vector<uint8_t> fullName = valid;
    // Twenty characters and a zero at index 20 are the longest name accepted.
    std::fill(fullName.begin(), fullName.begin() + 20, uint8_t { 'A' });
    fullName[20] = 0;
    GameObject o;
    CharStatus s;
    EXPECT_TRUE(DecodeCharacterFile(fullName, o, s).ok);
}

TEST(CharacterFile, OutOfRangeValuesAreClamped)
{
    using Loaded = int32_t (*)(const GameObject&, const CharStatus&);
    // Each case writes one int32 at offset in a valid file and expects field to return loaded
    // after decoding.
    struct Case {
        const char* what;
        size_t offset;
        int32_t stored;
        int32_t loaded;
        Loaded field;
    };
    // The limits seen here: job 9 becomes 6, the highest index; hp and sp stay within 0 to 99999
    // and the maxima within 1 to 99999; stats stay within ±999 and their changes within ±1998;
    // money is capped at 999999999 and item counts at 9999. Values already in range, such as a
    // drained dex of -11 or exp at INT32_MAX, load unchanged.
    const Case cases[] = {
        { "job too high", 64, 9, 6, [](const GameObject& o, const CharStatus&) { return o.type; } },
        { "job negative", 64, -3, 0, [](const GameObject& o, const CharStatus&) { return o.type; } },
        { "look", 92, 4, 3, [](const GameObject& o, const CharStatus&) { return o.look; } },
        { "look negative", 92, -1, 0, [](const GameObject& o, const CharStatus&) { return o.look; } },
        { "selected skill", 1112, 5000, -1, [](const GameObject&, const CharStatus& s) { return s.selectedSkill; } },
        { "selected skill of no job", 1112, 31, -1,
            [](const GameObject&, const CharStatus& s) { return s.selectedSkill; } },
        { "selected skill negative", 1112, -7, -1,
            [](const GameObject&, const CharStatus& s) { return s.selectedSkill; } },
        { "weapon", 892, 8, -1, [](const GameObject&, const CharStatus& s) { return s.weapon; } },
        { "weapon negative", 892, -2, -1, [](const GameObject&, const CharStatus& s) { return s.weapon; } },
        { "armour", 900, 8, -1, [](const GameObject&, const CharStatus& s) { return s.armour; } },
        { "accessory", 908, 9, -1, [](const GameObject&, const CharStatus& s) { return s.accessory; } },
        { "accessory in range", 908, 3, 3, [](const GameObject&, const CharStatus& s) { return s.accessory; } },
        // What a crafted file may hold where play keeps the numbers small.
        { "hp", 512, INT32_MAX, 99999, [](const GameObject& o, const CharStatus&) { return o.stats.hp; } },
        { "hp negative", 512, -5, 0, [](const GameObject& o, const CharStatus&) { return o.stats.hp; } },
        { "hp dead", 512, 0, 0, [](const GameObject& o, const CharStatus&) { return o.stats.hp; } },
        { "sp", 516, INT32_MAX, 99999, [](const GameObject& o, const CharStatus&) { return o.stats.sp; } },
        { "max hp", 520, INT32_MAX, 99999, [](const GameObject& o, const CharStatus&) { return o.stats.maxHp; } },
        { "max hp zero", 520, 0, 1, [](const GameObject& o, const CharStatus&) { return o.stats.maxHp; } },
        { "max sp", 524, INT32_MIN, 1, [](const GameObject& o, const CharStatus&) { return o.stats.maxSp; } },
        { "max sp in range", 524, 99999, 99999, [](const GameObject& o, const CharStatus&) { return o.stats.maxSp; } },
        { "agi", 528, 1 << 30, 999, [](const GameObject& o, const CharStatus&) { return o.stats.agi; } },
        { "luk", 532, INT32_MIN, -999, [](const GameObject& o, const CharStatus&) { return o.stats.luk; } },
        { "vit", 536, 1 << 30, 999, [](const GameObject& o, const CharStatus&) { return o.stats.vit; } },
        { "int", 540, 1000000, 999, [](const GameObject& o, const CharStatus&) { return o.stats.int_; } },
        { "str", 544, 1000000, 999, [](const GameObject& o, const CharStatus&) { return o.stats.str; } },
        { "dex", 548, -1000, -999, [](const GameObject& o, const CharStatus&) { return o.stats.dex; } },
        { "dex drained", 548, -11, -11, [](const GameObject& o, const CharStatus&) { return o.stats.dex; } },
        { "exp negative", 552, -1, 0, [](const GameObject& o, const CharStatus&) { return o.stats.exp; } },
        { "exp at its top", 552, INT32_MAX, INT32_MAX,
            [](const GameObject& o, const CharStatus&) { return o.stats.exp; } },
        { "agi change", 564, INT32_MIN, -1998,
            [](const GameObject& o, const CharStatus&) { return o.stats.statChange[0]; } },
        { "dex change", 584, INT32_MAX, 1998,
            [](const GameObject& o, const CharStatus&) { return o.stats.statChange[5]; } },
        { "blessing", 580, 12, 12, [](const GameObject& o, const CharStatus&) { return o.stats.statChange[4]; } },
        { "money", 632, INT32_MAX, 999999999, [](const GameObject&, const CharStatus& s) { return s.money; } },
        { "money negative", 632, -1, 0, [](const GameObject&, const CharStatus& s) { return s.money; } },
        { "item count", 640, INT32_MAX, 9999,
            [](const GameObject&, const CharStatus& s) { return s.items[0][0].count; } },
        // The last used slot, so that emptying it moves nothing up.
        { "item count negative", 648, -4, 0,
            [](const GameObject&, const CharStatus& s) { return s.items[0][1].count; } },
    };
    GameObject good;
    CharStatus goodStatus;
    Fill(good, goodStatus);
    const std::vector<uint8_t> valid = EncodeCharacterFile(good, &goodStatus);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = valid;
        plat::le::put_i32(bytes, c.offset, c.stored);
        GameObject o;
        CharStatus s;
        const CharacterFileResult r = DecodeCharacterFile(bytes, o, s);
        ASSERT_TRUE(r.ok) << c.what;
        EXPECT_EQ(c.field(o, s), c.loaded) << c.what;
        // Exactly one note per altered value. For the negative item count, ClampNumbers runs
        // before RepairItemLists, so the clamp to 0 is the note, and the slot then counts as
        // empty; its id 84 is still a known id, so packing adds nothing.
        EXPECT_EQ(r.corrections.size(), c.stored == c.loaded ? 0u : 1u) << c.what;
    }

    const struct {
        int32_t stored, loaded;
    } levels[] = { { 99, 60 }, { -5, 0 }, { 60, 60 }, { 0, 0 } };
    for (const auto& l : levels) {
        std::vector<uint8_t> bytes = valid;
        plat::le::put_i32(bytes, 556, l.stored);
        GameObject o;
        CharStatus s;
        ASSERT_TRUE(DecodeCharacterFile(bytes, o, s).ok);
        EXPECT_EQ(o.stats.level, l.loaded) << l.stored;
    }

    std::vector<uint8_t> quests = valid;
    // quest[2] above 5 and quest[11] at 255 each come down to kMaxQuestState, 5, with one
    // correction each; as an unsigned byte, 255 is the top of the range, not a negative value.
    quests[596 + 2] = 6;
    quests[596 + 11] = 255;
    GameObject o;
    CharStatus s;
    const CharacterFileResult r = DecodeCharacterFile(quests, o, s);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(o.stats.quest[2], 5);
    EXPECT_EQ(o.stats.quest[11], 5);
    EXPECT_EQ(r.corrections.size(), 2u);
}

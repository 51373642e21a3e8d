#include "game/field/records/skill_texts.h"

#include <array>

namespace {

struct SkillText {
    uint32_t id;
    int32_t label; // its entry of the ring table's skill rows
    const char* name;
};

// One table, so the ring's labels and the skill names never disagree.
constexpr std::array<SkillText, 19> kSkillTexts { {
    // sordman
    { 0, 8, "十字斬り" },
    { 1, 9, "旋風剣" },
    { 2, 10, "闘気" },
    // acolyte
    { 32, 11, "癒しの光" },
    { 33, 12, "聖なる矢" },
    { 34, 13, "祝福" },
    { 35, 14, "守りの祈り" },
    // thief
    { 64, 15, "毒の刃" },
    { 65, 16, "影分身" },
    // archer
    { 96, 17, "速射" },
    { 97, 18, "貫く矢" },
    { 98, 19, "矢の雨" },
    // magician
    { 160, 20, "火球" },
    { 161, 21, "雷撃" },
    { 162, 22, "氷柱" },
    { 163, 23, "魔力の泉" },
    // merchant
    { 128, 24, "大槌打ち" },
    { 129, 25, "金貨投げ" },
    // novice
    { 192, 26, "応急手当" },
} };

} // namespace

const char* SkillNameText(uint32_t id)
{
    for (const SkillText& text : kSkillTexts) {
        if (text.id == id)
            return text.name;
    }
    return "";
}

const char* RingLabelText(int32_t label)
{
    for (const SkillText& text : kSkillTexts) {
        if (text.label == label)
            return text.name;
    }
    return "";
}

#include "tools/sample-resources/art/cast.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/sordman_look.h"
#include "tools/sample-resources/art/townsfolk_art.h"

namespace art {
namespace {

    constexpr std::array<JobArt, 7> kJobs = { {
        { "sordman", 0, SordmanLook, SordmanPose },
        { "acolyte", 1, AcolyteLook, AcolytePose },
        { "thief", 2, ThiefLook, ThiefPose },
        { "archer", 3, ArcherLook, ArcherPose },
        { "merchant", 4, MerchantLook, MerchantPose },
        { "magician", 5, MagicianLook, MagicianPose },
        { "novice", 6, NoviceLook, NovicePose },
    } };

    struct Variant {
        uint32_t hair, skin;
    };
    constexpr std::array<Variant, kPictureVariants> kVariants = { {
        { 0, 0 }, // the job's own
        { 0x2A2420, 0xE8B890 },
        { 0xE0C068, 0xF6D8B8 },
        { 0xA83A2A, 0xC88A60 },
    } };

    // Which job each of the seven heroes is follows from what their expressions show: Corva's
    // stance and glare are a swordsman's, Orska's closed and lowered eyes an acolyte's prayer,
    // Tavia raises a staff, Solvei points and menaces like a thief, Brenna is the cool shot,
    // Morrel (the one with the moustache) frets over money, and Quilla is the cheerful beginner.
    // The townsfolk are the people of the town's figures (the NPC sheet's cells): Ranford the
    // guild's clerk keeps the records and gives the requests, Odetta sells items, Jorik forges
    // weapons, Celesta sells accessories and Vante, once a fortress guard, sells armour.
    constexpr std::array<CastMember, 12> kCast = { {
        { "CORVA", u8"コルヴァ", 0, -1 },
        { "ORSKA", u8"オルスカ", 1, -1 },
        { "SOLVEI", u8"ソルヴェイ", 2, -1 },
        { "BRENNA", u8"ブレンナ", 3, -1 },
        { "MORREL", u8"モレル", 4, -1 },
        { "TAVIA", u8"タヴィア", 5, -1 },
        { "QUILLA", u8"クイラ", 6, -1 },
        { "RANFORD", u8"ランフォード", -1, 2 },
        { "ODETTA", u8"オデッタ", -1, 1 },
        { "JORIK", u8"ヨリック", -1, 3 },
        { "CELESTA", u8"セレスタ", -1, 4 },
        { "VANTE", u8"ヴァンテ", -1, 5 },
    } };

    bool SameName(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
        });
    }

} // namespace

std::span<const JobArt> Jobs() { return kJobs; }

const JobArt* FindJob(std::string_view key)
{
    for (const JobArt& j : kJobs)
        if (key == j.key)
            return &j;
    return nullptr;
}

Look JobLook(int job, int variant)
{
    Look look = kJobs.at(static_cast<size_t>(job)).look();
    const Variant& v = kVariants.at(static_cast<size_t>(variant));
    if (v.hair != 0) {
        look.hair = MakeRamp(v.hair);
        look.skin = MakeRamp(v.skin);
    }
    return look;
}

Pose JobStandingPose(int job)
{
    return kJobs.at(static_cast<size_t>(job)).pose({ kRowStand, 0, 1, 0, 6 }).value_or(Pose {});
}

std::span<const CastMember> Cast() { return kCast; }

const CastMember* FindCast(std::string_view name)
{
    // The opening's picture spells her name short.
    if (SameName(name, "solei"))
        name = "SOLVEI";
    for (const CastMember& m : kCast)
        if (SameName(name, m.name))
            return &m;
    return nullptr;
}

Look CastLook(const CastMember& member)
{
    return member.job >= 0 ? JobLook(member.job, 0) : TownsfolkLook(member.townsfolk);
}

} // namespace art

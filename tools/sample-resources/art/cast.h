#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "tools/sample-resources/art/art_figure.h"
#include "tools/sample-resources/art/art_player_rows.h"

// Who is drawn: the seven jobs with their looks and poses, the appearance variants a new
// character picks from, and the named cast of the story with the job or townsperson each one
// is. Every picture of a person (field sheet, face, full figure, portrait, cut-in, title)
// starts from here, so one character is drawn the same way everywhere.
namespace art {

struct JobArt {
    const char* key; // the job's name in sheet names and on manifest lines (job=...)
    int job; // the job's number in the animation table
    Look (*look)();
    std::optional<Pose> (*pose)(const CellRole& role);
};

// The jobs in the animation table's order (sordman, acolyte, thief, archer, merchant, magician,
// novice).
std::span<const JobArt> Jobs();
const JobArt* FindJob(std::string_view key);

// A job's look in one of the four picture variants: 0 is the job's own; 1-3 change hair and
// skin and keep the clothes, so the figure still reads as the job.
inline constexpr int kPictureVariants = 4;
Look JobLook(int job, int variant);

// The job's standing pose (the first cell of its standing row, gear carried as in the field).
Pose JobStandingPose(int job);

// A named character: a job of the party (in the job's own variant) or one of the townsfolk.
struct CastMember {
    const char* name; // as the game's file names spell it, upper case (CORVA)
    const char8_t* kana; // the name lettered in pictures
    int job; // 0-6, or -1 for a townsperson
    int townsfolk; // the townsperson's cell of the NPC sheet when job is -1
};

std::span<const CastMember> Cast();
// By name, ignoring case ("corva", "Corva"); the opening's "solei" is Solvei.
const CastMember* FindCast(std::string_view name);
Look CastLook(const CastMember& member);

} // namespace art

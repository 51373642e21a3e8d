#pragma once
#include <optional>
#include <string_view>

#include "tools/sample-resources/art/art_figure.h"

// Faces that show a feeling, for pictures where a head is large enough for one to read (the
// speakers' portraits, the cut-ins, the title): larger eyes with a white and a glint, brows and
// a mouth that move with the expression. The field sprites keep their small plain face.
namespace art {

enum class Expression {
    Calm, // the resting face
    Smile,
    Beaming, // an open, laughing mouth
    Surprised,
    Angry,
    Glare, // narrowed eyes under lowered brows
    Troubled,
    Crying,
    EyesClosed,
    EyesHalf,
    EyesShadowed, // a dark look: the upper face in shadow
    Exasperated,
    Menacing,
};

// The face hook (Look::face) drawing an expression in the head's frame.
PartHook FaceHook(Expression expression);

// What an arm does in a portrait beside the face.
enum class Gesture {
    None,
    Stance, // the weapon raised, ready to fight
    Point, // the near hand points ahead
    HighFive, // the near hand up, palm out
    RaiseItem, // the held item lifted high (a staff)
    HandToFace, // the near hand up at the cheek (wiping a tear)
};

struct SpeakerFace {
    Expression expression = Expression::Calm;
    Gesture gesture = Gesture::None;
};

// A portrait cell's face from the part of the speaker key after the name, as the message
// scripts name it ("NOMAL", "NIRAMI", "EYE_CLOSE", "HI_TOUCH", ...); nullopt for a word the
// scripts do not use.
std::optional<SpeakerFace> SpeakerFaceOf(std::string_view word);

} // namespace art

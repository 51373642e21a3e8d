#pragma once
#include <cstdint>
#include <optional>

#include "tools/sample-resources/tune_score.h"
#include "tools/sample-resources/tune_styles.h"

// Composes a tune in a style by rules: the style's key and mode, its chord progression per
// section, a one-bar motif stated, sequenced onto the next chord, varied and closed on a
// cadence in every phrase, a bass line and a drum part. The tune ends exactly on a bar line
// with the last chord leading back to the first, so restarting it loops without a seam.
namespace samples {

struct TuneOptions {
    uint32_t seed = 0; // 0: from the style's name
    std::optional<int> root; // another key for the same style (a stage's own danger tune)
    std::optional<uint32_t> tempo;
    std::optional<uint32_t> bars; // fewer bars than the form (a short cut for tests)
};

Score ComposeTune(const TuneStyle& style, const TuneOptions& options = {});

} // namespace samples

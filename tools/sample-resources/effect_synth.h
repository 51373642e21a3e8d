#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// The sound-effect synthesiser: an effect is a few layers (a tone or a noise each) mixed and
// brought to one peak level. Recipes (effect_recipes.cpp) are plain records of these numbers.
namespace samples {

inline constexpr uint32_t kEffectRate = 22050;

enum class Wave : uint8_t { Sine, Square, Saw, Triangle, Noise };
enum class Filter : uint8_t { None, LowPass, BandPass, HighPass };

// One voice of an effect. Times are milliseconds from the layer's own start.
struct EffectLayer {
    Wave wave = Wave::Sine;
    double freq = 440; // Hz at the start (for noise: the filter's centre when no cutoff is given)
    double to = 0; // Hz the pitch glides to (0: stays), exponentially over `glide` ms
    double glide = 0; // 0: over the whole layer
    double delay = 0; // when the layer starts
    // Envelope: linear attack, exponential decay to the sustain level, held, then released.
    double attack = 2, decay = 60, sustain = 0, hold = 0, release = 40;
    double gain = 1;
    // Frequency modulation (ratio of the modulator to the pitch, and its depth): bells and metal.
    double fm_ratio = 0, fm_index = 0;
    // Vibrato or tremolo-free warble: rate in Hz and depth in semitones.
    double vibrato_rate = 0, vibrato_depth = 0;
    // Arpeggio: semitone offsets stepped through every `step` ms (empty: one pitch).
    std::string_view steps = {};
    double step = 0;
    // A state-variable filter over the layer, its cutoff gliding from `cutoff` to `cutoff_to`.
    Filter filter = Filter::None;
    double cutoff = 0, cutoff_to = 0, resonance = 0.7;
};

struct EffectRecipe {
    std::string_view name; // what the effect means, as the manifest names it
    std::vector<EffectLayer> layers;
};

// The peak every effect is brought to: -3 dBFS.
inline constexpr double kEffectPeak = 0.7079457843841379;

// Mono 16-bit samples at kEffectRate: the layers mixed, scaled to kEffectPeak, starting and
// ending at silence. The same recipe gives the same samples on every run.
std::vector<int16_t> SynthesiseEffect(const EffectRecipe& recipe);

// Length of a layer in milliseconds (delay + envelope).
double LayerEnd(const EffectLayer& layer);

} // namespace samples

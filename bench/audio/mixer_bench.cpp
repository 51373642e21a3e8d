// The mixer's cost per device block (512 frames, 11.6 ms of sound): voices playing under the
// ceilings, where the limiters only watch, and piled up past them, where they turn the sound down;
// looping (the music's path) and played once (the effects', levelled on their own before the music
// joins them); and the limiter alone on a loud block.
#include "platform/audio/limiter.h"
#include "platform/audio/mixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace plat::audio;

constexpr size_t kBlock = 512;

std::shared_ptr<const PcmData> Effect(float level)
{
    auto pcm = std::make_shared<PcmData>();
    pcm->channels = 1;
    pcm->rate = 22050; // the sample effects' rate: every voice resamples
    for (size_t i = 0; i < 22050; ++i)
        pcm->samples.push_back(level * std::sin(static_cast<float>(i) * 0.07f));
    return pcm;
}

// range(0): voices; range(1): 1 when together they pass the ceiling; range(2): 1 when they are
// effects played once, 0 when they loop as music does.
void MixBlock(benchmark::State& state)
{
    const auto voices = static_cast<int>(state.range(0));
    const float level = state.range(1) != 0 ? 0.7f : 0.7f / static_cast<float>(voices);
    const bool once = state.range(2) != 0;
    Mixer mixer;
    const auto effect = Effect(level);
    std::vector<VoiceId> ids;
    for (int i = 0; i < voices; ++i)
        ids.push_back(mixer.create_buffer(effect));
    std::vector<float> out(kBlock * 2);
    // An effect played once lasts a second (86 blocks); it is started again long before it ends.
    int64_t blocks = 0;
    for (auto _ : state) {
        if (blocks++ % 64 == 0) {
            for (const VoiceId id : ids) {
                mixer.set_position(id, 0);
                mixer.play(id, !once);
            }
        }
        mixer.render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["limited dB"] = std::max(0.0f, -20 * std::log10(mixer.take_lowest_limiter_gain()));
    state.counters["effects dB"] = std::max(0.0f, -20 * std::log10(mixer.take_lowest_effects_gain()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBlock));
}
BENCHMARK(MixBlock)->ArgsProduct({ { 1, 8, 32 }, { 0, 1 }, { 0, 1 } });

void LimiterBlock(benchmark::State& state)
{
    Limiter limiter(kMixRate);
    std::vector<float> loud(kBlock * 2);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = (state.range(0) != 0 ? 3.0f : 0.5f) * std::sin(static_cast<float>(i) * 0.03f);
    std::vector<float> out(loud.size());
    for (auto _ : state) {
        out = loud;
        limiter.process(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBlock));
}
BENCHMARK(LimiterBlock)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();

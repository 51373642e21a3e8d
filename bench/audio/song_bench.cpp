// What a song restarted every frame costs (the game starts a finished song again on its next
// frame): one restart and one frame of sound (735 frames at 60 frames a second), for a song of
// one tick that selects `range(0)` programs, as a very short song planted in the game's folder
// could. The counter is what each frame read from the soundfont.
#include "platform/audio/midi_file.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace plat::audio;

std::vector<uint8_t> OneTickSong(int programs)
{
    std::vector<uint8_t> track;
    for (int program = 0; program < programs; ++program)
        track.insert(track.end(), { 0x00, 0xC0, static_cast<uint8_t>(program) });
    track.insert(track.end(), { 0x01, 0xFF, 0x2F, 0x00 });
    std::vector<uint8_t> file = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k' };
    const auto size = static_cast<uint32_t>(track.size());
    file.insert(file.end(),
        { static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 8),
            static_cast<uint8_t>(size) });
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

void RestartEveryFrame(benchmark::State& state)
{
    std::string error;
    Mixer mixer;
    const VoiceId song = mixer.create_midi(parse_midi(OneTickSong(static_cast<int>(state.range(0))), error));
    if (!mixer.synth_has_sound()) {
        state.SkipWithError(mixer.synth_message().c_str());
        return;
    }
    mixer.midi_play(song, 1);
    mixer.advance(735); // the first play loads the instruments
    const uint64_t read_before = SoundFontBytesRead();
    for (auto _ : state) {
        mixer.midi_play(song, 1);
        mixer.advance(735);
    }
    state.counters["read MB/frame"] = benchmark::Counter(
        static_cast<double>(SoundFontBytesRead() - read_before) / 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(RestartEveryFrame)->Arg(0)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

} // namespace

// MIDI files come from the game's folders and archives: the parser must stay inside the bytes, and
// whatever it accepts must play on the sequencer's clock without running away.

#include "fuzz/fuzz_entry.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/midi_sequencer.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct CountingTarget final : plat::audio::MidiTarget {
    std::size_t frames = 0;
    void send(const plat::audio::MidiEvent& e, const plat::audio::MidiSong& song) override
    {
        if (e.kind == plat::audio::MidiEvent::Kind::SysEx && e.value >= song.sysex.size())
            std::abort();
    }
    void notes_off() override { }
    void reset(const plat::audio::MidiSong&) override { }
    void render(std::size_t n) override { frames += n; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace plat::audio;
    std::string error;
    const auto song = parse_midi({ data, size }, error);
    if (!song)
        return 0;
    if (song->length < 0 || (!song->events.empty() && song->events.back().time > song->length))
        std::abort();
    MidiSequencer sequencer(song);
    sequencer.set_loop_points(song->length / 4, song->length / 2);
    CountingTarget target;
    sequencer.play(2, &target);
    constexpr std::size_t kFrames = 44100;
    sequencer.advance(kFrames, &target);
    int32_t position = 0;
    uint32_t repeats = 0;
    sequencer.status(&position, &repeats);
    if (target.frames != kFrames || position < 0 || position > song->length || repeats > 2)
        std::abort();
    return 0;
}

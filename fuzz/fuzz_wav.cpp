// WAV files come from the game's folders and archives: the reader must keep every chunk inside the
// file whatever the sizes say, and what it accepts must load and stream to the same samples, and
// play from the file's own bytes.

#include "fuzz/fuzz_entry.h"
#include "platform/audio/decoder.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav_reader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace plat::audio;
    MemoryReader reader({ data, size });
    std::string error;
    const auto pcm = load_wav(reader, error);
    if (!pcm)
        return 0;
    if (pcm->frames() == 0 || pcm->frames() * pcm->channels != pcm->samples.size())
        std::abort();
    auto decoder = open_wav_decoder(std::make_unique<MemoryReader>(std::span<const uint8_t>(data, size)), error);
    if (!decoder)
        std::abort();
    std::vector<float> streamed(pcm->samples.size());
    std::size_t frames = 0;
    while (frames < pcm->frames()) {
        const std::size_t got = decoder->read(streamed.data() + frames * pcm->channels, pcm->frames() - frames);
        if (got == 0)
            break;
        frames += got;
    }
    if (frames != pcm->frames() || streamed != pcm->samples)
        std::abort();

    // Sound effects keep the file's bytes and the samples' place in them until they first play.
    reader.seek(0);
    const auto layout = parse_wav(reader, error);
    if (!layout)
        std::abort();
    Mixer mixer;
    const VoiceId voice = mixer.create_buffer(PcmBytes { layout->format, std::vector<uint8_t>(data, data + size),
        static_cast<std::size_t>(layout->data_offset), static_cast<std::size_t>(layout->data_size) });
    if (voice == kNoVoice || mixer.length(voice) != pcm->frames())
        std::abort();
    mixer.play(voice, false);
    std::vector<float> out(2 * 64);
    mixer.render(out.data(), 64);
    return 0;
}

/*
 * Connects the generator to the archive writer and the Ogg Vorbis encoder. WritePack moves every
 * name and byte buffer out of files and then clears the list, so the caller's files are used up
 * whether or not the write succeeds.
 */
#include "tools/sample-resources/pack_output.h"

#include "platform/audio/ogg_encoder.h"
#include "tools/pack/pack_writer.h"
#include "tools/sample-resources/tune_renderer.h"

namespace samples {

bool WritePack(const std::string& path, std::vector<PackedFile>& files, std::string& error)
{
    std::vector<PackSource> sources;
    sources.reserve(files.size());
    for (PackedFile& f : files)
        sources.push_back({ std::move(f.name), std::move(f.data), f.lzss });
    files.clear();
    return PackWriteFile(path, sources, &error);
}

bool EncodeTuneOgg(const Score& score, std::vector<uint8_t>& out, std::string& error)
{
    plat::audio::OggEncodeOptions options;
    options.channels = 2;
    // The tune is rendered at this same rate, so the PCM needs no resampling before encoding.
    options.rate = 22050;
    options.quality = 0.2f;
    return plat::audio::EncodeOggVorbis(RenderScorePcm(score, options.rate), options, out, error);
}

} // namespace samples

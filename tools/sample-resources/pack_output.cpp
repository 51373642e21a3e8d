#include "tools/sample-resources/pack_output.h"

#include <filesystem>
#include <fstream>

#include "platform/audio/ogg_encoder.h"

namespace samples {

bool WritePack(const std::string& path, const std::vector<PackedFile>& files, std::string& error)
{
    // Until the archive writer is in, the files go beside the archive's place, loose.
    const std::string root = std::filesystem::path(path).parent_path().string();
    for (const PackedFile& f : files) {
        std::string out = OutputPath(root, f.name);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(f.data.data()), static_cast<std::streamsize>(f.data.size()));
        if (!file.flush()) {
            error = "cannot write " + out;
            return false;
        }
    }
    return true;
}

bool EncodeTuneOgg(const TuneShape& shape, std::vector<uint8_t>& out, std::string& error)
{
    plat::audio::OggEncodeOptions options;
    options.channels = 2;
    options.rate = 22050;
    options.quality = 0.2f;
    return plat::audio::EncodeOggVorbis(RenderTunePcm(shape, options.rate), options, out, error);
}

} // namespace samples

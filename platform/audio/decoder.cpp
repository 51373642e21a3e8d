/*
 * Opens a decoder for a reader, either as the kind asked for or by sniffing the first bytes. Each
 * open function takes ownership of the reader and sets error when it refuses the data.
 */
#include "platform/audio/decoder.h"

#include <array>
#include <cstring>

#include "platform/audio/wav_reader.h"

namespace plat::audio {

bool looks_like_ogg(ByteReader& reader)
{
    std::array<uint8_t, 4> head {};
    const bool ok = reader.seek(0) && reader.read(head.data(), head.size()) == head.size()
        && std::memcmp(head.data(), "OggS", 4) == 0;
    // Rewinds whether or not the match succeeded, so the next probe or decoder starts at the
    // beginning.
    reader.seek(0);
    return ok;
}

std::unique_ptr<Decoder> open_decoder(DecoderKind kind, std::unique_ptr<ByteReader> reader, std::string& error)
{
    if (!reader) {
        error = "no data to decode";
        return nullptr;
    }
    // A value outside the three kinds falls through the switch to the error below.
    switch (kind) {
    case DecoderKind::Wav:
        return open_wav_decoder(std::move(reader), error);
    case DecoderKind::Vorbis:
        return open_vorbis_decoder(std::move(reader), error);
    case DecoderKind::Mp3:
        return open_mp3_decoder(std::move(reader), error);
    }
    error = "unknown decoder";
    return nullptr;
}

std::unique_ptr<Decoder> open_any_decoder(std::unique_ptr<ByteReader> reader, std::string& error)
{
    if (!reader) {
        error = "no data to decode";
        return nullptr;
    }
    if (looks_like_ogg(*reader))
        return open_vorbis_decoder(std::move(reader), error);
    if (looks_like_wav(*reader))
        return open_wav_decoder(std::move(reader), error);
    // Data that matches neither signature goes to MP3, whose decoder is left to refuse it.
    return open_mp3_decoder(std::move(reader), error);
}

} // namespace plat::audio

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/byte_reader.h"

// A streaming source of float PCM for the mixer's stream voices. Decoders own their reader and
// read it on the thread that renders the mixer, so the reader must not be shared.
namespace plat::audio {

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual uint16_t channels() const = 0; // 1 or 2
    virtual uint32_t rate() const = 0;
    // Decodes up to frames frames of interleaved floats; 0 means the end (or a decoding error).
    virtual size_t read(float* out, size_t frames) = 0;
    // Moves to a frame from the start; false when the source cannot seek there.
    virtual bool seek(uint64_t frame) = 0;
};

enum class DecoderKind { Wav, Vorbis, Mp3 };

// Opens the reader as the given kind; null with error set when the data is not of that kind.
std::unique_ptr<Decoder> open_decoder(DecoderKind kind, std::unique_ptr<ByteReader> reader, std::string& error);

// Chooses the kind from the first bytes: "OggS" is Vorbis, RIFF WAVE is WAV, anything else is
// tried as MP3 (which may start with an ID3 tag or directly with a frame).
std::unique_ptr<Decoder> open_any_decoder(std::unique_ptr<ByteReader> reader, std::string& error);

bool looks_like_ogg(ByteReader& reader);

// Internal constructors, one per file.
std::unique_ptr<Decoder> open_wav_decoder(std::unique_ptr<ByteReader> reader, std::string& error);
std::unique_ptr<Decoder> open_vorbis_decoder(std::unique_ptr<ByteReader> reader, std::string& error);
std::unique_ptr<Decoder> open_mp3_decoder(std::unique_ptr<ByteReader> reader, std::string& error);

} // namespace plat::audio

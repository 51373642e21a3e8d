#pragma once
#include <string>
#include <vector>

#include "tools/sample-resources/generator.h"
#include "tools/sample-resources/tune_score.h"

// The generator's ends that lean on other rooms: the archive writer and the OGG encoder.
namespace samples {

// Writes the files the game may read from an archive into one PACK archive at path, in the
// order given (their bytes are moved out of files).
bool WritePack(const std::string& path, std::vector<PackedFile>& files, std::string& error);

// The tune rendered and encoded as Ogg Vorbis.
bool EncodeTuneOgg(const Score& score, std::vector<uint8_t>& out, std::string& error);

} // namespace samples

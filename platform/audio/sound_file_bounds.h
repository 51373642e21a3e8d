#pragma once
#include <cstdint>

// The longest sound file of each kind the game can use. A file is checked against the bound of
// its kind from its length alone, before a byte of it is read, whether it lies loose in a folder
// or inside an archive: a planted file of gigabytes (a sparse one costs its planter nothing) is
// refused at once rather than read whole, kept, converted or copied.
namespace plat::audio {

// The widest PCM the game's sounds come in: 16-bit stereo at the mixer's own 44.1 kHz.
inline constexpr uint64_t kPcmBytesPerSecond = 44100 * 2 * 2;
// Room for a file's headers, tags and chunks beside the sound itself.
inline constexpr uint64_t kSoundFileOverhead = 1u << 20;

// A sound effect is held whole and made floats when it first plays. Effects last a few seconds;
// the longest a game plays is a jingle or an ambient loop of a minute or so. A minute and a half
// of that widest PCM (some 15 MiB, twice that as floats) is the most one effect may take.
inline constexpr uint64_t kLongestEffectSeconds = 90;
inline constexpr uint64_t kLargestEffectFile = kLongestEffectSeconds * kPcmBytesPerSecond + kSoundFileOverhead;

// A song loops under a scene; a game's longest runs a few minutes. Ten minutes is the longest
// song any bound below allows.
inline constexpr uint64_t kLongestSongSeconds = 600;

// Ogg Vorbis songs are held whole, compressed, and decoded as they play. Vorbis at its highest
// quality codes 44.1 kHz stereo in about 500 kbit/s: ten minutes of it is some 36 MiB.
inline constexpr uint64_t kVorbisHighestBytesPerSecond = 500000 / 8;
inline constexpr uint64_t kLargestHeldSongFile
    = kLongestSongSeconds * kVorbisHighestBytesPerSecond + kSoundFileOverhead;

// MP3 and WAV songs are streamed from their file as they play (a packed one is first copied to the
// temporary folder). The widest of them is uncompressed PCM: ten minutes of it, some 102 MiB.
inline constexpr uint64_t kLargestStreamedSongFile = kLongestSongSeconds * kPcmBytesPerSecond + kSoundFileOverhead;

// A MIDI song is a list of events, held whole. A dense one keeps all 16 channels busy with notes
// and controller sweeps at a couple of hundred events a second each, about 4 bytes an event: ten
// minutes of that is some 7.3 MiB.
inline constexpr uint64_t kLargestMidiFile = kLongestSongSeconds * 16 * 200 * 4 + kSoundFileOverhead;

// What the decoder library holds whole: an effect or a Vorbis song, whichever it is.
inline constexpr uint64_t kLargestHeldSoundFile
    = kLargestEffectFile > kLargestHeldSongFile ? kLargestEffectFile : kLargestHeldSongFile;

} // namespace plat::audio

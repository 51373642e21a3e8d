#include "platform/audio/synth.h"

#include <fluidsynth.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace plat::audio {
namespace {

    // General MIDI's percussion channel (the tenth) and the bank its kits sit in.
    constexpr int kDrumChannel = 9;
    constexpr int kDrumBank = 128;
    // Shifts every bank of the soundfont out of reach of a General MIDI bank number (0-16383).
    constexpr int kOutOfReachBankOffset = 1 << 20;

    // Once per process, before the first settings are made.
    void prepare_fluidsynth()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
                fluid_set_log_function(level, nullptr, nullptr);
            // The synth renders only into the mixer and never opens an audio driver of its own. With
            // every driver registered, making settings lists SDL's audio devices (FluidSynth links
            // SDL), from whatever thread makes them, while the output starts, opens or stops SDL's
            // audio on others, and SDL does not guard those calls between threads. An empty list
            // leaves the drivers, and with them SDL, untouched.
            const char* no_drivers[] = { nullptr };
            fluid_audio_driver_register(no_drivers);
        });
    }

    // The soundfont is read through these, as the library's own reader would, so that what is read
    // from it can be counted.
    std::atomic<uint64_t> g_soundfont_bytes_read { 0 };

    void* open_soundfont(const char* path) { return std::fopen(path, "rb"); }

    int read_soundfont(void* buffer, fluid_long_long_t count, void* file)
    {
        if (count < 0 || std::fread(buffer, 1, static_cast<size_t>(count), static_cast<FILE*>(file)) != size_t(count))
            return FLUID_FAILED;
        g_soundfont_bytes_read += static_cast<uint64_t>(count);
        return FLUID_OK;
    }

    int seek_soundfont(void* file, fluid_long_long_t offset, int origin)
    {
        return ::fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    }

    fluid_long_long_t tell_soundfont(void* file) { return ::ftello(static_cast<FILE*>(file)); }

    int close_soundfont(void* file) { return std::fclose(static_cast<FILE*>(file)) == 0 ? FLUID_OK : FLUID_FAILED; }

} // namespace

std::string DefaultSoundFont()
{
    struct stat info { };
    if (::stat(kFullSoundFont, &info) == 0 && S_ISREG(info.st_mode))
        return kFullSoundFont;
    return kSmallSoundFont;
}

uint64_t SoundFontBytesRead() { return g_soundfont_bytes_read.load(); }

double SynthGain(const std::string& soundfont)
{
    return soundfont == kSmallSoundFont ? kSmallSoundFontGain : kSynthGain;
}

std::unique_ptr<Synth> Synth::create(const std::string& soundfont, uint32_t sample_rate)
{
    std::unique_ptr<Synth> synth(new Synth());
    struct stat info { };
    if (soundfont.empty() || ::stat(soundfont.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        synth->message_ = "soundfont " + soundfont + " not found: MIDI music plays silently";
        return synth;
    }
    prepare_fluidsynth();
    synth->settings_ = new_fluid_settings();
    if (!synth->settings_) {
        synth->message_ = "FluidSynth settings could not be created: MIDI music plays silently";
        return synth;
    }
    fluid_settings_setnum(synth->settings_, "synth.sample-rate", sample_rate);
    fluid_settings_setint(synth->settings_, "synth.cpu-cores", 1);
    fluid_settings_setint(synth->settings_, "synth.lock-memory", 0);
    fluid_settings_setnum(synth->settings_, "synth.gain", SynthGain(soundfont));
    // A full General MIDI bank holds about 140 MB of samples and a tune uses four of its
    // instruments: only the samples of the programs a song selects are loaded, when it selects
    // them (a few tens of megabytes, and the bank opens in a fraction of the time).
    fluid_settings_setint(synth->settings_, "synth.dynamic-sample-loading", 1);
    synth->synth_ = new_fluid_synth(synth->settings_);
    if (!synth->synth_) {
        synth->message_ = "FluidSynth could not be started: MIDI music plays silently";
        return synth;
    }
    // Tried before the library's own loader, which it is but for the counting.
    if (fluid_sfloader_t* loader = new_fluid_defsfloader(synth->settings_)) {
        fluid_sfloader_set_callbacks(
            loader, open_soundfont, read_soundfont, seek_soundfont, tell_soundfont, close_soundfont);
        fluid_synth_add_sfloader(synth->synth_, loader);
    }
    // Loaded without selecting any program: see DefaultPrograms.
    synth->soundfont_id_ = fluid_synth_sfload(synth->synth_, soundfont.c_str(), 0);
    if (synth->soundfont_id_ == FLUID_FAILED) {
        delete_fluid_synth(synth->synth_);
        synth->synth_ = nullptr;
        synth->message_ = "soundfont " + soundfont + " could not be loaded: MIDI music plays silently";
        return synth;
    }
    synth->message_ = "MIDI synth ready with " + soundfont;
    return synth;
}

Synth::~Synth()
{
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
}

void Synth::send(const MidiEvent& event, const MidiSong& song)
{
    if (!synth_)
        return;
    if (event.kind == MidiEvent::Kind::SysEx) {
        if (event.value < song.sysex.size()) {
            const auto& body = song.sysex[event.value];
            if (!body.empty())
                fluid_synth_sysex(synth_, reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()),
                    nullptr, nullptr, nullptr, 0);
        }
        return;
    }
    if (event.kind != MidiEvent::Kind::Channel)
        return;
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth_, channel, event.data1);
        break;
    case 0x90:
        if (event.data2 != 0 && defaults_.take(channel))
            select_default(channel);
        // A note-on with velocity 0 is a note-off; FluidSynth treats it so.
        fluid_synth_noteon(synth_, channel, event.data1, event.data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth_, channel, event.data1, event.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth_, channel, event.data1, event.data2);
        break;
    case 0xC0:
        defaults_.chosen(channel);
        fluid_synth_program_change(synth_, channel, event.data1);
        keep_loaded(channel);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth_, channel, event.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth_, channel, event.data1 | (event.data2 << 7));
        break;
    default:
        break;
    }
}

void Synth::notes_off()
{
    if (synth_)
        fluid_synth_all_notes_off(synth_, -1);
}

std::array<bool, 16> DefaultPrograms::played_by_default(const MidiSong& song)
{
    std::array<bool, 16> played {};
    std::array<bool, 16> decided {};
    for (const MidiEvent& e : song.events) {
        if (e.kind != MidiEvent::Kind::Channel)
            continue;
        const size_t channel = e.status & 0x0F;
        const uint8_t kind = e.status & 0xF0;
        if (decided[channel] || (kind != 0xC0 && !(kind == 0x90 && e.data2 != 0)))
            continue;
        decided[channel] = true;
        played[channel] = kind == 0x90;
    }
    return played;
}

void Synth::select_default(int channel)
{
    fluid_synth_program_select(synth_, channel, soundfont_id_, channel == kDrumChannel ? kDrumBank : 0, 0);
    keep_loaded(channel);
}

void Synth::keep_loaded(int channel)
{
    // The program the channel really got: a missing one falls back to another of the soundfont.
    fluid_preset_t* preset = fluid_synth_get_channel_preset(synth_, channel);
    if (!preset)
        return;
    const std::pair<int, int> program { fluid_preset_get_banknum(preset), fluid_preset_get_num(preset) };
    if (kept_.insert(program).second)
        fluid_synth_pin_preset(synth_, soundfont_id_, program.first, program.second);
}

void Synth::reset(const MidiSong& song)
{
    if (!synth_)
        return;
    // The reset would select every channel's default program, and the synth would load the samples
    // of the piano and the drum kit (a tenth of a second, and megabytes) only to drop most of them
    // again below. With the soundfont's banks out of reach for the reset, no channel finds a program
    // and nothing loads; the channels are otherwise reset alike, and the song selects what it plays.
    fluid_synth_set_bank_offset(synth_, soundfont_id_, kOutOfReachBankOffset);
    fluid_synth_system_reset(synth_);
    fluid_synth_set_bank_offset(synth_, soundfont_id_, 0);
    // Another song lets the last one's programs go (those it shares are read again as it selects
    // them); the same song, restarted, finds everything it plays still loaded.
    if (&song != kept_for_) {
        for (const auto& [bank, number] : kept_)
            fluid_synth_unpin_preset(synth_, soundfont_id_, bank, number);
        kept_.clear();
        kept_for_ = &song;
    }
    // Default programs only where the song plays them.
    const std::array<bool, 16> played = DefaultPrograms::played_by_default(song);
    defaults_.reset();
    for (int channel = 0; channel < 16; ++channel) {
        if (played[size_t(channel)]) {
            select_default(channel);
            defaults_.chosen(channel);
        } else {
            fluid_synth_unset_program(synth_, channel);
        }
    }
}

void Synth::render(size_t frames)
{
    if (!out_)
        return;
    if (synth_)
        fluid_synth_write_float(synth_, static_cast<int>(frames), out_, 0, 2, out_, 1, 2);
    else
        std::memset(out_, 0, frames * 2 * sizeof(float));
    out_ += frames * 2;
}

} // namespace plat::audio

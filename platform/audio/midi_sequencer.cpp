#include "platform/audio/midi_sequencer.h"

#include <algorithm>

namespace plat::audio {
namespace {

    // A frame is 768 x 1e6 units; a tick costs tempo (us per quarter) x rate units. Integer units
    // keep the clock exact over any number of frames.
    constexpr int64_t kUnitsPerFrame = int64_t { kMusicTicksPerQuarter } * 1000000;
    // Bounds a look-ahead so that ticks x cost stays inside 64 bits.
    constexpr int64_t kMaxLookAhead = int64_t { 1 } << 22;

} // namespace

MidiSequencer::MidiSequencer(std::shared_ptr<const MidiSong> song, uint32_t sample_rate)
    : song_(std::move(song))
    , rate_(std::max<uint32_t>(sample_rate, 1))
{
}

void MidiSequencer::set_start_point(int32_t time) { start_point_ = std::clamp(time, 0, song_->length); }

void MidiSequencer::set_loop_points(int32_t start, int32_t end)
{
    loop_start_ = std::clamp(start, 0, song_->length);
    loop_end_ = std::clamp(end, 0, song_->length);
}

int32_t MidiSequencer::loop_end() const { return loop_end_ ? loop_end_ : song_->length; }

void MidiSequencer::set_tempo(uint32_t tempo)
{
    if (tempo == tempo_)
        return;
    // Keep the fraction of the current tick when the tick's cost changes.
    const double fraction = static_cast<double>(remainder_) / static_cast<double>(tick_cost());
    tempo_ = tempo;
    remainder_
        = std::clamp<int64_t>(static_cast<int64_t>(fraction * static_cast<double>(tick_cost())), 0, tick_cost() - 1);
}

void MidiSequencer::play(uint32_t repeats, MidiTarget* target)
{
    repeats_ = repeats;
    repeats_to_play_ = repeats;
    started_ = true;
    sounding_ = true;
    position_ = start_point_;
    elapsed_ = 0;
    remainder_ = 0;
    tempo_ = song_->tempo_at(start_point_);
    next_event_ = song_->first_event_at(start_point_);
    if (target)
        join(*target);
}

void MidiSequencer::join(MidiTarget& target)
{
    target.reset(*song_);
    // Programs and controllers set before the start point still hold when playing from it.
    for (size_t i = 0; i < next_event_; ++i) {
        const MidiEvent& e = song_->events[i];
        const uint8_t kind = e.status & 0xF0;
        if (e.kind == MidiEvent::Kind::SysEx
            || (e.kind == MidiEvent::Kind::Channel && kind != 0x80 && kind != 0x90 && kind != 0xA0))
            target.send(e, *song_);
    }
}

void MidiSequencer::stop(MidiTarget* target)
{
    if (target && sounding_)
        target->notes_off();
    started_ = false;
    sounding_ = false;
}

size_t MidiSequencer::frames_until(int64_t ticks) const
{
    if (ticks <= 0)
        return 0;
    ticks = std::min(ticks, kMaxLookAhead);
    const int64_t need = ticks * tick_cost() - remainder_;
    return static_cast<size_t>((need + kUnitsPerFrame - 1) / kUnitsPerFrame);
}

void MidiSequencer::run_clock(size_t frames)
{
    // Split very long advances so frames x units stays far from overflow.
    while (frames > 0) {
        const size_t step = std::min<size_t>(frames, size_t { 1 } << 30);
        const int64_t total = remainder_ + static_cast<int64_t>(step) * kUnitsPerFrame;
        const int64_t ticks = total / tick_cost();
        remainder_ = total % tick_cost();
        position_ += ticks;
        elapsed_ += ticks;
        frames -= step;
    }
}

void MidiSequencer::advance(size_t frames, MidiTarget* target)
{
    while (true) {
        int64_t boundary = INT64_MAX;
        if (sounding_) {
            const int32_t end = loop_end();
            const bool looping = repeats_to_play_ != 0 && loop_start_ < end;
            const int64_t stop_at = looping ? end : song_->length;
            const auto& events = song_->events;
            while (next_event_ < events.size() && events[next_event_].time <= position_
                && events[next_event_].time < stop_at + (looping ? 0 : 1)) {
                const MidiEvent& e = events[next_event_++];
                if (e.kind == MidiEvent::Kind::Tempo)
                    set_tempo(e.value);
                if (target)
                    target->send(e, *song_);
            }
            if (looping && position_ >= end) {
                if (target)
                    target->notes_off();
                // A clock step that overshot the end (very fast tempos) keeps its overshoot, so a
                // tiny loop costs one jump per step rather than one per pass.
                const int64_t span = end - loop_start_;
                int64_t passes = 1 + (position_ - end) / span;
                if (repeats_to_play_ != kRepeatInfinite) {
                    passes = std::min<int64_t>(passes, repeats_to_play_);
                    repeats_to_play_ -= static_cast<uint32_t>(passes);
                }
                position_ -= passes * span;
                next_event_ = song_->first_event_at(static_cast<int32_t>(position_));
                set_tempo(song_->tempo_at(static_cast<int32_t>(position_)));
                continue;
            }
            if (position_ >= song_->length) {
                if (target)
                    target->notes_off();
                sounding_ = false;
                continue;
            }
            boundary = stop_at;
            if (next_event_ < events.size())
                boundary = std::min<int64_t>(boundary, events[next_event_].time);
        }
        if (frames == 0)
            return;
        size_t step = frames;
        if (boundary != INT64_MAX)
            step = std::min(step, frames_until(boundary - position_));
        if (step == 0)
            step = 1; // an event due now was dispatched above; never stall
        if (target)
            target->render(step);
        run_clock(step);
        frames -= step;
    }
}

bool MidiSequencer::status(int32_t* position_out, uint32_t* repeats_out) const
{
    if (!started_)
        return false;
    int64_t position = start_point_ + elapsed_;
    uint32_t repeats = repeats_;
    const int64_t loop_start = loop_start_;
    const int64_t end = loop_end();
    if (repeats != 0 && loop_start < end && position > end) {
        const int64_t span = end - loop_start;
        const int64_t past = position - loop_start;
        // loop start + repeats x span < position, written so it cannot overflow.
        if (repeats != kRepeatInfinite && static_cast<int64_t>(repeats) <= (past - 1) / span) {
            position -= static_cast<int64_t>(repeats) * span;
            repeats = 0;
        } else if (position > loop_start) {
            if (repeats != kRepeatInfinite)
                repeats -= static_cast<uint32_t>(past / span);
            position = past % span + loop_start;
        }
    }
    position = std::min<int64_t>(position, kMaxMusicTime);
    position = std::min<int64_t>(position, song_->length);
    if (position_out)
        *position_out = static_cast<int32_t>(position);
    if (repeats_out)
        *repeats_out = repeats;
    return repeats != 0 || position < song_->length;
}

} // namespace plat::audio

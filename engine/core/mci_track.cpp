#include "engine/core/mci_track.h"

#include <vector>

namespace {

constexpr uint32_t kMciNotifySuccessful = 0x0001;

struct MciState {
    bool open = false;
    bool playing = false;
    bool loop = false;
    uint32_t deviceId = 0;
    std::vector<uint32_t> trackStarts; // start position of each track, one past the last at the end
    uint32_t fromTrack = 0;
    uint32_t toTrack = 0;
};

MciState& State()
{
    static MciState state;
    return state;
}

} // namespace

bool MciPlay(uint32_t fromTrack, uint32_t toTrack, bool loop)
{
    MciState& mci = State();
    if (!mci.open || mci.playing)
        return false;
    // A device would play here; with none open the call has already returned.
    if (fromTrack >= mci.trackStarts.size() || toTrack + 1 >= mci.trackStarts.size() || fromTrack > toTrack) {
        MciClose();
        return false;
    }
    mci.fromTrack = fromTrack;
    mci.toTrack = toTrack;
    mci.loop = loop;
    mci.playing = true;
    return true;
}

void MciClose()
{
    MciState& mci = State();
    if (!mci.open)
        return;
    mci = MciState {};
}

bool MciOnNotify(uint32_t flags, uint32_t deviceId)
{
    MciState& mci = State();
    if (!mci.open || deviceId != mci.deviceId)
        return false;
    if (flags == kMciNotifySuccessful) {
        mci.playing = false;
        if (mci.loop)
            MciPlay(mci.fromTrack, mci.toTrack, mci.loop);
    }
    return true;
}

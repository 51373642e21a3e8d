#include "game/frontend/net_refusal_log.h"

#include "engine/core/log.h"
#include "platform/net/net.h"

RefusalLog::Tally& RefusalLog::Find(uint32_t address, double now)
{
    // With every tally in use, the one seen longest ago makes room; the table is never empty, so
    // there always is one.
    Tally* free = nullptr;
    Tally* oldest = &m_tallies.front();
    for (Tally& tally : m_tallies) {
        if (tally.used && tally.address == address)
            return tally;
        if (!tally.used && !free)
            free = &tally;
        if (tally.used && tally.lastSeen < oldest->lastSeen)
            oldest = &tally;
    }
    if (free) {
        *free = Tally { address, true, 0, 0, now, now };
        return *free;
    }
    // A flood from many addresses must not write a line per address: what the pushed-out one
    // still had counted joins the shared line instead.
    if (oldest->counted > 0) {
        if (m_othersCounted == 0)
            m_othersSince = now;
        m_othersCounted += oldest->counted;
    }
    *oldest = Tally { address, true, 0, 0, now, now };
    return *oldest;
}

bool RefusalLog::Admit(uint32_t address, double now)
{
    if (now - m_secondStart >= kSummaryMs) {
        m_secondStart = now;
        m_fullThisSecond = 0;
    }
    Tally& tally = Find(address, now);
    if (tally.counted == 0 && now - tally.lastSeen >= kForgetMs)
        tally.inFull = 0;
    tally.lastSeen = now;
    if (tally.inFull < kLinesInFull && m_fullThisSecond < kLinesPerSecond) {
        ++tally.inFull;
        ++m_fullThisSecond;
        return true;
    }
    if (tally.counted == 0)
        tally.countSince = now;
    ++tally.counted;
    return false;
}

void RefusalLog::Flush(double now)
{
    for (Tally& tally : m_tallies) {
        if (!tally.used || tally.counted == 0 || now - tally.countSince < kSummaryMs)
            continue;
        LogPrintRed("NetSession : %u more packets from %s refused in %.1f s", tally.counted,
            plat::net::ipv4_text(tally.address).c_str(), (now - tally.countSince) / 1000.0);
        LogNewLine();
        tally.counted = 0;
    }
    if (m_othersCounted > 0 && now - m_othersSince >= kSummaryMs) {
        LogPrintRed("NetSession : %u more packets from other addresses refused in %.1f s", m_othersCounted,
            (now - m_othersSince) / 1000.0);
        LogNewLine();
        m_othersCounted = 0;
    }
}

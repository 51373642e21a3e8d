#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// What the lobby refuses goes to the log, but a peer that floods it with junk must not fill the
// disk: each address gets its first few lines in full, then one line a second with the count of
// what was refused since. An address that has been quiet for a while gets its full lines back.
// Times are the session's clock in milliseconds.
class RefusalLog {
public:
    static constexpr int kLinesInFull = 5;
    static constexpr int kLinesPerSecond = 20; // full lines from every address together
    static constexpr double kSummaryMs = 1000;
    static constexpr double kForgetMs = 10000;
    static constexpr size_t kAddresses = 32;

    // True when the caller should write the refusal in full; otherwise it has been counted.
    bool Admit(uint32_t address, double now);
    // Writes the summary lines that are due. The session calls it every frame.
    void Flush(double now);
    void Clear() { *this = RefusalLog {}; }

private:
    struct Tally {
        uint32_t address = 0;
        bool used = false;
        int inFull = 0;
        uint32_t counted = 0; // refusals not yet in a summary
        double countSince = 0;
        double lastSeen = 0;
    };
    Tally& Find(uint32_t address, double now);

    std::array<Tally, kAddresses> m_tallies {};
    // Counts of addresses pushed out of the table by newer ones, summed into one line.
    uint32_t m_othersCounted = 0;
    double m_othersSince = 0;
    int m_fullThisSecond = 0;
    double m_secondStart = 0;
};

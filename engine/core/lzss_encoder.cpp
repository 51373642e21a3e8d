/*
 * Compresses bytes into the stream LzssDecodeStream reads. At each position it follows a hash
 * chain of earlier positions that share the next three bytes, takes the longest match inside the
 * window, and emits a reference of 3 to 18 bytes, or a literal when no match is that long.
 * GroupWriter packs the items eight to a flag byte, and LzssEncodeBlock puts the header in front.
 */
#include "engine/core/lzss_encoder.h"

#include "platform/os/le_bytes.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kWindow = 4096;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
constexpr unsigned kRingStart = 0xFF0;
constexpr std::size_t kHashSize = 1 << 14;
// Longer chains compress a little better and cost time; resources are packed once.
constexpr int kMaxChain = 256;

unsigned Hash3(const uint8_t* p) { return ((p[0] << 6) ^ (p[1] << 3) ^ p[2]) & (kHashSize - 1); }

// Collects up to eight items behind one flag byte.
class GroupWriter {
public:
    explicit GroupWriter(std::vector<uint8_t>& out)
        : out_(out)
    {
    }
    void Literal(uint8_t c)
    {
        Begin();
        out_[flagAt_] |= static_cast<uint8_t>(1u << count_);
        out_.push_back(c);
        ++count_;
    }
    void Reference(unsigned ringPos, std::size_t length)
    {
        Begin();
        out_.push_back(static_cast<uint8_t>(ringPos & 0xFF));
        // For ring position 0x534 and length 5 this writes 0x34, then 0x52, the same pair the
        // decoder reads back.
        out_.push_back(static_cast<uint8_t>(((ringPos >> 4) & 0xF0) | (length - kMinMatch)));
        ++count_;
    }

private:
    void Begin()
    {
        // A flag byte opens before the first item and after every eighth; literals set their bit
        // in it, and references leave theirs zero.
        if (count_ == 8 || count_ == 0) {
            flagAt_ = out_.size();
            out_.push_back(0);
            count_ = 0;
        }
    }
    std::vector<uint8_t>& out_;
    std::size_t flagAt_ = 0;
    unsigned count_ = 0;
};

} // namespace

std::vector<uint8_t> LzssEncodeStream(std::span<const uint8_t> data)
{
    std::vector<uint8_t> out;
    // Literals alone are the worst case: n bytes plus one flag byte for each eight.
    out.reserve(data.size() + data.size() / 8 + 1);
    GroupWriter writer(out);
    std::vector<int> head(kHashSize, -1);
    std::vector<int> prev(data.size(), -1);
    const std::size_t n = data.size();

    auto insert = [&](std::size_t i) {
        // The last two positions have no three bytes to hash, so they never enter a chain.
        if (i + kMinMatch > n)
            return;
        const unsigned h = Hash3(&data[i]);
        prev[i] = head[h];
        head[h] = static_cast<int>(i);
    };

    std::size_t i = 0;
    while (i < n) {
        std::size_t bestLength = 0;
        std::size_t bestFrom = 0;
        if (i + kMinMatch <= n) {
            const std::size_t limit = std::min(kMaxMatch, n - i);
            int chain = kMaxChain;
            // Byte j of the output sits at ring position 0xFF0 + j, and stays there until 4096 more
            // bytes are written, so any earlier byte within the window can be referenced. Matches
            // may run into the bytes they produce, as the decoder allows.
            for (int j = head[Hash3(&data[i])]; j >= 0 && chain-- > 0; j = prev[static_cast<std::size_t>(j)]) {
                const std::size_t from = static_cast<std::size_t>(j);
                // Chains run from newest to oldest, so the first candidate outside the window ends
                // the search.
                if (i - from >= kWindow)
                    break;
                std::size_t length = 0;
                while (length < limit && data[from + length] == data[i + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestFrom = from;
                    if (length == limit)
                        break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            // For a match starting at byte 20, the ring position is (0xFF0 + 20) & 0xFFF = 0x004.
            writer.Reference(static_cast<unsigned>((kRingStart + bestFrom) & (kWindow - 1)), bestLength);
            // Every position a match covers is entered, so later matches can start inside it.
            for (std::size_t k = 0; k < bestLength; ++k)
                insert(i + k);
            i += bestLength;
        } else {
            writer.Literal(data[i]);
            insert(i);
            ++i;
        }
    }
    return out;
}

// An empty input gives a header of size 0 and no stream, which LzssDecode rejects.
std::vector<uint8_t> LzssEncodeBlock(std::span<const uint8_t> data)
{
    const auto size = static_cast<uint32_t>(data.size());
    std::vector<uint8_t> block { 'L', 'Z', 'S', 'S' };
    plat::le::append_u32(block, size);
    const std::vector<uint8_t> stream = LzssEncodeStream(data);
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

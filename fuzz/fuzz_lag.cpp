// LAG image archives come from files a player can replace or damage: any bytes must be refused or
// give a picture inside the size limits whose texels and DDS form fill exactly their buffers.

#include "engine/render2d/lag_format.h"
#include "fuzz/fuzz_entry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

void TryEntry(std::span<const uint8_t> bytes, const char* name)
{
    LagMemorySource source(bytes);
    LagEntryHeader header;
    std::vector<uint8_t> raw;
    if (LagReadEntry(source, name, header, &raw) != LagReadResult::Ok)
        return;
    if (!LagSizeAcceptable(header.width, header.height))
        std::abort();
    if (raw.size() != LagRawSize(header.width, header.height, header.format))
        std::abort();
    std::vector<uint8_t> dds(kLagDdsHeaderSize + size_t(header.width) * header.height * 4);
    LagConvertPixels(header.width, header.height, header.format, raw.data(), kLagBytes, dds.data() + kLagDdsHeaderSize);
    LagWriteDdsHeader(dds.data(), header.width, header.height);
    if (std::memcmp(dds.data(), "DDS ", 4) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    TryEntry(bytes, "pic");
    // The first entry's own name, whatever it holds (16 bytes with no terminator included).
    if (size >= kLagFileHeaderSize + kLagNameSize) {
        const std::string first(reinterpret_cast<const char*>(data + kLagFileHeaderSize), kLagNameSize);
        TryEntry(bytes, first.c_str());
    }
    return 0;
}

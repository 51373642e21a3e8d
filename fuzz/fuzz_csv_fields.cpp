// The enemy table and the message scripts are text a player can edit: any line must read each
// field without running past the line or the destination buffer.

#include "fuzz/fuzz_entry.h"
#include "game/framework/csv_fields.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    for (int32_t n = 0; n < 8; ++n) {
        int32_t i = 0;
        float f = 0.0f;
        double d = 0.0;
        ReadCsvInt(&i, line.c_str(), n);
        ReadCsvFloat(&f, line.c_str(), n);
        ReadCsvNumber(&d, line.c_str(), n);
        // A guard byte after the buffer must survive every read.
        char buffer[9];
        buffer[8] = 0x5A;
        if (ReadCsvString(buffer, 8, line.c_str(), n) && std::strlen(buffer) > 7)
            std::abort();
        if (buffer[8] != 0x5A)
            std::abort();
    }
    return 0;
}

#include "platform/rand/rand.h"

namespace plat::rand {
namespace {
    uint32_t state = 1;
}

void srand(uint32_t seed) { state = seed; }

int rand()
{
    state = state * 214013u + 2531011u;
    // State wraps modulo 2^32; bits 16 to 30 give the 0..32767 result.
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

} // namespace plat::rand

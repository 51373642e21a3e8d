#include "tests/support/back_buffer.h"

namespace scenario {

// The engine has no drawing device yet: there is no frame to read.
std::optional<Image> ReadBackBuffer() { return std::nullopt; }

} // namespace scenario

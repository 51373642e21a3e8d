/*
 * Holds two borrowed pointers set by PublishOptionOverlay; GetOptinoData falls back to a default
 * record, and OptionOverlayClosed treats a null state as closed.
 */
#include "game/framework/option_switches.h"

namespace {

const OptinoData kDefaultOptions {};
const OptinoData* g_options = nullptr;
const uint32_t* g_state = nullptr;
constexpr uint32_t kClosed = 0;

} // namespace

void PublishOptionOverlay(const OptinoData* options, const uint32_t* state)
{
    g_options = options;
    g_state = state;
}

const OptinoData& GetOptinoData() { return g_options != nullptr ? *g_options : kDefaultOptions; }

bool OptionOverlayClosed() { return g_state == nullptr || *g_state == kClosed; }

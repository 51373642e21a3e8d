/*
 * Turns the TESSALY_HEADLESS_KEYS text into a per-refresh key script and queues it once on the
 * input module's script queue. parse_key_presses gathers the keys held at each zero-based refresh
 * in a sorted map, then lays them out as a dense vector of steps for queue_script.
 */
#include "platform/input/environment_script.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace plat::input {
namespace {

    constexpr size_t kHeldRefreshes = 2;
    // A bound on the script's length: a run of more refreshes than this is not unattended CI.
    constexpr uint64_t kLastFrame = 1'000'000;

    // The whole text must be one unsigned number. A leading 0x or 0X switches to hex only when
    // digits follow it, so "0x" alone is read as decimal and fails. Signs, spaces or trailing
    // characters also fail.
    std::optional<uint64_t> parse_number(std::string_view text)
    {
        int base = 10;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            text.remove_prefix(2);
            base = 16;
        }
        uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

} // namespace

std::optional<std::vector<ScriptStep>> parse_key_presses(std::string_view text)
{
    std::map<uint64_t, std::set<uint32_t>> down; // refresh (from 0) -> keys held
    // Checked before the loop, which would otherwise take "5:28," as one item and stop at the
    // empty remainder.
    if (!text.empty() && text.back() == ',')
        return std::nullopt;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view {} : text.substr(comma + 1);
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        const auto frame = parse_number(item.substr(0, colon));
        const auto key = parse_number(item.substr(colon + 1));
        if (!frame || !key || *frame == 0 || *frame > kLastFrame || *key == 0
            || *key >= static_cast<uint64_t>(kKeyCount))
            return std::nullopt;
        // Frame 3 covers refreshes 2 and 3 counted from 0; the set merges a key listed twice for
        // the same refresh and keeps keys in ascending order.
        for (size_t held = 0; held < kHeldRefreshes; ++held)
            down[*frame - 1 + held].insert(static_cast<uint32_t>(*key));
    }
    std::vector<ScriptStep> steps;
    if (down.empty())
        return steps;
    // Dense from refresh 0 to the last one held, so gaps become steps with no keys. For example,
    // "3:28" gives four steps, the first two empty; kLastFrame caps the size at 1,000,001.
    steps.resize(down.rbegin()->first + 1);
    for (const auto& [refresh, keys] : down)
        steps[refresh].keys.assign(keys.begin(), keys.end());
    return steps;
}

void queue_environment_key_presses()
{
    static bool done = false;
    if (done || !scripted())
        return;
    // Set only once the backend is scripted, so an earlier call does not use up the single read; a
    // malformed value is reported once.
    done = true;
    const char* text = std::getenv("TESSALY_HEADLESS_KEYS");
    if (!text || !*text)
        return;
    if (auto steps = parse_key_presses(text))
        queue_script(std::move(*steps));
    else
        std::fprintf(
            stderr, "TESSALY_HEADLESS_KEYS: \"%s\" is not frame:key[,frame:key...]; nothing is pressed\n", text);
}

} // namespace plat::input

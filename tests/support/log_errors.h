#pragma once
// The failures a game's log records, as scripts/log-errors.sh finds them for a player's session:
// its red fragments, but for the two notices red also marks that are not failures (an object's
// destruction, "CSprite2D Destruct [...]", and a handle's release, "ZoroMusic_Release").
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// Each line that records a failure, as UTF-8 text without its markup (the operation's name beside
// the failure), in the log's order.
std::vector<std::string> LogErrors(std::string_view log);

// Success when the log records no failure; else the failures, one a line:
//     EXPECT_TRUE(scenario::LogHasNoErrors(result.log));
::testing::AssertionResult LogHasNoErrors(std::string_view log);

} // namespace scenario

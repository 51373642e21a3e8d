/*
 * Compares RandSeed's state with std::mt19937's, read back from its streamed text, for three
 * seeds.
 */
#include "engine/core/rand_seed.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// The standard library's engine writes its state words first when streamed.
std::vector<uint32_t> StandardState(uint32_t seed)
{
    std::mt19937 engine(seed);
    std::stringstream text;
    text << engine;
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < kRandStateSize; ++i) {
        uint32_t word = 0;
        text >> word;
        words.push_back(word);
    }
    return words;
}

TEST(RandSeed, GivesTheStandardInitialState)
{
    // The standard default seed, zero, and the largest seed.
    for (uint32_t seed : { 5489u, 0u, 0xFFFFFFFFu }) {
        RandSeed(seed);
        const auto& state = RandGetState();
        EXPECT_EQ(std::vector<uint32_t>(state.begin(), state.end()), StandardState(seed)) << seed;
        // After seeding, the index is 624, the same as the state size.
        EXPECT_EQ(RandGetIndex(), kRandStateSize);
    }
    RandSeed(5489);
    // A fixed word for seed 5489 that does not depend on the standard library's engine.
    EXPECT_EQ(RandGetState()[1], 1301868182u);
}

} // namespace

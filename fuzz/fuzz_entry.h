// The entry point every fuzz target defines: libFuzzer calls it in fuzzing builds, replay_main.cpp
// calls it over the kept corpus in ordinary builds.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

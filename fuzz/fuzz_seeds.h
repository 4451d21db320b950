// Seeds of a fuzz target. A target defines FuzzSeeds() to hand the replay
// driver well-formed inputs built with the test-support writers; the driver
// runs them and deterministic mutations of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<std::vector<uint8_t>> FuzzSeeds();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

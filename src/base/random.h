// The game's one random generator: the classic C runtime sequence
// (state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF).
// Effects, minigames and patterns are defined by their successive calls,
// so every part of the engine draws from this generator and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

constexpr int kRandMax = 0x7FFF;

// Seeds the shared generator, as srand does.
void SeedRandom(uint32_t seed);
// Next value 0..32767 of the shared generator.
int Rand();
// The raw state, for tests that need to save and restore a sequence.
uint32_t RandomState();
void SetRandomState(uint32_t state);

// For tests: Rand answers these values, in order, before the generator
// carries on from its state (an empty list ends a script at once).
void ScriptRandom(std::vector<int> values);
// The scripted values not yet drawn.
size_t ScriptedRandomLeft();

}  // namespace base

/*
 * Draws come from a scripted list until it runs out, then from a wrapping 32-bit state that
 * scripted draws leave untouched.
 */
#include "base/random.h"

#include <utility>

namespace base {
namespace {
uint32_t g_state = 1;  // the C runtime's state before any srand
std::vector<int> g_script;
size_t g_scriptAt = 0;
}  // namespace

void SeedRandom(uint32_t seed) { g_state = seed; }

int Rand() {
  if (g_scriptAt < g_script.size()) return g_script[g_scriptAt++];
  // From state 1 this gives 2745024, whose bits 16 to 30 make 41.
  g_state = g_state * 214013u + 2531011u;
  return int((g_state >> 16) & 0x7FFF);
}

uint32_t RandomState() { return g_state; }
void SetRandomState(uint32_t state) { g_state = state; }

void ScriptRandom(std::vector<int> values) {
  g_script = std::move(values);
  g_scriptAt = 0;
}

size_t ScriptedRandomLeft() { return g_script.size() - g_scriptAt; }

}  // namespace base

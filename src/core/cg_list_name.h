// The file names of the CG lists: "spt\cglist01.xtx" to "spt\cglist99.xtx",
// then lettered from number 100 on ("spt\cglistA0.xtx" ... "spt\cglistP6.xtx").
// The shell counts the files under these names and the game loads them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kMaxCGLists = 256;

// Writes the name of CG list number n (1-based) into out.
void MakeCGListFileName(int32_t n, char* out, size_t size);

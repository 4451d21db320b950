// Case folding of ASCII letters only, as the game compares file and voice
// names (bytes of two-byte characters are left as they are seen).
#pragma once

#include <cstddef>

namespace base {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// a and b equal without regard to ASCII case; b is read up to its first zero
// or bMax bytes.
inline bool EqualsIgnoringAsciiCase(const char* a, const char* b, size_t bMax = size_t(-1)) {
  size_t i = 0;
  for (; i < bMax && b[i]; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return a[i] == 0;
}

}  // namespace base

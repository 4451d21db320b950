#include "core/cg_list_name.h"

#include <cstdio>

void MakeCGListFileName(int32_t n, char* out, size_t size) {
  if (!out || size == 0) return;
  if (n < 100) {
    std::snprintf(out, size, "spt\\cglist%d%d.xtx", (n / 10) % 10, n % 10);
    return;
  }
  // From 100 on the tens digit becomes a letter: 100 is A0, 123 is C3, 256 is P6.
  std::snprintf(out, size, "spt\\cglist%c%d.xtx", char('A' + (n - 100) / 10), n % 10);
}

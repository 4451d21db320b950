/*
 * Returns fixed literals, so the stamp stays the same across rebuilds.
 */
#include "base/util_library.h"

const char* GetUtilLibDate() { return "Sep 28 2006"; }
const char* GetUtilLibTime() { return "19:52:34"; }

// A library for the library-pages tests, opened by them at run time: code,
// a table of constants spanning pages, pointers the loader relocates and
// data the library writes.
#include <stddef.h>

#define PAGES_MODULE_TABLE_BYTES (3 * 4096 + 100)

static const unsigned char kTable[PAGES_MODULE_TABLE_BYTES] = {7, [4096] = 11, [PAGES_MODULE_TABLE_BYTES - 1] = 13};

static int Add(int a, int b) { return a + b; }
static int Multiply(int a, int b) { return a * b; }

// Relocated when the library is loaded, read-only after.
static int (*const kOperations[2])(int, int) = {Add, Multiply};

static int g_calls = 5;

int pages_module_call(int operation, int a, int b) {
  ++g_calls;
  return kOperations[operation & 1](a, b);
}

int pages_module_calls(void) { return g_calls; }

const unsigned char* pages_module_table(size_t* size) {
  *size = sizeof kTable;
  return kTable;
}

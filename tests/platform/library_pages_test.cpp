// Handing back the read-only pages of libraries loaded since a mark, over a
// small library the test opens: the pages leave the process, the library
// still runs with its relocated pointers, its written data and its
// constants as they were, nothing of the libraries loaded before the mark is
// touched, and a library closed after it was listed is passed over.
#include "platform/library_pages.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using platform::LibraryPages;

// Whether the page holding p is in the process's memory; -1 when the
// system does not say.
int Resident(const void* p) {
  const int fd = open("/proc/self/pagemap", O_RDONLY);
  if (fd < 0) return -1;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  uint64_t entry = 0;
  const ssize_t got = pread(fd, &entry, sizeof entry, off_t(uintptr_t(p) / page * sizeof entry));
  close(fd);
  return got == ssize_t(sizeof entry) ? int(entry >> 63) : -1;
}

int Touch(const unsigned char* table, size_t size) {
  int sum = 0;
  for (size_t i = 0; i < size; ++i) sum += table[i];
  return sum;
}

TEST(LibraryPages, HandsBackOnlyTheReadOnlyPagesOfLibrariesLoadedSinceTheMark) {
  LibraryPages::Mark mark = LibraryPages::Loaded();
  EXPECT_EQ(LibraryPages::LoadedSince(mark).Bytes(), 0u) << "nothing was loaded since";

  void* library = dlopen(PAGES_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Call = int (*)(int, int, int);
  using Calls = int (*)();
  using Table = const unsigned char* (*)(size_t*);
  const auto call = reinterpret_cast<Call>(dlsym(library, "pages_module_call"));
  const auto calls = reinterpret_cast<Calls>(dlsym(library, "pages_module_calls"));
  const auto tableOf = reinterpret_cast<Table>(dlsym(library, "pages_module_table"));
  ASSERT_TRUE(call && calls && tableOf);
  size_t size = 0;
  const unsigned char* table = tableOf(&size);
  ASSERT_EQ(Touch(table, size), 7 + 11 + 13);
  EXPECT_EQ(call(0, 2, 3), 5);
  EXPECT_EQ(calls(), 6);

  const LibraryPages pages = LibraryPages::LoadedSince(mark);
  // Its code and constants at the least; not its written pages.
  EXPECT_GE(pages.Bytes(), 3 * 4096u);
  EXPECT_LT(pages.Bytes(), 64 * 4096u);
  const int before = Resident(reinterpret_cast<const void*>(call));
  if (before < 0) GTEST_SKIP() << "the system does not tell which pages are resident";
  EXPECT_EQ(before, 1);
  EXPECT_EQ(Resident(table + 4096), 1);
  pages.Release();
  EXPECT_EQ(Resident(reinterpret_cast<const void*>(call)), 0) << "the code went";
  EXPECT_EQ(Resident(table + 4096), 0) << "the constants went";
  EXPECT_EQ(Resident(reinterpret_cast<const void*>(&Touch)), 1) << "the program's own code stayed";
  EXPECT_EQ(Resident(reinterpret_cast<const void*>(&dlopen)), 1) << "an earlier library stayed";

  // It runs on as before: the relocated pointers, the written count and the
  // constants are all there.
  EXPECT_EQ(call(1, 4, 5), 20);
  EXPECT_EQ(call(0, 4, 5), 9);
  EXPECT_EQ(calls(), 8);
  EXPECT_EQ(Touch(table, size), 7 + 11 + 13);
  EXPECT_EQ(Resident(reinterpret_cast<const void*>(call)), 1);

  // Every library's pages: the test library's among them, the program's own
  // code still not.
  const LibraryPages every = LibraryPages::LoadedSince({});
  EXPECT_GT(every.Bytes(), pages.Bytes());
  every.Release();
  EXPECT_EQ(Resident(reinterpret_cast<const void*>(call)), 0) << "the code went";
  EXPECT_EQ(Resident(reinterpret_cast<const void*>(&Touch)), 1) << "the program's own code stayed";
  EXPECT_EQ(call(1, 4, 5), 20);
  EXPECT_EQ(Touch(table, size), 7 + 11 + 13);
  dlclose(library);
}

TEST(LibraryPages, ALibraryClosedAfterItWasListedIsPassedOver) {
  // Memory that comes to lie where its pages were must keep its bytes.
  const LibraryPages::Mark mark = LibraryPages::Loaded();
  void* library = dlopen(PAGES_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t code = uintptr_t(dlsym(library, "pages_module_call")) / page * page;
  ASSERT_NE(code, 0u);
  const LibraryPages pages = LibraryPages::LoadedSince(mark);
  ASSERT_GT(pages.Bytes(), 0u);
  dlclose(library);
  void* in = mmap(reinterpret_cast<void*>(code), page, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (in == MAP_FAILED || uintptr_t(in) != code) {
    if (in != MAP_FAILED) munmap(in, page);
    GTEST_SKIP() << "the library's place was taken";
  }
  std::memset(in, 0x5A, page);
  pages.Release();
  EXPECT_EQ(static_cast<const unsigned char*>(in)[0], 0x5A);
  EXPECT_EQ(static_cast<const unsigned char*>(in)[page - 1], 0x5A);
  munmap(in, page);
}

}  // namespace

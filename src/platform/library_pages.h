// The read-only pages of the shared libraries that one step of the program
// opened: their code, constants and symbol tables. Loading a library touches
// many of them (its relocations, its symbol lookups, its constructors), and
// each touched page stays in the process's resident memory although the
// program may not read it again for a long time. Released, they leave the
// process and come back from the library files, page by page, when they are
// read again; the pages a library writes (its relocated data) are never
// among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct dl_phdr_info;

namespace platform {

class LibraryPages {
 public:
  // The libraries loaded at the moment (the program itself included), as
  // the mark that LoadedSince takes.
  using Mark = std::vector<uintptr_t>;
  static Mark Loaded();
  // The read-only pages of the libraries loaded now that the mark does not
  // hold (an empty mark: of every library; never the program's own code
  // nor the system's page of kernel entries).
  static LibraryPages LoadedSince(const Mark& mark);

  // Drops the pages from the process's memory; the libraries stay loaded,
  // and every page reads as before. Safe while the libraries run. A library
  // that has been closed meanwhile is passed over: what came to lie in its
  // place is not touched.
  void Release() const;
  // Bytes of the page ranges, resident or not.
  size_t Bytes() const;

 private:
  struct Range {
    uintptr_t begin, end;  // page-aligned
  };
  struct Library {
    std::string path;
    uintptr_t base = 0;
    std::vector<Range> ranges;
  };
  static int AddLibrary(dl_phdr_info* info, size_t size, void* data);
  static int ReleaseLibrary(dl_phdr_info* info, size_t size, void* data);

  std::vector<Library> libraries_;  // by base
};

}  // namespace platform

/*
 * Finds the read-only pages of libraries loaded after a given moment and lets the system drop them
 * from memory. Loaded records the base addresses present at that moment, LoadedSince collects the
 * page ranges of newer libraries, and Release gives those ranges up. Dropped pages are read from
 * the library's file again when next touched, so only pages without written bytes may be listed.
 */
#include "platform/library_pages.h"

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace platform {
namespace {

// Returning 0 keeps dl_iterate_phdr walking; the other callbacks here do the same.
int AddBase(dl_phdr_info* info, size_t, void* data) {
  static_cast<LibraryPages::Mark*>(data)->push_back(info->dlpi_addr);
  return 0;
}

// A library whose relocations write into its code: its read-only pages may
// hold written bytes, which a release would lose.
bool WritesItsCode(const dl_phdr_info& info) {
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info.dlpi_phdr[i];
    if (ph.p_type != PT_DYNAMIC) continue;
    for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL; ++d)
      if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
  }
  return false;
}

}  // namespace

LibraryPages::Mark LibraryPages::Loaded() {
  Mark mark;
  dl_iterate_phdr(&AddBase, &mark);
  // AddLibrary searches the mark by bisection, which needs it sorted.
  std::sort(mark.begin(), mark.end());
  return mark;
}

int LibraryPages::AddLibrary(dl_phdr_info* info, size_t, void* data) {
  auto* out = static_cast<std::pair<const Mark*, std::vector<Library>*>*>(data);
  const Mark& mark = *out->first;
  // Only names that are full paths count, which leaves out the main program, whose name is empty,
  // and the kernel's vdso.
  if (!info->dlpi_name || info->dlpi_name[0] != '/' || std::binary_search(mark.begin(), mark.end(), info->dlpi_addr) ||
      WritesItsCode(*info))
    return 0;
  Library library{info->dlpi_name, info->dlpi_addr, {}};
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  // A segment's pages, rounded out to whole pages.
  auto pages = [&](const ElfW(Phdr)& ph) {
    // With 4096-byte pages, a segment at 0x1234 of 0x2000 bytes gives 0x1000 to 0x4000.
    return Range{(info->dlpi_addr + ph.p_vaddr) / page * page,
                 (info->dlpi_addr + ph.p_vaddr + ph.p_memsz + page - 1) / page * page};
  };
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) || ph.p_memsz == 0) continue;
    Range r = pages(ph);
    // A page that a written segment shares keeps its bytes.
    for (ElfW(Half) j = 0; j < info->dlpi_phnum; ++j) {
      const ElfW(Phdr)& w = info->dlpi_phdr[j];
      if (w.p_type != PT_LOAD || !(w.p_flags & PF_W)) continue;
      const Range written = pages(w);
      if (written.end <= r.begin || written.begin >= r.end) continue;
      // A written range of 0x3000 to 0x6000 cuts 0x1000 to 0x4000 down to 0x1000 to 0x3000. One
      // that covers the whole range moves begin up to end or past it, and the range is then
      // dropped below.
      if (written.begin <= r.begin)
        r.begin = written.end;
      else
        r.end = written.begin;
    }
    if (r.begin < r.end) library.ranges.push_back(r);
  }
  if (!library.ranges.empty()) out->second->push_back(std::move(library));
  return 0;
}

LibraryPages LibraryPages::LoadedSince(const Mark& mark) {
  LibraryPages pages;
  std::pair<const Mark*, std::vector<Library>*> data{&mark, &pages.libraries_};
  dl_iterate_phdr(&LibraryPages::AddLibrary, &data);
  // ReleaseLibrary looks libraries up by base with lower_bound.
  std::sort(pages.libraries_.begin(), pages.libraries_.end(),
            [](const Library& a, const Library& b) { return a.base < b.base; });
  return pages;
}

int LibraryPages::ReleaseLibrary(dl_phdr_info* info, size_t, void* data) {
  // The walk holds the loader's lock: no library it meets can be unmapped
  // until it returns.
  const std::vector<Library>& libraries = static_cast<const LibraryPages*>(data)->libraries_;
  const auto found = std::lower_bound(libraries.begin(), libraries.end(), info->dlpi_addr,
                                      [](const Library& l, uintptr_t base) { return l.base < base; });
  // The library may have been closed since and another mapped at its base, so the path must match
  // as well.
  if (found == libraries.end() || found->base != info->dlpi_addr || !info->dlpi_name || found->path != info->dlpi_name)
    return 0;
  // A failure leaves the pages where they are, which is no harm.
  for (const Range& r : found->ranges) madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED);
  return 0;
}

void LibraryPages::Release() const {
  // The cast only suits the callback's void pointer; ReleaseLibrary reads the object as const.
  if (!libraries_.empty()) dl_iterate_phdr(&LibraryPages::ReleaseLibrary, const_cast<LibraryPages*>(this));
}

// Counts the size of the listed ranges, whether or not their pages are in memory now.
size_t LibraryPages::Bytes() const {
  size_t bytes = 0;
  for (const Library& l : libraries_)
    for (const Range& r : l.ranges) bytes += r.end - r.begin;
  return bytes;
}

}  // namespace platform

#include "host/page_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host/system_info.h"

namespace host {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Blocks up to kLargestPiece are cut from ready blocks in steps of kPieceStep;
// larger ones up to a huge page take a ready block, whose rest serves the
// small ones; larger still are mapped for themselves.
constexpr size_t kPieceStep = kPageBlockMinimum;
constexpr size_t kLargestPiece = size_t(1) << 20;
constexpr size_t kPieceSizes = kLargestPiece / kPieceStep;
// Ready blocks of one huge page kept by the worker: enough for a screen's
// pictures to meet no fresh memory (the flow-chart map, opened for the
// first time, takes three screen-sized layers at once), not so many that
// they weigh on what the program holds; while the program starts, two.
constexpr size_t kReadyBlocks = 3;
constexpr size_t kReadyBlocksAtStart = 2;
// The most memory kept in freed blocks; more goes back to the system. And
// before fresh memory is mapped, freed blocks of other sizes go back first,
// so that what is mapped grows no further than what the game has in use.
constexpr size_t kKeptBytes = size_t(16) << 20;

// Every block holds whole steps of kPieceStep: a screen picture of 1.92 MB
// holds 1.92 MB, not the whole huge page it may be served from.
size_t Rounded(size_t bytes) { return (bytes + kPieceStep - 1) / kPieceStep * kPieceStep; }

// The most held in the rests of huge pages that larger blocks left over;
// a rest beyond it goes back to the system.
constexpr size_t kRestBytes = kHugePage;

// A fresh mapping of `size` bytes (a multiple of the page size) that starts
// on a huge page, so that the system may back its whole huge pages by huge
// pages.
void* MapFresh(size_t size) {
  void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(raw, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(block, size, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
#endif
  return block;
}

class BlockStore {
 public:
  // `zeroed` is set when the block holds nothing but zero bytes: fresh from
  // the system, or never handed out since the worker cleared it. A caller
  // that wants zeroed memory (`wantZeroed`) is served from freed blocks or
  // from fresh, untouched pages, never from the ready blocks: pages it does
  // not write to then cost the program nothing, and the ready blocks stay
  // for the pictures a frame loads.
  void* Take(size_t size, bool wantZeroed, bool warm, bool* zeroed) {
    *zeroed = false;
    std::unique_lock<std::mutex> lock(mutex_);
    if (size <= kLargestPiece) {
      std::vector<void*>& kept = pieces_[size / kPieceStep - 1];
      if (!kept.empty()) {  // the last freed first: its pages are the warmest
        void* block = kept.back();
        kept.pop_back();
        keptBytes_ -= size;
        return block;
      }
      // The rests of huge pages that larger blocks took came clear (most
      // touched already, as ready blocks), and every piece of them goes out
      // once.
      for (size_t i = 0; i < rests_.size(); ++i) {
        auto& [rest, left] = rests_[i];
        if (left < size) continue;
        void* block = rest;
        rest += size;
        left -= size;
        restBytes_ -= size;
        if (!left) rests_.erase(rests_.begin() + ptrdiff_t(i));
        *zeroed = true;
        return block;
      }
      if (cutLeft_ < size) {
        // What is left of the block being cut is kept as a block of its own
        // size: handing part of a huge page back to the system splits it,
        // which makes the first use of each of its other pages slow again.
        if (cutLeft_) {
          pieces_[cutLeft_ / kPieceStep - 1].push_back(cut_);
          keptBytes_ += cutLeft_;
        }
        bool fresh = false;
        cut_ = static_cast<uint8_t*>(TakeHugePage(&fresh));
        cutLeft_ = cut_ ? kHugePage : 0;
        if (!cut_) return nullptr;
        // Its pieces go out one after another: the worker makes the rest of
        // a fresh one resident before they are written in a frame.
        coldCut_ = fresh && residentWorks_;
      }
      // The block being cut came clear and every piece of it goes out once.
      *zeroed = true;
      void* block = cut_;
      cut_ += size;
      cutLeft_ -= size;
      return block;
    }
    for (size_t i = kept_.size(); i-- > 0;) {  // the last freed first: its pages are the warmest
      if (kept_[i].second != size) continue;
      void* block = kept_[i].first;
      kept_.erase(kept_.begin() + ptrdiff_t(i));
      keptBytes_ -= size;
      return block;
    }
    *zeroed = true;
    if (size <= kHugePage && !wantZeroed) {
      auto* block = static_cast<uint8_t*>(TakeHugePage(nullptr));
      if (block && size < kHugePage) KeepRest(block + size, kHugePage - size);
      return block;
    }
    const std::vector<std::pair<void*, size_t>> spare = ReleaseKept(size);
    lock.unlock();
    Unmap(spare);
    void* block = MapFresh(size);
    if (block && wantZeroed && warm) {
      // Zeroed blocks are pictures made blank to be drawn into later: the
      // worker makes their pages resident at idle (once warming has
      // started), so that the frame that first draws into one meets no
      // fresh memory.
      lock.lock();
      if (residentWorks_) {
        cold_.emplace_back(block, size);
        StartWorker();
        Wake();
      }
    }
    return block;
  }

  void StartWarming() {
    std::lock_guard<std::mutex> lock(mutex_);
    warming_ = true;
    StartWorker();
    Wake();
  }

  // Ready blocks made while the process held little wait for the next
  // screen's pictures; the program may have grown since in other ways
  // (blank pictures drawn into, the heap, the sound's decoding), and then
  // they go back to the system, down to what the worker would keep now:
  // one block past kPreparedUpTo, more only below it.
  void HandBackOutgrownReadyBlocks() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.size() <= 1) return;
    size_t held = ProcessPrivateBytes();
    while (ready_.size() > 1 && held > kPreparedUpTo) {
      ::munmap(ready_.back(), kHugePage);
      ready_.pop_back();
      held = held > kHugePage ? held - kHugePage : 0;
    }
  }

  size_t ReadyBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_.size() * kHugePage;
  }

  size_t KeptBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return keptBytes_;
  }

  void Give(void* block, size_t size) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // What is left cold of it, whole or past the steps made resident.
      const auto start = reinterpret_cast<uintptr_t>(block);
      std::erase_if(cold_, [start, size](const std::pair<void*, size_t>& c) {
        return reinterpret_cast<uintptr_t>(c.first) - start < size;
      });
      if (keptBytes_ + size <= kKeptBytes) {
        if (size <= kLargestPiece)
          pieces_[size / kPieceStep - 1].push_back(block);
        else
          kept_.emplace_back(block, size);
        keptBytes_ += size;
        return;
      }
      Wake();  // the process holds less now
    }
    ::munmap(block, size);
  }

 private:
  // The rest of a huge page beyond a block cut from its start serves the
  // small blocks that follow, up to kRestBytes in all; more goes back to the
  // system. Called with the lock held.
  void KeepRest(uint8_t* rest, size_t bytes) {
    if (restBytes_ + bytes > kRestBytes) {
      ::munmap(rest, bytes);
      return;
    }
    rests_.emplace_back(rest, bytes);
    restBytes_ += bytes;
  }

  // Freed blocks of at least `bytes` in all, the largest first, taken out
  // of the store to go back to the system: they make room for `bytes` of
  // fresh memory. Called with the lock held.
  std::vector<std::pair<void*, size_t>> ReleaseKept(size_t bytes) {
    std::vector<std::pair<void*, size_t>> spare;
    size_t freed = 0;
    while (freed < bytes && !kept_.empty()) {
      spare.push_back(kept_.front());  // the least recently freed
      kept_.erase(kept_.begin());
      freed += spare.back().second;
    }
    for (size_t i = kPieceSizes; i-- > 0 && freed < bytes;) {
      std::vector<void*>& kept = pieces_[i];
      while (freed < bytes && !kept.empty()) {
        spare.emplace_back(kept.front(), (i + 1) * kPieceStep);
        kept.erase(kept.begin());
        freed += spare.back().second;
      }
    }
    keptBytes_ -= freed;
    return spare;
  }
  // Asks the worker to look again at what it may prepare. Called with the
  // lock held.
  void Wake() {
    full_ = false;
    wake_.notify_one();
  }

  static void Unmap(const std::vector<std::pair<void*, size_t>>& blocks) {
    for (const auto& [block, bytes] : blocks) ::munmap(block, bytes);
  }

  // A ready block, or a fresh one (mapped, not touched; `fresh` is set)
  // when the worker has none ready; the worker is asked to make up for it.
  // Called with the lock held.
  void* TakeHugePage(bool* fresh) {
    StartWorker();
    Wake();
    Unmap(ReleaseKept(kHugePage));
    if (fresh) *fresh = ready_.empty();
    if (ready_.empty()) return MapFresh(kHugePage);
    void* block = ready_.back();
    ready_.pop_back();
    return block;
  }

  size_t ReadyWanted() const { return warming_ ? kReadyBlocks : kReadyBlocksAtStart; }

  void StartWorker() {
    if (started_) return;
    started_ = true;
    // The store lives as long as the process; the worker sleeps in it when
    // the process ends.
    std::thread([this] { Prepare(); }).detach();
  }

  void Prepare() {
    RunThreadAtIdlePriority();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] {
        return !full_ && (ready_.size() < ReadyWanted() || (warming_ && (coldCut_ || !cold_.empty())));
      });
      if (ready_.size() < ReadyWanted()) {
        // Past kPreparedUpTo the worker still keeps one ready block, for the
        // first picture of the next screen.
        const bool first = ready_.empty();
        lock.unlock();
        void* block = MapFresh(kHugePage);
        // What the process holds is read just before the first touch (a
        // fresh block costs nothing until then) and again after it: a worker
        // held off for a while, as when the processor is busy, goes by what
        // the program holds now, not by what it held when the worker last
        // looked, and a block that the program outgrew meanwhile goes back.
        bool room = block && (first || ProcessPrivateBytes() + kHugePage <= kPreparedUpTo);
        if (room) {
          std::memset(block, 0, kHugePage);  // the first touch, here rather than in a frame
          room = first || ProcessPrivateBytes() <= kPreparedUpTo;
        }
        if (block && !room) ::munmap(block, kHugePage);
        lock.lock();
        if (!block) return;
        if (room)
          ready_.push_back(block);
        else
          full_ = true;  // until the program frees memory or asks for more
        continue;
      }
      // Blank pages are made resident a huge page at a time, each step only
      // while the process holds room for it.
      const size_t bytes = std::min(kHugePage, coldCut_ ? cutLeft_ : cold_.back().second);
      lock.unlock();
      const bool room = ProcessPrivateBytes() + bytes <= kPreparedUpTo;
      lock.lock();
      if (!room) {
        full_ = true;
        continue;
      }
      if (!coldCut_ && cold_.empty()) continue;  // handed back meanwhile
      std::pair<void*, size_t> cold;
      if (coldCut_) {
        cold = {cut_, cutLeft_};
        coldCut_ = false;
      } else {
        auto& [block, left] = cold_.back();
        cold = {block, std::min(left, kHugePage)};
        if (left > cold.second) {
          block = static_cast<uint8_t*>(block) + cold.second;
          left -= cold.second;
        } else {
          cold_.pop_back();
        }
      }
      // Held blocks are not written here: their owners may be drawing into
      // them. Making a page resident leaves what it holds as it is, and a
      // block handed back meanwhile is at worst made resident for nothing.
      lock.unlock();
      const bool resident = MakeResident(cold.first, cold.second);
      lock.lock();
      if (!resident) {  // a system without it: the blocks stay as they are
        coldCut_ = false;
        cold_.clear();
        cold_.shrink_to_fit();
        residentWorks_ = false;
      }
    }
  }

  // Faults in the pages of [block, block + bytes) as a write would, without
  // writing; false when the system cannot.
  static bool MakeResident(void* block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    return bytes == 0 || ::madvise(block, bytes, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
    (void)block;
    (void)bytes;
    return false;
#endif
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  // Freed blocks: up to kLargestPiece by size, larger ones with their size.
  std::array<std::vector<void*>, kPieceSizes> pieces_;
  std::vector<std::pair<void*, size_t>> kept_;
  size_t keptBytes_ = 0;
  // The rest of the ready block that small blocks are being cut from, and
  // the rests of ready blocks that larger blocks took the start of.
  uint8_t* cut_ = nullptr;
  size_t cutLeft_ = 0;
  std::vector<std::pair<uint8_t*, size_t>> rests_;
  size_t restBytes_ = 0;
  std::vector<void*> ready_;
  // What fresh zeroed blocks held by the program have left whose pages the
  // worker has yet to make resident (a block's rest once a step of it is),
  // and whether the rest of the block being cut is fresh.
  std::vector<std::pair<void*, size_t>> cold_;
  bool coldCut_ = false;
  bool residentWorks_ = true;
  bool full_ = false;  // the process held kPreparedUpTo or more when the worker last looked
  bool warming_ = false;  // StartWarmingZeroedBlocks was called: the program has started
  bool started_ = false;
};

BlockStore& Store() {
  static BlockStore* store = new BlockStore;  // never destroyed: the worker may still use it
  return *store;
}

void* TakeBlock(size_t bytes, bool wantZeroed, bool warm = true) {
  if (bytes == 0 || bytes > SIZE_MAX / 2) return nullptr;
  bool zeroed = false;
  void* block = Store().Take(Rounded(bytes), wantZeroed, warm, &zeroed);
  if (block && wantZeroed && !zeroed) std::memset(block, 0, bytes);
  return block;
}

}  // namespace

void* MapPageBlock(size_t bytes) { return TakeBlock(bytes, false); }

void* MapZeroedPageBlock(size_t bytes) { return TakeBlock(bytes, true); }

void* MapColdZeroedPageBlock(size_t bytes) { return TakeBlock(bytes, true, false); }

void UnmapPageBlock(void* block, size_t bytes) {
  if (block) Store().Give(block, Rounded(bytes));
}

void StartWarmingZeroedBlocks() {
  static std::atomic<bool> started{false};
  if (!started.load(std::memory_order_relaxed) && !started.exchange(true)) Store().StartWarming();
}

void HandBackOutgrownReadyBlocks() { Store().HandBackOutgrownReadyBlocks(); }

size_t KeptPageBytes() { return Store().KeptBytes(); }

size_t ReadyPageBytes() { return Store().ReadyBytes(); }

size_t ProcessPrivateBytes() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return 0;
  text[got] = 0;
  unsigned long total = 0, resident = 0, shared = 0;
  if (std::sscanf(text, "%lu %lu %lu", &total, &resident, &shared) != 3 || shared > resident) return 0;
  return size_t(resident - shared) * size_t(::sysconf(_SC_PAGESIZE));
}

}  // namespace host

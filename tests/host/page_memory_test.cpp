// Page blocks: held blocks of every size are whole and apart, freed ones
// serve the next request of their size, the ready blocks of a screen
// picture's size are as usable as fresh ones, a block asked for zeroed
// is zero whatever it held before, what its owner writes into it stays, the
// worker makes blank pages resident only while the process holds little, and
// ready blocks the program outgrew go back.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "host/page_memory.h"

namespace {

struct Held {
  uint8_t* block;
  size_t bytes;
};

TEST(PageMemory, HeldBlocksAreAlignedWritableInFullAndApart) {
  // Blocks cut from one ready block (a mask plane, buttons, the least size,
  // more than one ready block holds in all) beside whole ones.
  const size_t sizes[] = {host::kPageBlockMinimum, 800 * 600, 120 * 240 * 4, 800 * 600,     25600,
                          (size_t(1) << 20) - 1,   800 * 600, 800 * 600,     800 * 600 * 4, size_t(2) << 20,
                          (size_t(2) << 20) + 1,   800 * 1800 * 4, 800 * 600 * 4, 800 * 600 * 4, 800 * 600 * 4};
  std::vector<Held> held;
  for (size_t bytes : sizes) {
    auto* block = static_cast<uint8_t*>(host::MapPageBlock(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    held.push_back({block, bytes});
    std::memset(block, int(held.size()), bytes);
  }
  // Every byte of every block still holds its own block's number.
  for (size_t i = 0; i < held.size(); ++i) {
    const uint8_t want = uint8_t(i + 1);
    for (size_t at = 0; at < held[i].bytes; at += 4093) ASSERT_EQ(held[i].block[at], want) << i << " at " << at;
    EXPECT_EQ(held[i].block[held[i].bytes - 1], want) << i;
  }
  for (const Held& h : held) host::UnmapPageBlock(h.block, h.bytes);
}

TEST(PageMemory, AFreedBlockServesTheNextRequestOfItsSize) {
  for (size_t bytes : {size_t(25600), size_t(800) * 600, size_t(800) * 600 * 4, size_t(800) * 1800 * 4}) {
    void* first = host::MapPageBlock(bytes);
    ASSERT_NE(first, nullptr);
    host::UnmapPageBlock(first, bytes);
    void* again = host::MapPageBlock(bytes);
    EXPECT_EQ(again, first) << bytes;
    host::UnmapPageBlock(again, bytes);
  }
}

TEST(PageMemory, WhatIsKeptIsBoundedAndMakesRoomForFreshMemory) {
  // Twenty freed screen pictures: no more than 16 MB of them stay.
  const size_t picture = size_t(800) * 600 * 4;
  std::vector<void*> pictures;
  for (int i = 0; i < 20; ++i) pictures.push_back(host::MapPageBlock(picture));
  for (void* p : pictures) host::UnmapPageBlock(p, picture);
  const size_t kept = host::KeptPageBytes();
  EXPECT_GE(kept, size_t(8) << 20);
  EXPECT_LE(kept, size_t(16) << 20);
  // A block of a size none of them has: kept ones go back first, at least as
  // many bytes as it takes, and the rest still serve their own size.
  const size_t tall = size_t(800) * 1800 * 4;  // six huge pages
  void* fresh = host::MapPageBlock(tall);
  ASSERT_NE(fresh, nullptr);
  EXPECT_LE(host::KeptPageBytes() + tall, kept);
  void* again = host::MapPageBlock(picture);
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), again), pictures.end());
  host::UnmapPageBlock(again, picture);
  host::UnmapPageBlock(fresh, tall);
}

TEST(PageMemory, AZeroedBlockIsZeroWhetherFreshOrAFreedBlockWrittenBefore) {
  // A piece cut from a page, a screen picture's huge page, a block of
  // several huge pages; each first fresh, then in place of a written one.
  for (size_t bytes : {size_t(25600), size_t(800) * 600 * 4, size_t(800) * 1800 * 4}) {
    for (int round = 0; round < 2; ++round) {
      auto* block = static_cast<uint8_t*>(host::MapZeroedPageBlock(bytes));
      ASSERT_NE(block, nullptr) << bytes;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
      size_t nonZero = 0;
      for (size_t at = 0; at < bytes; ++at) nonZero += block[at] != 0;
      EXPECT_EQ(nonZero, 0u) << bytes << " round " << round;
      std::memset(block, 0xA5, bytes);  // the next round is given this block again
      host::UnmapPageBlock(block, bytes);
    }
  }
}

TEST(PageMemory, ZeroedBlocksKeepWhatTheirOwnersWriteWhileTheWorkerMakesThemResident) {
  // Blank pictures of a screen, a tall one, a mask plane and a button: each
  // is drawn into at once on every page, and then the worker, which makes
  // the pages of fresh zeroed blocks resident at idle, is let run.
  const size_t sizes[] = {size_t(800) * 600 * 4, size_t(800) * 1800 * 4, size_t(800) * 600, 25600};
  std::vector<Held> held;
  for (int copy = 0; copy < 2; ++copy) {
    for (size_t bytes : sizes) {
      auto* block = static_cast<uint8_t*>(host::MapZeroedPageBlock(bytes));
      ASSERT_NE(block, nullptr) << bytes;
      held.push_back({block, bytes});
      for (size_t at = 0; at < bytes; at += 4096) block[at] = uint8_t(held.size());
    }
  }
  host::StartWarmingZeroedBlocks();
  for (int i = 0; i < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // idle for the worker
  for (size_t i = 0; i < held.size(); ++i) {
    const Held& h = held[i];
    size_t wrong = 0;
    for (size_t at = 0; at < h.bytes; ++at) wrong += h.block[at] != (at % 4096 == 0 ? uint8_t(i + 1) : 0);
    EXPECT_EQ(wrong, 0u) << h.bytes << " block " << i;
  }
  for (const Held& h : held) host::UnmapPageBlock(h.block, h.bytes);
}

// The share of the block's pages in the process's memory.
double ResidentShare(void* block, size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(block) / page * page;
  std::vector<unsigned char> in((reinterpret_cast<uintptr_t>(block) + bytes - start + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(start), in.size() * page, in.data()) != 0) return -1;
  size_t resident = 0;
  for (unsigned char c : in) resident += c & 1;
  return double(resident) / double(in.size());
}

TEST(PageMemory, BlankPagesAreMadeResidentOnlyWhileTheProcessHoldsLittle) {
  host::StartWarmingZeroedBlocks();
  // A size no other test frees, so that the block comes fresh.
  const size_t picture = size_t(900) * 700 * 4;
  auto idle = [] {
    for (int i = 0; i < 30; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  // Sixty megabytes in use: a blank picture stays untouched.
  const size_t ballastBytes = size_t(60) << 20;
  void* ballast = mmap(nullptr, ballastBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(ballast, MAP_FAILED);
  std::memset(ballast, 1, ballastBytes);
  void* blank = host::MapZeroedPageBlock(picture);
  ASSERT_NE(blank, nullptr);
  idle();
  const double held = ResidentShare(blank, picture);
  if (held < 0) GTEST_SKIP() << "the system does not tell which pages are resident";
  EXPECT_LT(held, 0.1);
  // The memory goes, the program asks for another blank picture: now the
  // worker makes both resident, and they still read as zero.
  munmap(ballast, ballastBytes);
  if (host::ProcessPrivateBytes() + 2 * picture > host::kPreparedUpTo)
    GTEST_SKIP() << "the test program alone holds more than the worker prepares up to";
  const size_t other = size_t(900) * 701 * 4;
  void* second = host::MapZeroedPageBlock(other);
  ASSERT_NE(second, nullptr);
  // The worker runs only when a processor is idle: on a busy machine it
  // may take a while, or get no time at all while other programs keep every
  // processor busy (as parallel tests may).
  for (int i = 0; i < 2000 && (ResidentShare(blank, picture) < 0.9 || ResidentShare(second, other) < 0.9); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (ResidentShare(blank, picture) == 0 && ResidentShare(second, other) == 0) {
    host::UnmapPageBlock(second, other);
    host::UnmapPageBlock(blank, picture);
    GTEST_SKIP() << "the worker was given no idle processor time";
  }
  EXPECT_GT(ResidentShare(blank, picture), 0.9);
  EXPECT_GT(ResidentShare(second, other), 0.9);
  host::UnmapPageBlock(second, other);
  const auto* bytes = static_cast<const uint8_t*>(blank);
  EXPECT_EQ(std::count(bytes, bytes + picture, 0), std::ptrdiff_t(picture));
  host::UnmapPageBlock(blank, picture);
}

TEST(PageMemory, AColdZeroedBlockStaysUntouchedWhileTheWorkerWarmsTheOthers) {
  host::StartWarmingZeroedBlocks();
  // Sizes no other test frees, so that the blocks come fresh.
  const size_t coldBytes = size_t(903) * 700 * 4, warmBytes = size_t(903) * 701 * 4;
  if (host::ProcessPrivateBytes() + coldBytes + warmBytes > host::kPreparedUpTo)
    GTEST_SKIP() << "the test program alone holds more than the worker prepares up to";
  // The block made last is made resident first: had it been an ordinary
  // zeroed block, it would be resident before the other.
  void* warm = host::MapZeroedPageBlock(warmBytes);
  auto* cold = static_cast<uint8_t*>(host::MapColdZeroedPageBlock(coldBytes));
  ASSERT_NE(cold, nullptr);
  ASSERT_NE(warm, nullptr);
  for (int i = 0; i < 2000 && ResidentShare(warm, warmBytes) < 0.9; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const double warmShare = ResidentShare(warm, warmBytes);
  if (warmShare < 0) GTEST_SKIP() << "the system does not tell which pages are resident";
  if (warmShare < 0.9) {
    // Only once the worker is through with the other block does the cold
    // one's state show anything.
    host::UnmapPageBlock(warm, warmBytes);
    host::UnmapPageBlock(cold, coldBytes);
    GTEST_SKIP() << "the worker was given too little idle processor time";
  }
  EXPECT_LT(ResidentShare(cold, coldBytes), 0.1);
  // Written, it is memory like any other, and it was zero.
  EXPECT_EQ(std::count(cold, cold + coldBytes, 0), std::ptrdiff_t(coldBytes));
  std::memset(cold, 7, coldBytes);
  EXPECT_GT(ResidentShare(cold, coldBytes), 0.9);
  host::UnmapPageBlock(warm, warmBytes);
  host::UnmapPageBlock(cold, coldBytes);
}

TEST(PageMemory, ReadyBlocksTheProgramOutgrewGoBackButOne) {
  if (host::ProcessPrivateBytes() + (size_t(6) << 20) > host::kPreparedUpTo)
    GTEST_SKIP() << "the test program alone holds more than the worker prepares up to";
  // A block taken and handed back wakes the worker, which makes its ready
  // blocks while the process holds little. It runs only when a processor is
  // idle: on a busy machine it may take a while, or get no time at all.
  const size_t hugePage = size_t(2) << 20;
  host::UnmapPageBlock(host::MapPageBlock(size_t(800) * 600 * 4), size_t(800) * 600 * 4);
  for (int i = 0; i < 2000 && host::ReadyPageBytes() < 2 * hugePage; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const size_t ready = host::ReadyPageBytes();
  if (ready < 2 * hugePage) GTEST_SKIP() << "the worker was given no idle processor time";
  // While the process holds little they all stay.
  host::HandBackOutgrownReadyBlocks();
  EXPECT_GE(host::ReadyPageBytes(), ready);
  // The program grows past what the worker prepares up to (pictures drawn,
  // the heap): all but one go back, and that one stays for the next screen.
  const size_t ballastBytes = size_t(60) << 20;
  void* ballast = mmap(nullptr, ballastBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(ballast, MAP_FAILED);
  std::memset(ballast, 1, ballastBytes);
  const size_t before = host::ProcessPrivateBytes();
  host::HandBackOutgrownReadyBlocks();
  EXPECT_EQ(host::ReadyPageBytes(), hugePage);
  EXPECT_LE(host::ProcessPrivateBytes() + ready - hugePage, before);
  munmap(ballast, ballastBytes);
}

TEST(PageMemory, NothingForNoBytesOrMoreThanTheSystemCanMap) {
  EXPECT_EQ(host::MapPageBlock(0), nullptr);
  EXPECT_EQ(host::MapPageBlock(SIZE_MAX - 10), nullptr);
  host::UnmapPageBlock(nullptr, 1 << 20);  // nothing to hand back
}

}  // namespace

// Blocks of sixteen kilobytes or more (pictures, mask planes, screen-sized
// tables) taken from the system as whole pages. Memory the system hands out
// fresh costs a page fault for every page on its first touch, which on a
// virtual machine adds up to milliseconds for one picture; so a worker thread
// (running only while the processor is otherwise idle) keeps two
// huge-page-sized blocks touched and ready, blocks of up to a megabyte are
// cut from them one after another (and from what a screen picture leaves of
// one: a block holds its own pages only), and freed blocks are kept for the next
// request of their size, so that a screen loading its pictures meets no
// fresh memory. Blocks asked for zeroed come fresh and untouched; the worker
// makes their pages resident at idle (without writing them), so that the
// first drawing into a blank picture costs no faults in a frame either
// (from the first picture shown on: the start holds only what it uses).
// What is kept is bounded and goes back to the system before fresh memory is
// taken, and the worker prepares no more than one ready block while the
// process holds kPreparedUpTo or more (going by what the process holds as it
// touches the pages, however late it gets the processor), and the ready
// blocks of a program that grew past it since go back but one: the program
// holds little more than it uses.
#pragma once

#include <cstddef>

namespace host {

// The least size worth a block of its own pages.
constexpr size_t kPageBlockMinimum = size_t(16) << 10;
// The process's private memory up to which the worker prepares blocks
// (ready blocks, blank pages made resident): prepared memory is there to
// spare frames their first touches, not to make the program hold more than
// it uses. Past it the worker keeps one ready block, for the first picture
// the next screen loads; the rest meets fresh memory as without the worker.
// The pages of the libraries' files do not count: they are the system's,
// shared with every program that maps them.
constexpr size_t kPreparedUpTo = size_t(44) << 20;

// A block of at least `bytes` bytes (contents undefined), aligned to 64
// bytes at least; null when the system has none.
void* MapPageBlock(size_t bytes);
// A block of at least `bytes` bytes whose first `bytes` bytes are zero,
// aligned as above; null when the system has none. Fresh pages are zero
// already, so a block that comes fresh is not written here; the worker makes
// its pages resident once the processor is idle and warming has started.
void* MapZeroedPageBlock(size_t bytes);
// The same, for memory held for a rare use (a copy kept only for when the
// display stops taking its pixels in place): the worker leaves its pages as
// they are, so that they become resident when first written, not before.
void* MapColdZeroedPageBlock(size_t bytes);
// From now on the worker makes the pages of zeroed blocks resident at idle,
// those handed out before as well. Before it they stay untouched, so that
// the program's start holds and does no more than it uses.
void StartWarmingZeroedBlocks();
// Hands back the ready blocks that the program outgrew since the worker
// made them: past kPreparedUpTo the store keeps one. Called once a frame; it
// costs a look at the process's memory while more than one block is ready,
// nothing otherwise.
void HandBackOutgrownReadyBlocks();
// Hands back a block MapPageBlock or MapZeroedPageBlock gave for the same `bytes`.
void UnmapPageBlock(void* block, size_t bytes);
// The bytes of freed blocks held for the next request of their size.
size_t KeptPageBytes();
// The bytes of the ready blocks the worker keeps.
size_t ReadyPageBytes();
// The process's private memory (resident pages that are not of a file);
// 0 when the system does not say.
size_t ProcessPrivateBytes();

}  // namespace host

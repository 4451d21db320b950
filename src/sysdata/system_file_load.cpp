// Loading the system file. Each block is found by its own header (number,
// name and a size that lies inside the file) and read as far as the stored
// block and this build's agree; the rest of it keeps the defaults. A block may
// be stored shorter than its header, down to its size word alone. The next
// block is looked for where the size word says, and when it is not there the
// file is searched for it, so one bad block costs only itself. A file that
// cannot be read or does not check out is set aside as sav\<name>.bad before
// anything is ever written over it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/bytes.h"
#include "base/encoding.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "sysdata/save_record_header.h"
#include "sysdata/system_file.h"
#include "sysdata/system_file_messages.h"

using sysfile::kBlocks;

namespace {

// Far more than ten blocks of any size this program ever wrote; a larger file
// is not a system file.
constexpr size_t kMaxFileBytes = size_t(1) << 20;

// A block stored shorter than its header holds its size word and the
// first size - 4 bytes of the header. So little says nothing of which block
// it is: it is taken only as `next`, the block that the fixed order puts
// where the block before it ends, and only when the number and the part of
// the name that it holds are that block's (the reserved bytes are not
// compared, as in a whole header).
bool IsShortBlock(const uint8_t* p, int32_t stored, int next) {
  if (next < 0 || next >= sysfile::kBlockCount) return false;
  uint8_t own[sysfile::kHeaderSize];
  SaveRecordHeader::Write(own, stored, kBlocks[next].number, kBlocks[next].name, sysfile::kNamePad);
  for (size_t i = 4; i < size_t(stored); ++i)
    if ((i < 8 || i >= SaveRecordHeader::kNameOffset) && p[i] != own[i]) return false;
  return true;
}

// The block that lies at offset at of the file, with its stored size, or -1
// when there is none; `next` as for IsShortBlock, -1 where no short block
// may stand.
int BlockAt(std::span<const uint8_t> file, size_t at, int next, int32_t* size) {
  if (file.size() - at < 4) return -1;
  const uint8_t* p = file.data() + at;
  const int32_t stored = base::LoadI32(p);
  if (stored < 4 || size_t(stored) > file.size() - at) return -1;
  if (size_t(stored) < sysfile::kHeaderSize) {
    if (!IsShortBlock(p, stored, next)) return -1;
    *size = stored;
    return next;
  }
  const int32_t number = base::LoadI32(p + 4);
  for (int b = 0; b < sysfile::kBlockCount; ++b) {
    if (kBlocks[b].number != number) continue;
    if (!SaveRecordHeader::Read(p).Is(stored, number, kBlocks[b].name, sysfile::kNamePad)) return -1;
    *size = stored;
    return b;
  }
  return -1;
}

}  // namespace

int CSystemFile::Load(int showError) {
  keepOnDisk_ = false;
  std::vector<uint8_t> data;
  host::ReadResult read = host::ReadGameFileLimited(FilePath("sav"), kMaxFileBytes, &data);
  if (read == host::ReadResult::kRead) {
    if (LoadImage(data, showError)) return 1;
    SetAside();
    return 0;
  }
  SetDefault();
  if (read == host::ReadResult::kMissing) {
    if (host::ReadGameFile(FilePath("org"), &data, kMaxFileBytes)) return LoadImage(data, showError);
    if (showError) host::ShowMessageBox(enc::GetBuiltInTexts().systemFileNotFound, sysfile::kErrorCaption, host::kMbOk);
    Save(0);
    return 0;
  }
  // There is a file, but it cannot be opened or is far too large: the player's
  // data may still be in it.
  if (showError) {
    host::ShowMessageBox(read == host::ReadResult::kTooLarge ? enc::GetBuiltInTexts().systemFileDamaged
                                                             : enc::GetBuiltInTexts().systemFileUnreadable,
                         sysfile::kErrorCaption, host::kMbOk);
  }
  SetAside();
  return 0;
}

void CSystemFile::SetAside() {
  // Nowhere to keep it: then no save of this run may replace it.
  if (!host::SetGameFileAside(FilePath("sav"), FilePath("bad"))) keepOnDisk_ = true;
}

int CSystemFile::LoadImage(std::span<const uint8_t> file, int showError) {
  SetDefault();
  bool taken[sysfile::kBlockCount] = {};
  int found = 0;
  bool clean = true;  // one block after the other in order, nothing else
  int32_t storedCount = -1;
  size_t at = 0, searchFrom = 0;
  int last = -1;
  while (at < file.size()) {
    int32_t size = 0;
    int b = BlockAt(file, at, last + 1, &size);
    if (b < 0) {
      // Not a block where one should start: look for the next one, from just
      // after the header of the last block found (its size word may be wrong).
      clean = false;
      at = searchFrom;
      while (at < file.size() && (b = BlockAt(file, at, -1, &size)) < 0) ++at;
      if (b < 0) break;
    }
    if (taken[b] || b < last) clean = false;
    if (!taken[b]) {
      taken[b] = true;
      ++found;
      // The header in memory stays this build's; a block stored without all
      // of its payload, or without it, keeps the defaults for the rest.
      const size_t n = std::min(size_t(size), size_t(kBlocks[b].size));
      if (n > sysfile::kHeaderSize)
        std::memcpy(Block(b) + sysfile::kHeaderSize, file.data() + at + sysfile::kHeaderSize, n - sysfile::kHeaderSize);
      // A FILE INFO stored without its count keeps the default count.
      if (b == sysfile::kFileInfo)
        storedCount = n >= sysfile::kBlockCountOffset + 4 ? base::LoadI32(file.data() + at + sysfile::kBlockCountOffset)
                                                          : sysfile::kBlockCount;
    }
    last = b;
    searchFrom = at + std::min(size_t(size), sysfile::kHeaderSize);
    at += size_t(size);
    if (found == sysfile::kBlockCount) break;
  }
  // The in-memory count stays ten and every header stays this build's, so
  // the next save writes a file that agrees with itself.
  base::StoreI32(Block(sysfile::kFileInfo) + sysfile::kBlockCountOffset, sysfile::kBlockCount);
  // Every intact block is read whatever the stored count says. A count below
  // the blocks that are there is no damage; one above them (blocks missing
  // that the file promises) or one that no file can hold is.
  if (!taken[sysfile::kFileInfo] || storedCount < 1 || storedCount > sysfile::kBlockCount || storedCount > found)
    clean = false;
  for (int b = 0; b < found; ++b)
    if (!taken[b]) clean = false;
  if (!clean && showError)
    host::ShowMessageBox(enc::GetBuiltInTexts().systemFileDamaged, sysfile::kErrorCaption, host::kMbOk);
  return clean ? 1 : 0;
}

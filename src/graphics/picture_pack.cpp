/*
 * Turns a picture name into a byte range of a file. The name's beginning picks a prefix slot, its
 * base name is searched in that slot's indexes from the highest level down, and a hit gives a data
 * file, offset and length for the host's file calls. Reading and stamping share this path, so both
 * choose their file by the same rule. The indexes sit in one vector that look-ups only read; while
 * it is empty, names go to loose files. No lock guards it, so loading or freeing must not overlap
 * look-ups from another thread, such as the preload worker.
 */
#include "graphics/picture_pack.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>

#include "base/bytes.h"
#include "host/game_folder.h"

namespace {

// The order settles names that fit two slots: "sys\sc01" fits both "sc" and "sys", and "sc" stands
// first, so it gets slot 3. The position is also the column in g_indexes.
constexpr const char* kPrefixes[kPicturePrefixSlots] = {"ta", "bg", "ev", "sc", "sm", "sys", "", "", "", ""};

// Levels x prefix slots; an empty index stands for a missing file.
std::vector<PictureIndex> g_indexes;
int g_levels = 0;

std::string PackFileName(int slot, int level, const char* extension) {
  char name[64];
  std::snprintf(name, sizeof name, "dwq\\%s%d.%s", kPrefixes[slot], level, extension);
  return name;
}

uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// The prefix slot whose text starts the name: "sys\" before "sc" and "sm",
// the plain prefix for the others; -1 when none does.
int PrefixSlotOf(std::string_view name) {
  for (int slot = 0; slot < kPicturePrefixSlots; ++slot) {
    if (!*kPrefixes[slot]) continue;
    std::string text = kPrefixes[slot];
    if (text == "sc" || text == "sm") text = "sys\\" + text;
    if (name.size() < text.size()) continue;
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i) same = Lower(uint8_t(name[i])) == uint8_t(text[i]);
    if (same) return slot;
  }
  return -1;
}

}  // namespace

bool PictureIndex::Load(std::vector<uint8_t> image) {
  image_.clear();
  count_ = 0;
  if (image.size() < 4) return false;
  int32_t n = base::LoadI32(image.data());
  // The product is taken in 64 bits because n * 8 can pass the 32-bit range. A count of 0 needs
  // just the 4 count bytes and is accepted.
  if (n < 0 || uint64_t(n) * 8 + 4 > image.size()) return false;
  // Name offsets count from the end of both tables: with n = 2 the names start at byte 20.
  const size_t namesAt = 4 + size_t(n) * 8;
  for (int32_t i = 0; i < n; ++i) {
    uint32_t at = base::LoadU32(&image[4 + size_t(i) * 4]);
    if (at >= image.size() - namesAt) return false;
    // Name hands out a plain C string and Find calls strlen on it, so a terminator must come
    // before the image ends.
    if (!std::memchr(&image[namesAt + at], 0, image.size() - namesAt - at)) return false;
  }
  // Stored after the checks, so a refused image leaves a count of 0, which look-ups pass over like
  // a missing file.
  image_ = std::move(image);
  count_ = n;
  return true;
}

const char* PictureIndex::Name(int i) const {
  size_t namesAt = 4 + size_t(count_) * 8;
  return reinterpret_cast<const char*>(&image_[namesAt + base::LoadU32(&image_[4 + size_t(i) * 4])]);
}

// The data offsets follow the name offsets: with 3 entries, entry 1 is read at 4 + (3 + 1) * 4 =
// byte 20.
uint32_t PictureIndex::DataOffset(int i) const { return base::LoadU32(&image_[4 + size_t(count_ + i) * 4]); }

int64_t PictureIndex::EntrySize(int i) const {
  if (i + 1 >= count_) return -1;
  uint32_t from = DataOffset(i), to = DataOffset(i + 1);
  return to > from ? int64_t(to - from) : 0;
}

int PictureIndex::Find(std::string_view baseName) const {
  int lo = 0, hi = count_ - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    const char* name = Name(mid);
    size_t len = std::strlen(name);
    int c = std::memcmp(name, baseName.data(), std::min(len, baseName.size()));
    // Equal up to the shorter length, so the shorter name sorts first: "bg1" comes before "bg10".
    if (c == 0) c = len < baseName.size() ? -1 : (len > baseName.size() ? 1 : 0);
    if (c == 0) return mid;
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

void LoadPictureIndexes(int levels) {
  // Once indexes are loaded, another call changes nothing, even with a different level count,
  // until FreePictureIndexes has run.
  if (levels <= 0 || !g_indexes.empty()) return;
  g_levels = levels;
  g_indexes.assign(size_t(levels) * kPicturePrefixSlots, PictureIndex());
  for (int level = 0; level < levels; ++level) {
    for (int slot = 0; slot < kPicturePrefixSlots; ++slot) {
      if (!*kPrefixes[slot]) continue;
      std::vector<uint8_t> image;
      if (host::ReadGameFile(PackFileName(slot, level, "gtb"), &image)) {
        g_indexes[size_t(level) * kPicturePrefixSlots + size_t(slot)].Load(std::move(image));
      }
    }
  }
}

void FreePictureIndexes() {
  g_indexes.clear();
  g_levels = 0;
}

bool PicturePacksHold(std::string_view name) {
  const int slot = g_indexes.empty() ? -1 : PrefixSlotOf(name);
  for (int level = 0; slot >= 0 && level < g_levels; ++level)
    if (g_indexes[size_t(level) * kPicturePrefixSlots + size_t(slot)].Count() > 0) return true;
  return false;
}

std::string BasePictureName(std::string_view name) {
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (uint8_t(name[i]) >= 0x80) {
      ++i;  // the trail byte of a two-byte character is never a separator
    } else if (name[i] == '\\') {
      start = i + 1;
    }
  }
  std::string base(name.substr(start, 254));
  for (size_t i = 0; i < base.size(); ++i) {
    if (uint8_t(base[i]) >= 0x80) {
      // A trail byte can have the value of a capital letter; lowering it would turn the character
      // into another one.
      ++i;
    } else {
      base[i] = char(Lower(uint8_t(base[i])));
    }
  }
  return base;
}

namespace {

// The pack entry that holds a picture, as the highest level that has it.
struct PackEntry {
  std::string file;
  uint64_t offset = 0;
  size_t bytes = 0;
};
bool FindPackEntry(std::string_view name, PackEntry* entry) {
  const int slot = g_indexes.empty() ? -1 : PrefixSlotOf(name);
  if (slot < 0) return false;
  const std::string base = BasePictureName(name);
  for (int level = g_levels - 1; level >= 0; --level) {
    // One row of 10 slots per level: level 2, slot 1 is element 21.
    const PictureIndex& index = g_indexes[size_t(level) * kPicturePrefixSlots + size_t(slot)];
    const int found = index.Count() > 0 ? index.Find(base) : -1;
    if (found < 0) continue;
    const int64_t size = index.EntrySize(found);
    *entry = {PackFileName(slot, level, "gpk"), index.DataOffset(found),
              size < 0 || size > int64_t(kMaxPictureFileBytes) ? kMaxPictureFileBytes : size_t(size)};
    return true;
  }
  return false;
}

// The read of the pack entry or, when no pack holds the name or the pack's
// data file is missing, of the loose file at path.
template <class Read>
bool FromPackOrLooseFile(std::string_view path, std::string_view name, Read read) {
  if (PackEntry entry; FindPackEntry(name, &entry) && read(std::string_view(entry.file), entry.offset, entry.bytes))
    return true;
  // A failed pack read comes here directly; lower levels that also hold the name are not tried.
  return read(path, 0, kMaxPictureFileBytes);
}

}  // namespace

bool ReadPictureFile(std::string_view path, std::string_view name, host::FileBytes* data, host::GameFileStamp* stamp) {
  return FromPackOrLooseFile(path, name, [data, stamp](std::string_view file, uint64_t offset, size_t bytes) {
    return host::ReadGameFileRange(file, offset, bytes, data, stamp);
  });
}

bool StampPictureFile(std::string_view path, std::string_view name, host::GameFileStamp* stamp) {
  // The entry's place in the pack stays as the index was loaded.
  return FromPackOrLooseFile(
      path, name, [stamp](std::string_view file, uint64_t, size_t) { return host::StampGameFile(file, stamp); });
}

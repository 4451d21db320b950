// Picture packs: for each name prefix and pack level an index file
// "dwq\<prefix><level>.gtb" (entry count, name offsets, data offsets, then the
// lower-case base names sorted in byte order) and a data file
// "dwq\<prefix><level>.gpk" holding the entries' DWQ files back to back.
// A name no pack holds is read as its loose file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/game_folder.h"

// The most bytes a picture file may have; larger ones are refused.
constexpr size_t kMaxPictureFileBytes = 64u << 20;

// One loaded index, checked when loaded: every name lies inside the image and
// ends there, so look-ups never leave it.
class PictureIndex {
 public:
  // False (and the index empty) when the image is not a whole index.
  bool Load(std::vector<uint8_t> image);
  int Count() const { return count_; }
  // The entry of a base name (binary search in byte order), or -1.
  int Find(std::string_view baseName) const;
  const char* Name(int i) const;
  uint32_t DataOffset(int i) const;
  // Bytes of entry i: up to the next entry's data (0 when that lies before
  // it); -1 for the last entry, whose size the index does not record.
  int64_t EntrySize(int i) const;

 private:
  std::vector<uint8_t> image_;
  int count_ = 0;
};

// Slots of the prefix table ("ta", "bg", "ev", "sc", "sm", "sys", four empty).
constexpr int kPicturePrefixSlots = 10;

// Loads the index of every level and prefix that has one (missing files are
// skipped); FreePictureIndexes forgets them all.
void LoadPictureIndexes(int levels);
void FreePictureIndexes();

// True when a loaded pack holds pictures of the prefix that starts the name
// (the "sys" packs for "sys\..."), so that no loose folder is needed for them.
bool PicturePacksHold(std::string_view name);

// The base name a pack looks a picture name up by: the part after the last
// '\' (two-byte characters kept whole), at most 254 bytes, A-Z lowered.
std::string BasePictureName(std::string_view name);

// Reads the bytes of a picture's file: the entry of the highest pack level
// that holds the name (prefix chosen from the name's beginning), otherwise the
// loose file at `path`. The bytes run to the entry's end, or to the end of a
// loose file or of the last entry of a pack. False when neither exists.
// With a stamp, also the stamp of the file the bytes came from: a later
// StampPictureFile that gives the same stamp means a read now would give the
// same bytes; false then also when the file's bytes are a queued write's.
bool ReadPictureFile(std::string_view path, std::string_view name, host::FileBytes* data,
                     host::GameFileStamp* stamp = nullptr);
bool StampPictureFile(std::string_view path, std::string_view name, host::GameFileStamp* stamp);

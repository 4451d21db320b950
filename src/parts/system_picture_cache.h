// The cache of the system pictures (dwq\sys\<name>.dwq or the sys picture
// packs), looked up by name. One instance is registered as the global cache
// that every part and screen reaches through FindSystemPicture; it keeps what
// it loaded until the end.
#pragma once

#include <cstdint>
#include <vector>

class CPicture;

class CSystemPictureCache {
 public:
  // Names are kept in 32 bytes: at most 30 bytes of name and two zero bytes.
  static constexpr int kNameBytes = 32;
  static constexpr int kLongestName = 29;

  CSystemPictureCache();
  ~CSystemPictureCache();
  CSystemPictureCache(const CSystemPictureCache&) = delete;
  CSystemPictureCache& operator=(const CSystemPictureCache&) = delete;

  // The named picture, loaded on first use; a picture that cannot be loaded
  // stays empty. A null name gives the error picture (entry 0). Never null.
  CPicture* Find(const char* name);
  int GetCount() const { return int32_t(pictures_.size()); }

 private:
  struct Entry {
    char name[kNameBytes] = {};
  };
  CPicture* Add(const char* name);

  int32_t capacity_ = 200;
  std::vector<Entry> names_;
  std::vector<CPicture*> pictures_;
};

// Makes the cache the global one (null: none).
void SetGlobalSystemPictureCache(CSystemPictureCache* cache);
// The global cache's Find, or null when there is no global cache.
CPicture* FindSystemPicture(const char* name);

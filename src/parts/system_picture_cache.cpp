/*
 * Loads pictures by name on first request and hands back the same pointer afterwards. names_ and
 * pictures_ run in parallel, and entry 0 is the error picture, which stands in when a name is null
 * or cannot be added. The cache owns the pictures, so pointers from it end with it.
 */
#include "parts/system_picture_cache.h"

#include <cstring>
#include <new>
#include <string>

#include "base/encoding.h"
#include "graphics/picture.h"
#include "host/debug_log.h"

namespace {
CSystemPictureCache* g_cache = nullptr;
// "sys\error"
constexpr char kErrorPicture[] = "error";

}  // namespace

CSystemPictureCache::CSystemPictureCache() {
  names_.reserve(size_t(capacity_));
  pictures_.reserve(size_t(capacity_));
  Add(kErrorPicture);
}

CSystemPictureCache::~CSystemPictureCache() {
  // Another registered cache stays in place.
  if (g_cache == this) g_cache = nullptr;
  for (CPicture* p : pictures_) delete p;
}

CPicture* CSystemPictureCache::Find(const char* name) {
  if (!name) return pictures_.empty() ? nullptr : pictures_[0];
  // A long name is stored cut, and it loaded the file of the cut name, so a
  // later look-up of the same name compares its cut form.
  const size_t length = strnlen(name, kLongestName + 1);
  for (size_t i = 0; i < names_.size(); ++i) {
    if (std::strncmp(names_[i].name, name, length) == 0 && names_[i].name[length] == 0) return pictures_[i];
  }
  CPicture* added = Add(name);
  return added ? added : (pictures_.empty() ? nullptr : pictures_[0]);
}

CPicture* CSystemPictureCache::Add(const char* name) {
  if (int32_t(pictures_.size()) >= capacity_) capacity_ += 100;
  Entry entry;
  size_t length = std::strlen(name);
  // A 35-character name keeps its first 30 characters, and the zero-filled entry supplies the
  // ending zero.
  if (length > size_t(kLongestName)) {
    host::DebugLog("%s%s\n", enc::GetBuiltInTexts().systemPictureNameTooLong, name);
    length = kLongestName + 1;
  }
  std::memcpy(entry.name, name, length);
  CPicture* picture = new (std::nothrow) CPicture();
  if (!picture) return nullptr;
  try {
    names_.push_back(entry);
    pictures_.push_back(picture);
  } catch (const std::bad_alloc&) {
    // When only the second push fails, the name goes too, so that both lists stay the same length.
    if (names_.size() > pictures_.size()) names_.pop_back();
    delete picture;
    return nullptr;
  }
  // The entry is already listed, so after a failed load later look-ups return it without another
  // load or report.
  if (!LoadSystemPicture(picture, entry.name)) {
    host::DebugLog("Load SystemPicture Error:%s\n", entry.name);
    ReportBrokenSystemPicture(entry.name);
  }
  return picture;
}

void SetGlobalSystemPictureCache(CSystemPictureCache* cache) { g_cache = cache; }

CPicture* FindSystemPicture(const char* name) { return g_cache ? g_cache->Find(name) : nullptr; }

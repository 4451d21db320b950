/*
 * Runs one worker thread over a list of named pictures, each going from queued through decoding to
 * ready. Request adds and prunes entries, the worker decodes the first queued one, and Take moves
 * a ready picture out. One mutex guards the list, the byte total and the stop flag; the worker
 * lets go of it while it reads and decodes, so the game's thread can still use the list. wake_
 * tells the worker of new work or a stop, and done_ tells waiting callers that a decode has ended.
 */
#include "graphics/picture_preload.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "graphics/picture.h"
#include "graphics/picture_pack.h"
#include "host/game_folder.h"
#include "host/system_info.h"

namespace {

struct Preload {
  std::string path, name;
  enum class State { kQueued, kDecoding, kReady } state = State::kQueued;
  // Named no more while it was decoded: dropped once done.
  bool dropped = false;
  std::unique_ptr<CPicture> picture;
  host::GameFileStamp stamp;
  // Stays 0 until the picture is ready, so erasing a queued entry takes nothing off heldBytes_.
  size_t bytes = 0;
};

class Preloader {
 public:
  // The thread must be joined before its member is destroyed, or the program would be terminated.
  ~Preloader() { Stop(); }

  void Request(const std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    for (auto it = preloads_.begin(); it != preloads_.end();) {
      if (std::find(names.begin(), names.end(), it->name) != names.end()) {
        // Named again while still being decoded, so the result is wanted after all.
        it->dropped = false;
        ++it;
      } else if (it->state == Preload::State::kDecoding) {
        // The worker holds an iterator to this entry with the mutex released, so erasing it here
        // would leave that iterator dangling.
        it->dropped = true;
        ++it;
      } else {
        it = Erase(it);
      }
    }
    for (const std::string& name : names) {
      // Finding the name also skips repeats within names, since the first one is already in the
      // list.
      if (name.empty() || Find(name) != preloads_.end()) continue;
      Preload& p = preloads_.emplace_back();
      p.name = name;
      p.path = "dwq\\" + name + ".dwq";
    }
    // The thread starts with the first work to do. Stop joins it, which makes it not joinable, so
    // a later request starts a new one.
    if (!thread_.joinable() && !preloads_.empty()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
  }

  bool Take(const char* path, const char* name, CPicture* picture) {
    std::unique_lock lock(mutex_);
    if (preloads_.empty()) return false;
    auto it = Find(name);
    while (it != preloads_.end() && it->state == Preload::State::kDecoding) {
      done_.wait(lock);
      // The worker may have erased the entry during the wait, so the old iterator cannot be used
      // again.
      it = Find(name);
    }
    if (it == preloads_.end()) return false;
    // Null for an entry still queued: it is removed and the caller loads the file itself instead
    // of waiting for its turn.
    std::unique_ptr<CPicture> decoded = std::move(it->picture);
    const host::GameFileStamp stamp = it->stamp;
    const bool samePath = it->path == path;
    Erase(it);
    // The stamp check goes to the file system, so the worker is not held up for it.
    lock.unlock();
    host::GameFileStamp now;
    if (!decoded || !samePath || !StampPictureFile(path, name, &now) || !(now == stamp)) return false;
    picture->TakeLoadOf(*decoded);
    return true;
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    // Joined without the mutex, which the worker needs to finish. A decode under way runs to its
    // end before the flag is seen.
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    preloads_.clear();
    heldBytes_ = 0;
    stopping_ = false;
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    // Failed and dropped entries are erased, so each one ends up ready or gone; an empty list
    // returns at once.
    done_.wait(lock, [this] {
      return std::none_of(preloads_.begin(), preloads_.end(),
                          [](const Preload& p) { return p.state != Preload::State::kReady; });
    });
  }

  std::vector<std::string> ReadyNames() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Preload& p : preloads_)
      if (p.state == Preload::State::kReady) names.push_back(p.name);
    return names;
  }

 private:
  using Iterator = std::list<Preload>::iterator;

  Iterator Find(std::string_view name) {
    return std::find_if(preloads_.begin(), preloads_.end(), [name](const Preload& p) { return p.name == name; });
  }

  Iterator Erase(Iterator it) {
    heldBytes_ -= it->bytes;
    return preloads_.erase(it);
  }

  void Run() {
    host::RunThreadAtIdlePriority();
    // The files' bytes go to one block laid out for the largest file and
    // handed back when there is nothing left to do: taken and freed for each
    // file in turn, blocks of every size would stay with the thread's heap.
    host::FileBytes file;
    std::unique_lock lock(mutex_);
    for (;;) {
      Iterator next;
      const auto queued = [this, &next] {
        next = std::find_if(preloads_.begin(), preloads_.end(),
                            [](const Preload& p) { return p.state == Preload::State::kQueued; });
        return stopping_ || next != preloads_.end();
      };
      if (!queued()) {
        host::FileBytes().swap(file);
        // The predicate runs under the mutex and sets next again, so next is current when the wait
        // ends.
        wake_.wait(lock, queued);
      }
      if (stopping_) return;
      next->state = Preload::State::kDecoding;
      const std::string path = next->path, name = next->name;
      lock.unlock();
      host::GameFileStamp stamp;
      auto picture = std::make_unique<CPicture>();
      if (file.capacity() < kMaxPictureFileBytes) file.reserve(kMaxPictureFileBytes);
      // A JPEG stream is left to the game's thread, whose decoder holds the
      // tables the streams before it left.
      if (!ReadPictureFile(path, name, &file, &stamp) || DwqMainPartIsJpeg(file) || !picture->LoadDWQData(file, 0))
        picture.reset();
      const size_t bytes =
          picture ? size_t(picture->GetWidth()) * size_t(picture->GetHeight()) * (picture->HasMask() ? 5 : 4) : 0;
      lock.lock();
      // Nothing but the worker erases an entry while it is decoded.
      if (!picture || next->dropped || heldBytes_ + bytes > kPreloadedPictureBytes) {
        preloads_.erase(next);
      } else {
        next->state = Preload::State::kReady;
        next->picture = std::move(picture);
        next->stamp = stamp;
        next->bytes = bytes;
        heldBytes_ += bytes;
      }
      // Sent for erased entries too, or a Take waiting for a failed decode would never wake.
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::list<Preload> preloads_;
  size_t heldBytes_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

// Built at the first call of any function below; its destructor ends the worker at program exit.
Preloader& ThePreloader() {
  static Preloader preloader;
  return preloader;
}

}  // namespace

void PreloadPictures(const std::vector<std::string>& names) { ThePreloader().Request(names); }

bool TakePreloadedPicture(const char* path, const char* name, CPicture* picture) {
  return ThePreloader().Take(path, name, picture);
}

void StopPicturePreloads() { ThePreloader().Stop(); }

void WaitForPicturePreloads() { ThePreloader().Wait(); }

std::vector<std::string> PreloadedPictureNames() { return ThePreloader().ReadyNames(); }

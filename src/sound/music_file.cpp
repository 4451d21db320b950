// Music files of the game folder.
#include "sound/music_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/game_folder.h"

namespace {

constexpr long kHeaderBytes = 64;

class DiskMusicFile : public IMusicFile {
 public:
  explicit DiskMusicFile(std::FILE* file) : file_(file) {}
  ~DiskMusicFile() override { std::fclose(file_); }
  size_t Read(uint8_t* out, size_t bytes) override { return std::fread(out, 1, bytes, file_); }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<IMusicFile> CGameMusicFiles::Open(const char* name) {
  if (!name || std::strlen(name) > 255) return nullptr;
  std::string path;
  if (!host::ResolveGamePath(std::string("wgq\\") + name + ".wgq", &path)) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  if (std::fseek(file, kHeaderBytes, SEEK_SET) != 0) {
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<DiskMusicFile>(file);
}

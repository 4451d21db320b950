// Where the music channels read their files: an opener of music names, each
// file read from the start of its Ogg stream. The game's opener reads
// "wgq\<name>.wgq" from the game folder past the file's 64-byte header; tests
// may hand the channel logic another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class IMusicFile {
 public:
  virtual ~IMusicFile() = default;
  // Up to bytes bytes; 0 at the end.
  virtual size_t Read(uint8_t* out, size_t bytes) = 0;
};

class IMusicFiles {
 public:
  virtual ~IMusicFiles() = default;
  // Null when the file cannot be opened.
  virtual std::unique_ptr<IMusicFile> Open(const char* name) = 0;
};

class CGameMusicFiles : public IMusicFiles {
 public:
  std::unique_ptr<IMusicFile> Open(const char* name) override;
};

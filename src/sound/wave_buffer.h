// The sound loader: one sound effect, system sound or voice held as a
// RIFF/WAVE image in memory, ready to be copied into a static buffer. It
// reads loose .vaw files and voices from voice packs (a .vtb index and a
// .vpk data file in cdvaw, chosen by the first two letters of the voice);
// an entry holds PCM or Ogg Vorbis, which is decoded at load time. Every
// size, offset and count of a file is checked against the bytes present: a
// bad file is refused and leaves the loader empty, never half loaded.
//
// All loaders share one scratch area, one memory decoder and the cache of
// pack indexes; the first loader made creates them, the last one frees them.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CWaveBuffer {
 public:
  explicit CWaveBuffer(int32_t initialCapacity = 0);
  ~CWaveBuffer();
  CWaveBuffer(const CWaveBuffer&) = delete;
  CWaveBuffer& operator=(const CWaveBuffer&) = delete;

  void Release();
  // Keeps the image when bytes is less than its capacity, else makes a new
  // one of exactly that size: 1, or 0 without memory.
  int CreateBuffer(int32_t bytes);
  // "vaw\<folder>\<name>.vaw", or "vaw\<name>.vaw" without a folder.
  int LoadVaw(const char* folder, const char* name);
  // A voice from its pack; 1 at once when this voice is what the loader holds.
  int LoadFromPack(const char* name);
  // Takes one entry (a whole .vaw file or a pack entry) from memory: 1, or 0
  // when it is refused (the loader is then empty).
  int LoadEntry(const uint8_t* entry, size_t bytes);

  const uint8_t* GetData() const { return dataSize_ > 0 ? image_.get() + dataOffset_ : nullptr; }
  int32_t GetDataSize() const { return dataSize_; }
  // Milliseconds of sound, truncated; 0 when the format gives no byte rate.
  int32_t GetLength() const;
  int32_t GetChannels() const { return format_.channels; }
  int32_t GetBitsPerSample() const { return format_.bitsPerSample; }
  int32_t GetSamplesPerSecond() const { return int32_t(format_.samplesPerSecond); }
  int32_t GetCapacity() const { return capacity_; }

  static constexpr int kMaxNameBytes = 255;
  static constexpr int kMaxCachedPacks = 100;

 private:
  struct WaveFormat {
    uint16_t formatTag = 0, channels = 0;
    uint32_t samplesPerSecond = 0, averageBytesPerSecond = 0;
    uint16_t blockAlign = 0, bitsPerSample = 0, extraSize = 0;
  };
  int ReadEntry(const uint8_t* entry, size_t bytes);
  void Forget();

  int32_t capacity_ = 0;
  WaveFormat format_;
  std::unique_ptr<uint8_t[]> image_;
  int32_t dataOffset_ = 0, dataSize_ = 0;
  // The voice the loader holds, for LoadFromPack's repeat (empty: none).
  std::string lastVoice_;
};

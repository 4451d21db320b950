// The game's volume lines. Of the three kinds the game knows (synthesizer,
// wave output, CD audio) this platform has the wave output only: an
// in-process level on the sound output, never the desktop's own volume. The
// synthesizer and CD lines are not found, so setting them does nothing.
// Deleting the mixer puts the wave line back to its level at creation.
#pragma once

#include <array>
#include <cstdint>

class CMixer {
 public:
  enum Kind { kSynth = 0, kWave = 1, kCD = 2 };

  CMixer();
  ~CMixer();
  CMixer(const CMixer&) = delete;
  CMixer& operator=(const CMixer&) = delete;

  // Every channel of the line := percent x 0xFFFF / 100 (percent 0-100).
  void SetSynthVolume(int32_t percent) { SetVolume(kSynth, percent); }
  void SetWaveVolume(int32_t percent) { SetVolume(kWave, percent); }
  void SetCDVolume(int32_t percent) { SetVolume(kCD, percent); }
  // The average of the line's channels x 100 / 0xFFFF; 0 for a line not found.
  int32_t GetVolume(Kind kind) const;
  void RestoreVolumes();
  int32_t IsFound(Kind kind) const { return found_[kind]; }

 private:
  void SetVolume(Kind kind, int32_t percent);

  std::array<int32_t, 3> found_{0, 1, 0};
  std::array<int32_t, 3> startVolumes_{};
};

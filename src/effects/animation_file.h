// A full-screen animation played from one picture file per frame
// ("dwq\an\anAAAPPP.dwq": three digits of the animation number, three of the
// picture number). Each frame file holds an 8-bit palette picture of exactly
// the screen's size, written straight into the screen (79). A frame file is
// read and decoded once, when the picture number changes; the frames between
// draw the decoded picture again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effects/overlay_effect.h"

// Reads a frame file: the picture header (64 bytes, not interpreted), the
// bitmap file and information headers (the bit count must be 8, at most 256
// palette entries, 0 meaning 256), the palette (blue, green, red, spare) and
// then width x height index bytes, top row first, without padding. On success
// writes the screen pixels (red << 16 | green << 8 | blue) into out (width x
// height words, rows `stride` words apart) and returns 1; a damaged file
// writes nothing, returns 0 and says why in error.
int ReadAnimationFrame(std::span<const uint8_t> file, int width, int height, uint32_t* out, int stride,
                       std::string* error);

// The game path of a frame file.
std::string AnimationFramePath(int animation, int picture);

class CEffectAnimationFile : public COverlayEffect {
 public:
  explicit CEffectAnimationFile(CEffectLayerManager* manager) : COverlayEffect(manager, 0, 0, 0) {}
  int Start(EffectLayer& record, int count, const int32_t* params, int layer) override;
  void Draw(EffectLayer& record, int layer) override;

  int LastLoaded() const { return lastLoaded_; }

 private:
  // Reads and decodes the picture into frame_; empty when it is missing or
  // damaged (said once, in the debug log).
  void LoadPicture(int animation, int picture);

  int lastLoaded_ = -1, loadedAnimation_ = -1;
  std::vector<uint32_t> frame_;
  int frameWidth_ = 0, frameHeight_ = 0;
};

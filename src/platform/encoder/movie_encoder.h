// Writes short movies with the decoding libraries' own encoders: pictures
// drawn by a function, a steady tone as the sound. The demo game's movie and
// the test movies are made with it, so that no movie file is kept anywhere.
// Only the tests and the demo generator link it; the player never does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct MovieRecipe {
  int width = 64, height = 48;
  int framesPerSecond = 10;
  int frameCount = 10;
  bool picture = true, sound = true;
  int soundRate = 22050;
  int soundChannels = 2;
  int toneHz = 440;
  double toneLevel = 0.3;  // of full scale
  // Names as the libraries know them; the default is the asf container with
  // the codecs its movies are made with.
  std::string container = "asf", videoCodec = "wmv2", audioCodec = "wmav2";
  int videoBitRate = 400000;
  // The pictures are stored full range (samples over 0-255, as motion-JPEG
  // keeps them) in place of the 16-235 of ordinary video.
  bool fullRange = false;
  // Pictures whose packets are written scrambled, so that they do not
  // decode (unset: none).
  std::function<bool(int frame)> spoil;
  // Draws picture n (from 0) as screen pixels (0x00RRGGBB), width x height.
  // Unset: a grey that brightens frame by frame.
  std::function<void(int frame, uint32_t* pixels)> draw;
};

// The bytes of the whole file; false (with the reason) when it cannot be made.
bool EncodeMovie(const MovieRecipe& recipe, std::vector<uint8_t>* out, std::string* error);

}  // namespace platform

// Test movies: encoded in memory with the movie libraries' own encoders
// (platform/encoder/movie_encoder.h), and the ways the tests spoil them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/encoder/movie_encoder.h"

namespace testsupport {

// The movie of the recipe; a failed encoding fails the calling test.
std::vector<uint8_t> EncodeTestMovie(const platform::MovieRecipe& recipe);
// A recipe whose pictures each have their own colour, so that the shown
// picture tells how far the movie has come.
platform::MovieRecipe ColourStepRecipe(int frames, int framesPerSecond);
// Replaces every occurrence of a byte string with another of the same length
// (a codec's four-letter code, for instance): the number replaced.
int ReplaceBytes(std::vector<uint8_t>* bytes, std::string_view from, std::string_view to);
// Gives the asf sound stream an unknown format tag: false when not found.
bool SpoilAsfSoundTag(std::vector<uint8_t>* bytes, int channels, int rate);

}  // namespace testsupport

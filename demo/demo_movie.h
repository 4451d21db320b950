// The demo game's movie: the walk from the park to the river, drawn in code
// and encoded when the demo is written, in the container and codecs of the
// movie screen's default file name, with a soft tone as its sound.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

// The movie screen's default file, which the codec check at start opens too.
constexpr char kMovieFile[] = "default.wmv";
constexpr int kMovieSeconds = 3;

// The file's bytes; empty when this build cannot encode movies.
std::vector<uint8_t> WalkMovie();

}  // namespace demo

// The game heard through SDL's disk audio driver, which writes the mix to a
// file as 16-bit little-endian stereo at 44100 frames a second: sending the
// sound there (in this process or in a program started from a shell) and
// reading the levels back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Sends the sound of every game that opens its audio while this lives into the
// file; SDL's dummy driver again afterwards.
class DiskAudioCapture {
 public:
  explicit DiskAudioCapture(std::string path);
  ~DiskAudioCapture();
  DiskAudioCapture(const DiskAudioCapture&) = delete;
  DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The shell's variable assignments for a program whose sound goes into the
// file, or to SDL's dummy driver where the path is empty.
std::string AudioDriverAssignments(const std::string& path);

// Every sample of the file, the channels interleaved; a last odd byte is
// passed over.
std::vector<int16_t> ReadDiskAudio(const std::string& path);

// Lets the output run until the file has grown by the given stretch of sound
// (the driver writes no faster than it plays, slower on a busy machine),
// calling between, when given, every 20 ms as it waits. False when the limit,
// there only to end a broken run, passed first.
bool WaitForDiskAudio(const std::string& path, int milliseconds, const std::function<void()>& between = nullptr);

struct StereoLevel {
  double left = 0, right = 0;  // RMS of each side
};
// The levels of each whole window of the given number of frames.
std::vector<StereoLevel> DiskAudioEnvelope(const std::string& path, size_t windowFrames);

}  // namespace testsupport

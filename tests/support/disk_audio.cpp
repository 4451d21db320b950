/*
 * Steers SDL's audio output through environment variables and measures what arrives in the file.
 * The variables must be set before the audio is opened, because SDL picks its driver then. A test
 * then waits for the file to grow and reads it back as samples or as loudness per window.
 */
#include "support/disk_audio.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

namespace testsupport {

DiskAudioCapture::DiskAudioCapture(std::string path) : path_(std::move(path)) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
}

DiskAudioCapture::~DiskAudioCapture() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

std::string AudioDriverAssignments(const std::string& path) {
  return path.empty() ? "SDL_AUDIODRIVER=dummy" : "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + path + "'";
}

std::vector<int16_t> ReadDiskAudio(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
  return samples;
}

bool WaitForDiskAudio(const std::string& path, int milliseconds, const std::function<void()>& between) {
  const auto bytes = [&] {
    // A file that does not exist yet counts as zero bytes, so waiting may begin before the driver
    // has created it.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? uintmax_t(0) : size;
  };
  // The target is relative to the present size. A frame is 4 bytes, so 500 ms adds 22050 frames,
  // or 88200 bytes; multiplying before dividing keeps stretches under a second from becoming zero.
  const uintmax_t until = bytes() + uintmax_t(milliseconds) * 44100 / 1000 * 4;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (bytes() < until) {
    if (std::chrono::steady_clock::now() > limit) return false;
    if (between) between();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<StereoLevel> DiskAudioEnvelope(const std::string& path, size_t windowFrames) {
  const std::vector<int16_t> samples = ReadDiskAudio(path);
  std::vector<StereoLevel> out;
  if (windowFrames == 0) return out;
  // Only full windows count: 1000 frames in windows of 300 give three levels, and the last 100
  // frames are left out.
  for (size_t start = 0; (start + windowFrames) * 2 <= samples.size(); start += windowFrames) {
    double sl = 0, sr = 0;
    for (size_t i = start; i < start + windowFrames; ++i) {
      sl += double(samples[2 * i]) * samples[2 * i];
      sr += double(samples[2 * i + 1]) * samples[2 * i + 1];
    }
    out.push_back({std::sqrt(sl / double(windowFrames)), std::sqrt(sr / double(windowFrames))});
  }
  return out;
}

}  // namespace testsupport

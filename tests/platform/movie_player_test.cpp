// The movie player over movies encoded in the test: what the codec check
// says of good, spoilt, cut and missing files; playing to the end through the
// window's message queue with the pictures reaching the display; stopping
// after the end and twice; errors that end a movie; suspend and resume; the
// movie volume heard in the mixer's output; a movie played again shows and
// sounds as the first time.
#include "platform/movie_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "host/event_pump.h"
#include "host/window.h"
#include "platform/direct_draw_display.h"
#include "platform/direct_sound_device.h"
#include "platform/movie_decoder.h"
#include "platform/movie_input.h"
#include "support/game_folder_fixture.h"
#include "support/movie_files.h"

namespace {

using testsupport::ColourStepRecipe;
using testsupport::EncodeTestMovie;

constexpr uint32_t kNotice = 0x8001;
// Long enough for any movie here on a busy machine; only a broken player
// runs into it.
constexpr int kBrokenRunMs = 120000;

// Each shown picture is one of the movie's, in its order (a late presenter
// may skip some, never go back).
void ExpectInMovieOrder(const std::vector<uint64_t>& shown, const std::vector<uint64_t>& pictures) {
  size_t at = 0;
  for (uint64_t picture : shown) {
    while (at < pictures.size() && pictures[at] != picture) ++at;
    EXPECT_LT(at, pictures.size()) << "a picture that is not the movie's, or out of its order";
  }
}

struct ManualOutput {
  ManualOutput() { CDirectSoundDevice::SetManualOutputForTesting(true); }
  ~ManualOutput() { CDirectSoundDevice::SetManualOutputForTesting(false); }
};

// A window with its display and a sound device whose periods the test pulls.
class MovieStage : public ::testing::Test {
 protected:
  void SetUp() override {
    host::WindowSettings settings;
    settings.title = "movie";
    std::string error;
    window_ = host::Window::Create(settings, nullptr, &error);
    ASSERT_NE(window_, nullptr) << error;
    display_ = std::make_unique<CDirectDrawDisplay>(window_.get(), 800, 600);
    device_ = std::make_unique<CDirectSoundDevice>(window_.get());
    device_->Create(0);
    player_ = std::make_unique<CMoviePlayer>(window_.get(), kNotice, 0);
    player_->SetOutputs([this] { return display_.get(); }, device_->GetDirectSound());
  }
  void TearDown() override {
    player_.reset();
    display_.reset();
    device_.reset();
    window_.reset();
  }

  // Hands the player's notices to it, as the window procedure does, until
  // done holds or the time is up (the limit only keeps a broken player from
  // hanging the test). False when the time ran out.
  bool PumpUntil(const std::function<bool()>& done, int limitMs = kBrokenRunMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      host::Message m;
      while (pump_.Next(&m))
        if (m.message == kNotice) player_->HandleEvents();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool PlayToEnd() {
    return PumpUntil([this] { return player_->IsFinished() != 0; });
  }
  uint64_t ShownChecksum() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!display_->ReadVideo(&pixels, &w, &h)) return 0;
    uint64_t sum = 1469598103934665603ull;
    for (uint32_t p : pixels) sum = (sum ^ (p & 0xFFFFFF)) * 1099511628211ull;
    return sum;
  }
  uint32_t ShownCentre() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!display_->ReadVideo(&pixels, &w, &h)) return 0;
    return pixels[size_t(h / 2) * size_t(w) + size_t(w / 2)] & 0xFFFFFF;
  }
  // Peak level of the mixer's output over a stretch of periods.
  int PeakHeard(int periods) {
    int heard = 0;
    return PeakHeardUntil([&](int) { return ++heard >= periods; });
  }
  // The same over periods until done holds of the peak so far, however long
  // the movie's decoding takes to begin (the limit only ends a broken run).
  int PeakHeardUntil(const std::function<bool(int)>& done) {
    int peak = 0;
    std::vector<int16_t> out(2 * 441);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBrokenRunMs);
    while (std::chrono::steady_clock::now() < end) {
      PumpUntil([] { return true; });
      device_->GetDirectSound()->Mix(out.data(), 441);
      for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
      if (done(peak)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return peak;
  }

  // What a movie showed and sounded from Play to its end: each picture the
  // display took (a checksum of its pixels, repeats left out) and the peak
  // level of the mixer's output.
  struct Watched {
    std::vector<uint64_t> pictures;
    int peak = 0;
    bool ended = false;
  };
  Watched PlayWatching(const char* path) {
    Watched w;
    if (player_->Play(path) != 1) return w;
    std::vector<int16_t> out(2 * 441);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBrokenRunMs);
    while (!w.ended && std::chrono::steady_clock::now() < end) {
      PumpUntil([] { return true; });
      const uint64_t shown = ShownChecksum();
      if (shown != 0 && (w.pictures.empty() || w.pictures.back() != shown)) w.pictures.push_back(shown);
      device_->GetDirectSound()->Mix(out.data(), 441);
      for (int16_t s : out) w.peak = std::max(w.peak, std::abs(int(s)));
      w.ended = player_->IsFinished() != 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    player_->Stop();
    return w;
  }
  // The checksums of the movie's pictures as the display shows them, each
  // decoded in turn.
  std::vector<uint64_t> PicturesOf(const std::vector<uint8_t>& movie) {
    std::vector<uint64_t> sums;
    auto input = std::make_unique<platform::movie::Input>();
    if (input->OpenMemory(movie.data(), movie.size()) == 0) return sums;
    platform::movie::Decoder decoder(std::move(input), 0, {});
    decoder.DecodeAll([&](const VideoPlanes& planes) {
      display_->ShowVideoFrame(planes);
      sums.push_back(ShownChecksum());
    });
    display_->DropVideo();
    return sums;
  }

  ManualOutput manual_;
  testsupport::TempGameFolder folder_;
  std::unique_ptr<host::Window> window_;
  std::unique_ptr<CDirectDrawDisplay> display_;
  std::unique_ptr<CDirectSoundDevice> device_;
  std::unique_ptr<CMoviePlayer> player_;
  host::EventPump pump_;
};

TEST_F(MovieStage, CodecCheckTellsWhatCanBePlayed) {
  platform::MovieRecipe both;
  platform::MovieRecipe pictureOnly;
  pictureOnly.sound = false;
  platform::MovieRecipe soundOnly;
  soundOnly.picture = false;
  platform::MovieRecipe otherContainer;
  otherContainer.container = "matroska";
  otherContainer.videoCodec = "mpeg4";
  otherContainer.audioCodec = "mp2";
  otherContainer.soundRate = 44100;
  const std::vector<uint8_t> good = EncodeTestMovie(both);

  std::vector<uint8_t> noPictureCodec = good;
  ASSERT_GT(testsupport::ReplaceBytes(&noPictureCodec, "WMV2", "QQQQ"), 0);
  std::vector<uint8_t> noSoundCodec = good;
  ASSERT_TRUE(testsupport::SpoilAsfSoundTag(&noSoundCodec, 2, 22050));
  std::vector<uint8_t> nothingDecodes = EncodeTestMovie(pictureOnly);
  ASSERT_GT(testsupport::ReplaceBytes(&nothingDecodes, "WMV2", "QQQQ"), 0);
  const std::vector<uint8_t> cutInHeader(good.begin(), good.begin() + 200);
  const std::vector<uint8_t> noise(4000, 0x5A);

  folder_.Write("movie/good.wmv", good);
  folder_.Write("movie/picture.wmv", EncodeTestMovie(pictureOnly));
  folder_.Write("movie/sound.wmv", EncodeTestMovie(soundOnly));
  folder_.Write("movie/other.mkv", EncodeTestMovie(otherContainer));
  folder_.Write("movie/nopicture.wmv", noPictureCodec);
  folder_.Write("movie/nosound.wmv", noSoundCodec);
  folder_.Write("movie/nothing.wmv", nothingDecodes);
  folder_.Write("movie/cut.wmv", cutInHeader);
  folder_.Write("movie/noise.wmv", noise);
  folder_.Write("movie/empty.wmv", "");
  folder_.Write("outside.wmv", good);
  const std::string longName(CMoviePlayer::kMaxPathBytes - 6, 'm');  // "movie\" and the name: 255 bytes
  folder_.Write("movie/" + longName, good);
  folder_.Write("movie/" + longName + "x", good);

  const struct {
    std::string path;
    int level;
  } cases[] = {
      {"movie\\good.wmv", 4},       {"MOVIE\\GOOD.WMV", 4},     {"movie\\picture.wmv", 4},
      {"movie\\sound.wmv", 4},      {"movie\\other.mkv", 4},    {"movie\\nopicture.wmv", 1},
      {"movie\\nosound.wmv", 2},    {"movie\\nothing.wmv", 0},  {"movie\\cut.wmv", 0},
      {"movie\\noise.wmv", 0},      {"movie\\empty.wmv", 0},    {"movie\\missing.wmv", 0},
      {"movie\\..\\outside.wmv", 0}, {"movie\\" + longName, 4}, {"movie\\" + longName + "x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(player_->ProbeFile(c.path.c_str()), c.level) << c.path;
  EXPECT_EQ(player_->ProbeFile(nullptr), 0);
}

TEST_F(MovieStage, MoviePlaysItsPicturesAndEndsThroughTheMessageQueue) {
  const std::vector<uint8_t> movie = EncodeTestMovie(ColourStepRecipe(20, 10));
  folder_.Write("movie/steps.wmv", movie);
  const std::vector<uint64_t> pictures = PicturesOf(movie);
  ASSERT_EQ(pictures.size(), 20u);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(player_->Play("movie\\steps.wmv"), 1);
  EXPECT_EQ(player_->IsPlaying(), 1);
  EXPECT_EQ(player_->IsFinished(), 0);

  // The pictures go from blue to red: the shown ones move over, in the
  // movie's order, to its last (however many a busy machine lets through).
  std::vector<uint64_t> shown;
  ASSERT_TRUE(PumpUntil([&] {
    const uint64_t sum = ShownChecksum();
    if (sum != 0 && (shown.empty() || shown.back() != sum)) shown.push_back(sum);
    return player_->IsFinished() != 0;
  }));
  const auto took = std::chrono::steady_clock::now() - start;
  ExpectInMovieOrder(shown, pictures);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), pictures.back());
  const uint32_t last = ShownCentre();
  EXPECT_GT((last >> 16) & 0xFF, last & 0xFF) << std::hex << last;
  // A two-second movie does not end before most of its time has passed.
  EXPECT_GE(took, std::chrono::milliseconds(1600));

  // Ended: the playing flag stays until the one Stop that counts.
  EXPECT_EQ(player_->IsPlaying(), 1);
  EXPECT_EQ(player_->GetCurrentPosition(), -1);
  EXPECT_EQ(player_->HandleEvents(), 1);
  EXPECT_EQ(player_->Stop(), 1);
  EXPECT_EQ(player_->Stop(), 0);
  EXPECT_EQ(player_->IsPlaying(), 0);
  EXPECT_EQ(player_->IsFinished(), 1);

  // A new Play clears the end.
  ASSERT_EQ(player_->Play("movie\\steps.wmv"), 1);
  EXPECT_EQ(player_->IsFinished(), 0);
  EXPECT_EQ(player_->Stop(), 1);
}

TEST_F(MovieStage, MoviesThatCannotPlayOrBreakOffEndWithoutHanging) {
  const std::vector<uint8_t> good = EncodeTestMovie(ColourStepRecipe(20, 10));
  std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
  std::vector<uint8_t> spoilt = good;
  for (size_t i = good.size() / 3; i < good.size() * 2 / 3; ++i) spoilt[i] = uint8_t(i * 37);
  folder_.Write("movie/cut.wmv", cut);
  folder_.Write("movie/spoilt.wmv", spoilt);
  folder_.Write("movie/noise.wmv", std::vector<uint8_t>(3000, 0xA5));

  EXPECT_EQ(player_->Play("movie\\missing.wmv"), 0);
  EXPECT_EQ(player_->Play("movie\\noise.wmv"), 0);
  EXPECT_EQ(player_->IsPlaying(), 0);
  EXPECT_EQ(player_->Stop(), 0);
  EXPECT_EQ(player_->HandleEvents(), 1);

  for (const char* path : {"movie\\cut.wmv", "movie\\spoilt.wmv"}) {
    ASSERT_EQ(player_->Play(path), 1) << path;
    EXPECT_TRUE(PlayToEnd()) << path;
    EXPECT_EQ(player_->Stop(), 1);
  }
}

TEST_F(MovieStage, MoviesFoundUnplayableOnTheDecodingThreadEndWithoutHanging) {
  // Each begins as a movie container, so Play takes it; what is wrong shows
  // only when its header or streams are read, on the decoding thread.
  platform::MovieRecipe pictureOnly = ColourStepRecipe(20, 10);
  pictureOnly.sound = false;
  std::vector<uint8_t> noDecoder = EncodeTestMovie(pictureOnly);
  ASSERT_GT(testsupport::ReplaceBytes(&noDecoder, "WMV2", "QQQQ"), 0);
  const std::vector<uint8_t> good = EncodeTestMovie(ColourStepRecipe(20, 10));
  const std::vector<uint8_t> cutInHeader(good.begin(), good.begin() + 200);
  std::vector<uint8_t> noiseAfterSignature(good.begin(), good.begin() + 16);
  noiseAfterSignature.resize(4000, 0xA5);
  const struct {
    const char* name;
    const std::vector<uint8_t>& bytes;
  } cases[] = {
      {"nodecoder.wmv", noDecoder},
      {"cut.wmv", cutInHeader},
      {"noise.wmv", noiseAfterSignature},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write(std::string("movie/") + c.name, c.bytes);
    ASSERT_EQ(player_->Play(("movie\\" + std::string(c.name)).c_str()), 1);
    EXPECT_TRUE(PlayToEnd());
    EXPECT_EQ(player_->IsFinished(), 1);
    EXPECT_EQ(ShownChecksum(), 0u) << "no picture was shown";
    EXPECT_EQ(player_->HandleEvents(), 1) << "the movie was let go";
    EXPECT_EQ(player_->Stop(), 1);
    EXPECT_EQ(player_->IsPlaying(), 0);
  }
  // A movie that plays still plays after them.
  folder_.Write("movie/steps.wmv", good);
  ASSERT_EQ(player_->Play("movie\\steps.wmv"), 1);
  EXPECT_TRUE(PumpUntil([this] { return ShownChecksum() != 0; }));
}

TEST_F(MovieStage, StopEndsAPlayingMovieAndItsNoticesAreAnsweredEmpty) {
  folder_.Write("movie/long.wmv", EncodeTestMovie(ColourStepRecipe(100, 10)));
  ASSERT_EQ(player_->Play("movie\\long.wmv"), 1);
  ASSERT_TRUE(PumpUntil([this] { return ShownChecksum() != 0; }));
  EXPECT_EQ(player_->Stop(), 1);
  EXPECT_EQ(player_->IsPlaying(), 0);
  EXPECT_EQ(player_->IsFinished(), 0);
  EXPECT_EQ(ShownChecksum(), 0u);  // the picture went with the movie
  // Notices still queued find no movie.
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(player_->IsFinished(), 0);
  EXPECT_EQ(player_->Stop(), 0);
}

TEST_F(MovieStage, SuspendAndResumeGoOnFromTheKeptPosition) {
  folder_.Write("movie/steps.wmv", EncodeTestMovie(ColourStepRecipe(20, 10)));
  ASSERT_EQ(player_->Play("movie\\steps.wmv"), 1);
  ASSERT_TRUE(PumpUntil([this] { return player_->GetCurrentPosition() >= 1000 * CMoviePlayer::kUnitsPerMs; }));
  EXPECT_EQ(player_->Suspend(), 1);
  const int64_t kept = player_->GetSavedPosition();
  EXPECT_GE(kept, 1000 * CMoviePlayer::kUnitsPerMs);
  EXPECT_EQ(player_->IsPlaying(), 0);

  // The display is made anew, as a screen-mode switch does.
  display_.reset();
  display_ = std::make_unique<CDirectDrawDisplay>(window_.get(), 800, 600);
  EXPECT_EQ(player_->Resume(), 1);
  EXPECT_EQ(player_->IsPlaying(), 1);
  EXPECT_GE(player_->GetCurrentPosition(), kept);
  ASSERT_TRUE(PumpUntil([this] { return ShownChecksum() != 0; }));
  // Half-way or later: the red half of the colour steps.
  const uint32_t shown = ShownCentre();
  EXPECT_GT((shown >> 16) & 0xFF, 120u) << std::hex << shown;
  ASSERT_TRUE(PlayToEnd());

  // After the end nothing is resumed.
  EXPECT_EQ(player_->Suspend(), 1);
  EXPECT_EQ(player_->GetSavedPosition(), -1);
  EXPECT_EQ(player_->Resume(), 1);
  EXPECT_EQ(player_->IsPlaying(), 0);
}

TEST_F(MovieStage, TheMovieVolumeIsHeard) {
  ASSERT_NE(device_->GetDirectSound(), nullptr);
  platform::MovieRecipe tone;
  tone.frameCount = 30;
  folder_.Write("movie/tone.wmv", EncodeTestMovie(tone));
  const struct {
    int32_t volume;
    bool heard;
  } cases[] = {{100, true}, {0, false}};
  for (const auto& c : cases) {
    player_->SetVolume(c.volume);
    ASSERT_EQ(player_->Play("movie\\tone.wmv"), 1);
    // Heard, or a second of the movie played unheard.
    const int peak = PeakHeardUntil([&](int loudest) {
      return c.heard ? loudest > 3000 : player_->GetCurrentPosition() >= 1000 * CMoviePlayer::kUnitsPerMs;
    });
    if (c.heard)
      EXPECT_GT(peak, 3000) << c.volume;
    else
      EXPECT_EQ(peak, 0) << c.volume;
    player_->Stop();
  }
  player_->SetVolume(250);
  EXPECT_EQ(player_->GetVolume(), 100);
}

TEST_F(MovieStage, AStoppedMovieIsSilentAtOnceAndTheNextPlaysBehindIt) {
  ASSERT_NE(device_->GetDirectSound(), nullptr);
  platform::MovieRecipe tone;
  tone.frameCount = 100;
  folder_.Write("movie/tone.wmv", EncodeTestMovie(tone));
  folder_.Write("movie/steps.wmv", EncodeTestMovie(ColourStepRecipe(20, 10)));
  player_->SetVolume(100);
  // Stopped while it plays, and stopped while it is still being opened: its
  // decoding is let go on its thread, yet nothing of it is heard after Stop.
  for (int heardFirst : {1, 0}) {
    SCOPED_TRACE(heardFirst);
    ASSERT_EQ(player_->Play("movie\\tone.wmv"), 1);
    if (heardFirst) {
      ASSERT_GT(PeakHeardUntil([](int peak) { return peak > 3000; }), 3000);
    }
    EXPECT_EQ(player_->Stop(), 1);
    EXPECT_EQ(PeakHeard(20), 0);
  }
  // The next movie's decoding runs behind the ones let go: its first
  // picture (blue, the first colour step) is shown and it plays to its end.
  ASSERT_EQ(player_->Play("movie\\steps.wmv"), 1);
  ASSERT_TRUE(PumpUntil([this] { return ShownChecksum() != 0; }));
  const uint32_t first = ShownCentre();
  EXPECT_GT(first & 0xFF, (first >> 16) & 0xFF) << std::hex << first;
  ASSERT_TRUE(PlayToEnd());
  EXPECT_EQ(player_->IsFinished(), 1);
}

TEST_F(MovieStage, AMoviePlaysAgainAsTheFirstTime) {
  ASSERT_NE(device_->GetDirectSound(), nullptr);
  const std::vector<uint8_t> movie = EncodeTestMovie(ColourStepRecipe(20, 10));
  folder_.Write("movie/steps.wmv", movie);
  const std::vector<uint64_t> pictures = PicturesOf(movie);
  ASSERT_EQ(pictures.size(), 20u);
  player_->SetVolume(100);

  Watched first = PlayWatching("movie\\steps.wmv");
  Watched second = PlayWatching("movie\\steps.wmv");

  for (const Watched* w : {&first, &second}) {
    SCOPED_TRACE(w == &first ? "first" : "second");
    EXPECT_TRUE(w->ended);
    // Only the movie's own pictures, in their order (a late presenter, as on
    // a busy machine, may skip some), and its last one at the end.
    ExpectInMovieOrder(w->pictures, pictures);
    ASSERT_FALSE(w->pictures.empty());
    EXPECT_EQ(w->pictures.back(), pictures.back());
  }
  // The tone is heard as loud both times.
  EXPECT_GT(first.peak, 3000);
  EXPECT_NEAR(second.peak, first.peak, first.peak / 20);
}

}  // namespace

// The demo story as a player sees and hears it, through the headless game on
// the demo's own files: a player who reads each line for a while and clicks
// on, takes the first answer by the river, goes back to the park from the
// second flow-chart map, takes the other answer the second time, lets the
// timed choice run out and plays no minigame, up to the title again. The
// mix is pulled from the sound device after every frame (a frame's time of
// sound), so what is heard lines up with what is shown. Checked:
// - every voiced line's voice is in the mix during its line, in that
//   speaker's band, well above what the music alone gives there;
// - the story's background is on the screen right after each map;
// - the park after the jump back shows what its first visit showed;
// - the morning music goes on through the walk after the first map;
// - as the sky turns after the walk, the evening music cross-fades with the
//   morning's: each piece's own notes in the mix, the evening's rising while
//   the morning's fall, both heard at once for a while;
// - the figures, once on the screen, stay there through their entrances, and
//   each slides in once; ユキ hops as she answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <utility>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "core/common_general.h"
#include "core/mode_table.h"
#include "demo/demo_game.h"
#include "e2e/demo_story.h"
#include "demo/demo_pictures.h"
#include "demo/demo_sounds.h"
#include "graphics/picture.h"
#include "platform/direct_sound_device.h"
#include "platform/sound_mixer.h"
#include "product/chart_map.h"
#include "product/game.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "sysdata/system_file.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The power of each frequency in a block of mono samples (Goertzel), summed.
double BandPower(const std::vector<float>& block, const std::vector<double>& frequencies) {
  double total = 0;
  for (const double f : frequencies) {
    const double k = 2 * std::cos(2 * kPi * f / platform::kMixRate);
    double s1 = 0, s2 = 0;
    for (const float x : block) {
      const double s = x + k * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    total += (s1 * s1 + s2 * s2 - k * s1 * s2) / double(block.size() * block.size());
  }
  return total;
}

// The block under a Hann window, so that a note's power does not leak into
// the bands of notes a few hertz away.
std::vector<float> Hann(std::vector<float> block) {
  for (size_t i = 0; i < block.size(); ++i)
    block[i] *= float(0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(block.size() - 1)));
  return block;
}

// A speaker's syllable pitches.
std::vector<double> Syllables(double pitch) {
  std::vector<double> f;
  for (int i = 0; i < 5; ++i) f.push_back(pitch * (1.0 + (demo::kSyllableSpread - 1.0) / 4 * i));
  return f;
}

// The notes of a piece.
std::vector<double> Notes(int music) {
  std::set<double> notes;
  for (const auto& chord : demo::MusicChords(music)) notes.insert(chord.begin(), chord.end());
  return {notes.begin(), notes.end()};
}

// The notes of a piece that the other piece does not play.
std::vector<double> OwnNotes(int music, int other) {
  const std::vector<double> mine = Notes(music), theirs = Notes(other);
  std::vector<double> own;
  std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(own));
  return own;
}

// What one frame showed and sounded like.
struct Heard {
  int32_t mode = 0, message = 0;
  double haru = 0, yuki = 0, morning = 0;
  // Row 350 (the figures' chests, above the message window): the coat
  // pixels of each figure and the outer edge of each coat; ユキ's head top
  // over the middle of her coat (-1: not found).
  int haruCoat = 0, haruRight = -1, yukiCoat = 0, yukiLeft = -1, yukiHead = -1;
};

constexpr int kChestRow = 350;
constexpr uint32_t kHaruCoat = 0x3060B0, kYukiCoat = 0xD06080, kHair = 0x201818;

int Channel(uint32_t c, int shift) { return int(c >> shift & 0xFF); }
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (const int s : {16, 8, 0})
    if (std::abs(Channel(a, s) - Channel(b, s)) > tolerance) return false;
  return true;
}

class DemoAsPerceived : public ::testing::Test {
 protected:
  void SetUp() override {
    CDirectSoundDevice::SetManualOutputForTesting(true);
    ASSERT_TRUE(e2e::WriteDemoStory(h.Folder()));
    game = &h.Start({.systemFile = &file});
    game->SetMouseSystemQuery(&mouse);
    ASSERT_NE(game->GetSoundDevice(), nullptr);
    mixer = game->GetSoundDevice()->GetDirectSound();
    ASSERT_NE(mixer, nullptr);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
    h.Stop();
    CDirectSoundDevice::SetManualOutputForTesting(false);
  }

  // One frame, then a frame's time of the mix and what the screen shows.
  void Frame() {
    h.DispatchMessages();
    h.RunFrames(1);
    const int frames = demo::kFrameTime * platform::kMixRate / 1000;
    std::vector<int16_t> out(size_t(frames) * 2);
    mixer->Mix(out.data(), frames);
    std::vector<float>& mono = lastMix;
    mono.resize(static_cast<size_t>(frames));
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = (float(out[2 * i]) + float(out[2 * i + 1])) / 65536.0f;
    Heard f;
    f.mode = game->GetCurrentMode();
    f.message = game->GetCurrentMessage() & 0xFFFF;
    f.haru = BandPower(mono, Syllables(demo::kHaruPitch));
    f.yuki = BandPower(mono, Syllables(demo::kYukiPitch));
    f.morning = BandPower(mono, Notes(demo::kMusicMorning));
    const uint32_t* row = h.ScreenPixels() + size_t(kChestRow) * size_t(h.ScreenWidth());
    for (int x = 0; x < h.ScreenWidth(); ++x) {
      if (Near(row[x], kHaruCoat, 40)) {
        ++f.haruCoat;
        f.haruRight = x;
      }
      if (Near(row[x], kYukiCoat, 40)) {
        ++f.yukiCoat;
        if (f.yukiLeft < 0) f.yukiLeft = x;
      }
    }
    // Her coat is 98 pixels wide on that row, its middle under her head.
    if (f.yukiLeft >= 0)
      for (int y = 120; y < kChestRow; ++y)
        if (Near(Pixel(f.yukiLeft + 49, y), kHair, 40)) {
          f.yukiHead = y;
          break;
        }
    heard.push_back(f);
  }
  uint32_t Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= h.ScreenWidth() || y >= h.ScreenHeight()) return 0xFFFFFFFF;
    return h.ScreenPixels()[size_t(y) * size_t(h.ScreenWidth()) + size_t(x)] & 0xFFFFFF;
  }
  std::vector<uint32_t> Screen() const {
    return {h.ScreenPixels(), h.ScreenPixels() + size_t(h.ScreenWidth()) * size_t(h.ScreenHeight())};
  }
  void Click(int x, int y) { testsupport::SendClick(game, mouse, x, y); }
  // Waits until a frame's time after the last due time, so that the frames
  // keep time with the sound's own clock (the music fades by it), as a
  // player hears them; behind keeps the most they ever fell behind it.
  static void KeepTime(std::chrono::steady_clock::time_point* due, std::chrono::steady_clock::duration* behind) {
    *due += std::chrono::milliseconds(demo::kFrameTime);
    *behind = std::max(*behind, std::chrono::steady_clock::now() - *due);
    std::this_thread::sleep_until(*due);
  }
  // Frames that fell further behind than this, on a busy machine, let the
  // fades run ahead of the mix: how long a fade takes is not judged then.
  static constexpr std::chrono::milliseconds kKeptTime{100};

  // The share of points clear of figures and window where the screen shows
  // the background picture.
  double BackgroundShare(const testsupport::DwqPicture& picture) const {
    int points = 0, same = 0;
    for (const auto& [from, to] : {std::pair{10, 80}, std::pair{345, 460}, std::pair{725, 790}})
      for (int x = from; x < to; x += 7)
        for (int y = 90; y < 380; y += 11) {
          ++points;
          if (Near(Pixel(x, y), picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] & 0xFFFFFF, 28))
            ++same;
        }
    return double(same) / points;
  }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CSystemFile file;
  CGame* game = nullptr;
  std::shared_ptr<platform::SoundMixer> mixer;
  std::vector<Heard> heard;
  std::vector<float> lastMix;  // the last frame's mix, mono
};

// The frames after the first and third maps that keep time with the sound's
// clock: the walk's 30, the change to the evening river and the evening
// music's first seconds.
constexpr int kWalkFrames = 30, kPacedFrames = 180;
// The mix is weighed in blocks of 6 frames (0.2 s: the pieces' notes lie a
// few hertz apart).
constexpr int kBlockFrames = 6;

TEST_F(DemoAsPerceived, EveryVoiceSceneAndEntranceIsThere) {
  const testsupport::DwqPicture park = demo::MorningPark(), river = demo::EveningRiver(), night = demo::NightRoad();
  const std::vector<demo::StoryLine> lines = demo::StoryLines();
  // The screens right after each map (2 and 40 frames after it), the park's
  // first line after 30 frames on each visit.
  std::vector<std::pair<int, double>> afterMaps;  // frame after the map, share of the expected background
  std::vector<std::vector<uint32_t>> firstLine;
  int maps = 0, choices = 0, still = 0, mapLeft = -1;
  std::vector<int> walkFrames;
  std::map<int, std::vector<float>> pacedMix;  // by map: the mix of its paced frames
  std::map<int, std::chrono::steady_clock::duration> behind;  // by map: how far its paced frames fell behind
  std::chrono::steady_clock::time_point due;
  for (int frame = 0; frame < 9000 && (heard.empty() || heard.back().mode != mode::kTitle); ++frame) {
    const int32_t before = heard.empty() ? 0 : heard.back().mode;
    const int32_t message = heard.empty() ? 0 : heard.back().message;
    Frame();
    const Heard& f = heard.back();
    still = f.mode == before && f.message == message ? still + 1 : 0;
    if (before == mode::kChartMap && f.mode != mode::kChartMap) mapLeft = frame;
    // The walk and the change to the evening in time with the sound's clock.
    const bool paced = (maps == 1 || maps == 3) && mapLeft >= 0 && frame - mapLeft < kPacedFrames;
    if (paced && frame == mapLeft) due = std::chrono::steady_clock::now();
    if (paced) {
      if (frame - mapLeft < kWalkFrames) walkFrames.push_back(frame);
      pacedMix[maps].insert(pacedMix[maps].end(), lastMix.begin(), lastMix.end());
      KeepTime(&due, &behind[maps]);
    }
    // The first and third maps lead to the walk in the park, the second
    // back to the park (which fades in from black), the fourth to the river
    // that breaks into the night.
    if (const int after = frame - mapLeft; mapLeft >= 0 && (after == 2 || after == 20 || after == 40)) {
      const testsupport::DwqPicture* expected = nullptr;
      if (maps == 1 || maps == 3) expected = after < 40 ? &park : nullptr;
      else if (after == 40) expected = maps == 2 ? &park : &night;
      if (expected) afterMaps.push_back({maps * 100 + after, BackgroundShare(*expected)});
    }
    if (f.mode == mode::kPrintMessage && f.message == lines.front().message && still == 30) {
      firstLine.push_back(Screen());
    }
    switch (f.mode) {
      case mode::kPrintMessage:
        if (still == 40) Click(400, 500);
        break;
      case mode::kPrintMovie:
        if (still == 20) Click(400, 500);
        break;
      case mode::kSelectMessage:
        if (still != 30) break;
        // By the river: the first answer, then the other; the timed choice
        // runs out; no minigame.
        ++choices;
        if (choices == 1) Click(400, 452);
        if (choices == 2 || choices == 4) Click(400, 492);
        break;
      case mode::kChartMap:
        if (still == 20) {
          ++maps;
          // The second map the first time: back to the park, OK.
          if (maps == 2) Click(400, 150);
          else Click(400, 500);
        }
        if (maps == 2 && still == 40) Click(236 + 90, 160 + 105);
        break;
      default:
        break;
    }
  }
  ASSERT_EQ(heard.back().mode, mode::kTitle) << "the story did not reach its end";
  EXPECT_EQ(maps, 4);
  EXPECT_EQ(choices, 4);

  // Each voiced line: its speaker's band during the line, against the music
  // alone in that band (the narrator's lines).
  std::map<int32_t, demo::Speaker> speakerOf;
  for (const demo::StoryLine& l : lines) speakerOf[l.message] = l.speaker;
  std::map<int32_t, std::pair<double, double>> loudest;  // message: Haru's band, Yuki's band
  for (const Heard& f : heard) {
    if (f.mode != mode::kPrintMessage || !speakerOf.count(f.message)) continue;
    auto& [haru, yuki] = loudest[f.message];
    haru = std::max(haru, f.haru);
    yuki = std::max(yuki, f.yuki);
  }
  double musicHaru = 0, musicYuki = 0;
  for (const auto& [message, band] : loudest)
    if (speakerOf[message] == demo::Speaker::kNone) {
      musicHaru = std::max(musicHaru, band.first);
      musicYuki = std::max(musicYuki, band.second);
    }
  int haruLines = 0, yukiLines = 0;
  for (const auto& [message, band] : loudest) {
    const demo::Speaker s = speakerOf[message];
    if (s == demo::Speaker::kHaru) {
      ++haruLines;
      EXPECT_GT(band.first, 10 * musicHaru + 1e-6) << "ハル's voice is not heard on line " << message;
    }
    if (s == demo::Speaker::kYuki) {
      ++yukiLines;
      EXPECT_GT(band.second, 10 * musicYuki + 1e-6) << "ユキ's voice is not heard on line " << message;
    }
  }
  EXPECT_GE(haruLines, 6);
  EXPECT_GE(yukiLines, 4);

  // The story's background behind the figures after each map.
  ASSERT_EQ(afterMaps.size(), 6u);
  for (const auto& [when, share] : afterMaps) EXPECT_GT(share, 0.8) << "map " << when / 100 << ", frame " << when % 100;

  // The park after the jump back is the park of the first visit.
  ASSERT_EQ(firstLine.size(), 2u);
  int differing = 0;
  for (size_t i = 0; i < firstLine[0].size(); ++i) differing += !Near(firstLine[0][i], firstLine[1][i], 40);
  // (The petals fall at random: a few per cent of the pixels; a figure is
  // a tenth of the screen.)
  EXPECT_LT(differing, int(firstLine[0].size() / 15)) << differing << " pixels differ";

  // The morning music goes on through the walk (its last half second).
  double morning = 0;
  for (const Heard& f : heard) morning = std::max(morning, f.morning);
  ASSERT_EQ(walkFrames.size(), 60u);
  for (const size_t walkEnd : {size_t(29), size_t(59)}) {
    double walkLevel = 0;
    for (size_t i = walkEnd - 15; i <= walkEnd; ++i) walkLevel = std::max(walkLevel, heard[size_t(walkFrames[i])].morning);
    EXPECT_GT(walkLevel, 0.05 * morning) << "the morning music stops as the walk starts";
  }

  // The change to the evening music after each walk, block by block: each
  // piece's level in its own notes against its own full level (the morning's
  // during the walk, the evening's in the last blocks). A piece is heard
  // within 20 dB of its full level.
  const std::vector<double> morningNotes = OwnNotes(demo::kMusicMorning, demo::kMusicEvening),
                            eveningNotes = OwnNotes(demo::kMusicEvening, demo::kMusicMorning);
  ASSERT_EQ(pacedMix.size(), 2u);
  for (const auto& [map, mix] : pacedMix) {
    const size_t block = size_t(kBlockFrames * (demo::kFrameTime * platform::kMixRate / 1000));
    ASSERT_EQ(mix.size(), block * kPacedFrames / kBlockFrames) << "map " << map;
    std::vector<double> m, e;
    for (size_t from = 0; from + block <= mix.size(); from += block) {
      const std::vector<float> part = Hann({mix.begin() + std::ptrdiff_t(from), mix.begin() + std::ptrdiff_t(from + block)});
      m.push_back(BandPower(part, morningNotes));
      e.push_back(BandPower(part, eveningNotes));
    }
    const size_t blocks = m.size(), walkBlocks = size_t(kWalkFrames / kBlockFrames), lastBlocks = 5;
    const double morningFull = *std::max_element(m.begin() + 1, m.begin() + std::ptrdiff_t(walkBlocks));
    const double eveningFull = *std::max_element(e.end() - std::ptrdiff_t(lastBlocks), e.end());
    ASSERT_GT(morningFull, 0) << "map " << map;
    ASSERT_GT(eveningFull, 0) << "map " << map;
    auto heardMorning = [&](size_t b) { return m[b] >= 0.01 * morningFull; };
    auto heardEvening = [&](size_t b) { return e[b] >= 0.01 * eveningFull; };
    for (size_t b = 1; b < walkBlocks; ++b) {
      EXPECT_TRUE(heardMorning(b)) << "map " << map << ": the morning music is not heard in the walk, block " << b;
      EXPECT_FALSE(heardEvening(b)) << "map " << map << ": the evening music is heard in the walk, block " << b;
    }
    for (size_t b = blocks - lastBlocks; b < blocks; ++b)
      EXPECT_FALSE(heardMorning(b)) << "map " << map << ": the morning music is still heard, block " << b;
    std::vector<size_t> both;
    for (size_t b = walkBlocks; b < blocks - lastBlocks; ++b)
      if (heardMorning(b) && heardEvening(b)) both.push_back(b);
    if (behind[map] > kKeptTime) {
      std::cout << "map " << map << ": the frames fell behind the sound's clock; the cross-fade's length is not judged\n";
      continue;
    }
    ASSERT_GE(both.size(), 2u) << "map " << map << ": the two pieces are never heard together";
    // While both are heard, the morning falls and the evening rises.
    EXPECT_GT(m[both.front()], m[both.back()]) << "map " << map;
    EXPECT_LT(e[both.front()], e[both.back()]) << "map " << map;
    EXPECT_LT(m[both.back()], morningFull) << "map " << map;
  }

  // The entrances: from the first frame a figure shows, it stays, and it
  // comes in from its side once (ハル from the left, ユキ from the right).
  auto entrance = [&](bool yuki) {
    size_t first = 0;
    // A falling petal may match a few pixels; a figure's coat is 98 wide.
    auto present = [&](const Heard& f) { return (yuki ? f.yukiCoat : f.haruCoat) >= 20; };
    while (first < heard.size() && !present(heard[first])) ++first;
    ASSERT_LT(first, heard.size());
    int previous = yuki ? 800 : -1;
    for (size_t i = first; i < first + 60 && i < heard.size(); ++i) {
      const Heard& f = heard[i];
      ASSERT_TRUE(present(f)) << (yuki ? "ユキ" : "ハル") << " vanished " << i - first
                                                    << " frames into her entrance";
      const int edge = yuki ? f.yukiLeft : f.haruRight;
      // (A petal over its edge may hide a few pixels.)
      EXPECT_TRUE(yuki ? edge <= previous + 16 : edge >= previous - 16)
          << (yuki ? "ユキ" : "ハル") << " went back " << i - first << " frames into the entrance";
      previous = edge;
    }
  };
  entrance(false);
  entrance(true);
  // ユキ hops as she answers: during her first line her head rises some 30
  // pixels above where it comes to rest.
  int32_t yukiFirst = 0;
  for (const demo::StoryLine& l : lines)
    if (l.speaker == demo::Speaker::kYuki && !yukiFirst) yukiFirst = l.message;
  int rest = -1, top = 1000;
  for (const Heard& f : heard) {
    if (f.mode != mode::kPrintMessage || f.message != yukiFirst || f.yukiHead < 0) continue;
    rest = f.yukiHead;
    top = std::min(top, f.yukiHead);
  }
  ASSERT_GE(rest, 0);
  EXPECT_LE(top, rest - 20) << "ユキ's hop is not seen";
}

// The music room has no music of its own: whatever plays fades out as it
// opens, with the game's default fade, not at once.
TEST_F(DemoAsPerceived, TheMusicRoomFadesOutTheMusicBeforeIt) {
  // The story's first line, its morning music at full after two seconds;
  // every frame keeps time with the sound's clock.
  std::vector<float> mix;
  std::chrono::steady_clock::duration behind{};
  auto paced = [&](int frames) {
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      Frame();
      mix.insert(mix.end(), lastMix.begin(), lastMix.end());
      KeepTime(&due, &behind);
    }
  };
  paced(60);
  ASSERT_EQ(heard.back().mode, mode::kPrintMessage);
  game->SetNextMode(mode::kListenBgm);
  game->ChangeMode();
  paced(90);
  ASSERT_EQ(heard.back().mode, mode::kListenBgm);
  const size_t frame = size_t(demo::kFrameTime * platform::kMixRate / 1000);
  const std::vector<double> notes = Notes(demo::kMusicMorning);
  // The morning's level over 0.2 s: the last before the room, and from 0.1 s
  // and from 2.5 s into it.
  auto level = [&](size_t fromFrame) {
    const auto from = mix.begin() + std::ptrdiff_t(fromFrame * frame);
    return BandPower(Hann({from, from + std::ptrdiff_t(size_t(kBlockFrames) * frame)}), notes);
  };
  const double before = level(60 - kBlockFrames), early = level(63), late = level(60 + 75);
  ASSERT_GT(before, 0);
  if (behind <= kKeptTime) {
    EXPECT_GT(early, 0.01 * before) << "the music stops at once as the room opens";
  }
  EXPECT_LT(early, before) << "the music does not fade as the room opens";
  EXPECT_LT(late, 0.0001 * before) << "the music goes on in the room";
}

// The story played on as a player plays it who takes the first answer of
// each choice, skips the movie after a moment and goes on from each map to
// the next scene.
class DemoAsPlayedOn : public DemoAsPerceived {
 protected:
  // Frames until `done` holds after one (true), or 9000 frames (false); each
  // line is read for readFrames frames.
  bool PlayOn(const std::function<bool(const Heard&)>& done, int readFrames = 40) {
    for (int frame = 0; frame < 9000; ++frame) {
      const Heard before = heard.empty() ? Heard{} : heard.back();
      Frame();
      const Heard& f = heard.back();
      if (f.mode != before.mode) ++entered_[f.mode];
      still_ = f.mode == before.mode && f.message == before.message ? still_ + 1 : 0;
      if (done(f)) return true;
      if (f.mode == mode::kPrintMessage && still_ == readFrames) Click(400, 500);
      if (f.mode == mode::kPrintMovie && still_ == 20) Click(400, 500);
      if (f.mode == mode::kSelectMessage && still_ == 30) Click(400, 452);
      if (f.mode == mode::kChartMap && still_ == 20) Click(400, 500);
    }
    return false;
  }
  // How often the play has entered a mode.
  int Entered(int32_t m) const { return entered_.count(m) ? entered_.at(m) : 0; }
  // Frames kept in time with the sound's clock; their mix, mono. behind
  // keeps the most they fell behind it.
  std::vector<float> Paced(int frames, std::chrono::steady_clock::duration* behind) {
    std::vector<float> mix;
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      Frame();
      mix.insert(mix.end(), lastMix.begin(), lastMix.end());
      KeepTime(&due, behind);
    }
    return mix;
  }

 private:
  std::map<int32_t, int> entered_;
  int still_ = 0;
};

// A drop falls into the river as the evening's first line comes: its ring
// spreads over the water and the hills between the two figures, above the
// message window, and dies down while the line is read.
TEST_F(DemoAsPlayedOn, TheRiversRingIsSeenAboveTheMessageWindow) {
  const testsupport::DwqPicture river = demo::EveningRiver();
  int32_t evening = 0;
  for (const demo::StoryLine& l : demo::StoryLines())
    if (l.text == demo::TextOf(demo::Language::kJapanese).evening) evening = l.message;
  ASSERT_NE(evening, 0);
  ASSERT_TRUE(PlayOn([&](const Heard& f) { return f.mode == mode::kPrintMessage && f.message == evening; }));
  // The share of points of the water and hills round the drop, between the
  // figures and above the window, where the screen is not the picture.
  auto displaced = [&] {
    int points = 0, moved = 0;
    for (int y = demo::kRingY - 70; y < 400; y += 3)
      for (int x = demo::kRingX - 60; x < demo::kRingX + 60; x += 3) {
        ++points;
        moved += !Near(Pixel(x, y), river.pixels[size_t(y) * size_t(river.width) + size_t(x)] & 0xFFFFFF, 28);
      }
    return double(points > 0 ? moved : 0) / std::max(points, 1);
  };
  std::vector<double> shares;
  for (int i = 0; i < 90; ++i) {
    Frame();
    ASSERT_EQ(heard.back().message, evening);
    shares.push_back(displaced());
  }
  EXPECT_GT(*std::max_element(shares.begin(), shares.begin() + 30), 0.03) << "no ring is seen above the window";
  // Once it has died down the river lies still: the points are the picture's.
  EXPECT_LT(*std::max_element(shares.end() - 10, shares.end()), 0.02);
}

// The map after the movie (which stops the music) is not silent: the
// morning music comes in over a second, up to within 3 dB of its level in
// the story's first scene.
TEST_F(DemoAsPlayedOn, TheMapAfterTheMovieHasMusic) {
  const std::vector<double> notes = OwnNotes(demo::kMusicMorning, demo::kMusicEvening);
  const size_t block = size_t(kBlockFrames * (demo::kFrameTime * platform::kMixRate / 1000));
  auto level = [&](const std::vector<float>& mix, size_t from) {
    return BandPower(Hann({mix.begin() + std::ptrdiff_t(from), mix.begin() + std::ptrdiff_t(from + block)}), notes);
  };
  ASSERT_TRUE(PlayOn([](const Heard& f) { return f.mode == mode::kPrintMessage; }));
  std::chrono::steady_clock::duration behind{};
  const std::vector<float> morning = Paced(60, &behind);
  const double full = level(morning, morning.size() - block);
  ASSERT_GT(full, 0);
  ASSERT_TRUE(PlayOn([this](const Heard& f) { return f.mode == mode::kChartMap && Entered(mode::kChartMap) == 2; }));
  behind = {};
  const std::vector<float> map = Paced(60, &behind);
  ASSERT_EQ(heard.back().mode, mode::kChartMap);
  // (0.4 s in, a fade of a second is 60 dB down; the map's first frames
  // still carry the end of the movie's own sound.)
  const double early = level(map, 2 * block), last = level(map, map.size() - block);
  EXPECT_GT(last, 0.5 * full) << "no music on the map after the movie";
  if (behind > kKeptTime) {
    std::cout << "the map's frames fell behind the sound's clock; how long the music takes to come in is not judged\n";
    return;
  }
  EXPECT_LT(early, 0.1 * last) << "the music does not come in over a second";
}

}  // namespace

// The cross-fades into a screen as the player sees them: into the title after
// the logo and at the story's end, into the extras and into the music room.
// After every frame of each, what the window was shown, the display's
// texture (which the window is drawn from whenever it is drawn whole) and
// the screen buffer lie between the screen before the fade and the screen it
// fades to, and step from the one to the other, never back.
namespace {

using Picture = std::vector<uint32_t>;

// How far a picture has come from `from` towards `to`: the sum over its
// pixels and channels of the distance from `from`, over that of `to`. And
// how many channels lie outside `from`, `to` and `left` by more than a step
// of rounding: `left` is the old screen as the game took it when it left,
// which the fade starts from (as it was drawn before the parts over it, the
// message cursor's or the mouse's, and a frame before its last at times).
struct FadeStep {
  double progress = 0;
  int outside = 0;
};
FadeStep StepOf(const Picture& picture, const Picture& from, const Picture& to, const uint32_t* left) {
  FadeStep step;
  int64_t gone = 0, whole = 0;
  for (size_t i = 0; i < picture.size(); ++i)
    for (const int s : {16, 8, 0}) {
      const int v = Channel(picture[i], s), a = Channel(from[i], s), b = Channel(to[i], s), c = Channel(left[i], s);
      if (v < std::min({a, b, c}) - 2 || v > std::max({a, b, c}) + 2) ++step.outside;
      gone += std::abs(v - a);
      whole += std::abs(b - a);
    }
  step.progress = whole ? double(gone) / double(whole) : 1.0;
  return step;
}

class EnterFadesAsShown : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo::WriteDemoGame(h.Folder().Root()));
    game = &h.Start({.window = true, .systemFile = &file});
    game->SetMouseSystemQuery(&mouse);
    mouse.MoveTo(900, 700);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
    h.Stop();
  }

  struct Shown {
    Picture window, texture, screen;
  };
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      h.DispatchMessages();
      h.RunFrames(1);
    }
  }
  // What the last frame showed.
  Shown Read() const {
    return {h.PresentedPixels(), h.ShownPixels(),
            {h.ScreenPixels(), h.ScreenPixels() + size_t(h.ScreenWidth()) * size_t(h.ScreenHeight())}};
  }
  CCommonGeneral* Current() const { return game->GetModeClass(game->GetCurrentMode()); }

  // Runs frames until the mode is `mode` (`play` acts after each of the
  // frames before), then through its enter fade, and checks each frame's
  // three pictures from the one in which the mode changed (the window still
  // shows the old screen) to the fade's last (the window shows the new one).
  void ExpectSteadyFadeInto(int32_t mode, const char* what, int limit, const std::function<void()>& play = {}) {
    SCOPED_TRACE(what);
    for (int i = 0; i < limit && game->GetCurrentMode() != mode; ++i) {
      Frames(1);
      if (play && game->GetCurrentMode() != mode) play();
    }
    ASSERT_EQ(game->GetCurrentMode(), mode);
    ASSERT_GT(Current()->GetEnterFadeCounter(), 0) << "no enter fade";
    std::vector<Shown> frames = {Read()};
    do {
      Frames(1);
      frames.push_back(Read());
    } while (game->GetCurrentMode() == mode && Current()->GetFadeState() == kFadeEntering &&
             Current()->GetEnterFadeCounter() > 0);
    ASSERT_GE(frames.size(), 3u);
    const Picture from = frames.front().window, to = frames.back().window;
    ASSERT_EQ(from.size(), size_t(h.ScreenWidth()) * size_t(h.ScreenHeight())) << "the window cannot be read back";
    const CPicture* left = game->GetFadePicture(0);
    ASSERT_TRUE(left && left->GetWidth() == h.ScreenWidth() && left->GetHeight() == h.ScreenHeight());
    for (const auto& [name, picture] : {std::pair{"window", &Shown::window}, std::pair{"texture", &Shown::texture},
                                       std::pair{"screen buffer", &Shown::screen}}) {
      double progress = 0;
      for (size_t f = 0; f < frames.size(); ++f) {
        const Picture& p = frames[f].*picture;
        ASSERT_EQ(p.size(), from.size()) << name;
        const FadeStep step = StepOf(p, from, to, left->GetPixels());
        EXPECT_EQ(step.outside, 0) << name << ", frame " << f << " of the fade";
        if (f == 0)
          EXPECT_LT(step.progress, 0.01) << name << " shows the new screen before its fade";
        else
          EXPECT_GT(step.progress, progress) << name << ", frame " << f << " of the fade does not step on";
        progress = step.progress;
      }
      EXPECT_GT(progress, 0.99) << name << " does not reach the new screen";
    }
  }
  void Click(int x, int y) { testsupport::SendClick(game, mouse, x, y); }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CSystemFile file;
  CGame* game = nullptr;
};

// Where the demo's buttons are: the title's and the extras' menu row, the
// music room's way back, a choice's second answer and the message window.
constexpr int kMenuY = 510, kNewGameX = 140, kExtrasX = 530, kMusicRoomX = 400, kTitleX = 530;
constexpr int kRoomBackX = 740, kRoomBackY = 570, kSecondAnswerY = 492, kStoryX = 400, kStoryY = 500;

}  // namespace

TEST_F(EnterFadesAsShown, IntoTheTitleTheExtrasAndTheMusicRoomAndAtTheStorysEnd) {
  ExpectSteadyFadeInto(mode::kTitle, "the title after the logo", 400);
  Frames(20);
  Click(kExtrasX, kMenuY);
  ExpectSteadyFadeInto(mode::kOmake, "the extras", 60);
  Frames(20);
  Click(kMusicRoomX, kMenuY);
  ExpectSteadyFadeInto(mode::kListenBgm, "the music room", 60);
  Frames(20);
  Click(kRoomBackX, kRoomBackY);
  Frames(40);
  Click(kTitleX, kMenuY);
  Frames(40);
  ASSERT_EQ(game->GetCurrentMode(), mode::kTitle);
  // The story, as a player who clicks on whenever the screen has stood for
  // half a second, takes the second answer of each choice (no minigame) and
  // goes on from each map, up to the title again.
  Click(kNewGameX, kMenuY);
  for (int i = 0; i < 100 && game->GetCurrentMode() == mode::kTitle; ++i) Frames(1);
  ASSERT_NE(game->GetCurrentMode(), mode::kTitle) << "no new game";
  int still = 0;
  int32_t lastMode = -1, lastMessage = -1;
  ExpectSteadyFadeInto(mode::kTitle, "the title at the story's end", 9000, [&] {
    const int32_t m = game->GetCurrentMode(), message = game->GetCurrentMessage() & 0xFFFF;
    still = m == lastMode && message == lastMessage ? still + 1 : 0;
    lastMode = m;
    lastMessage = message;
    if (still == 15) Click(kStoryX, m == mode::kSelectMessage ? kSecondAnswerY : kStoryY);
  });
}

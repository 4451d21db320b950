// The music channel's logic with a recording buffer, a clock the test sets
// and files from memory, the test playing the decoder thread's part: half
// contents against a reference decoding, the volume of fades and the
// mid-fade hand-over, tick carry, and the flow of loops, short files,
// unopenable entries and a wholly broken list.
#include "sound/music_channel_core.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/clock.h"
#include "sound/music_file.h"
#include "sound/play_list.h"
#include "support/memory_music_file.h"
#include "support/sound_writer.h"

using namespace testsupport;

namespace {

struct RecordingBuffer : IMusicBuffer {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(2 * kMusicHalfBytes, 0xEE);
  std::vector<std::vector<uint8_t>> halves;  // every half written, in order
  std::vector<int32_t> volumes;
  std::vector<std::string> calls;
  bool playing = false;
  void Write(size_t offset, const uint8_t* data, size_t count) override {
    // The range must lie inside the two halves, because copy writes straight into bytes without
    // growing it.
    std::copy(data, data + count, bytes.begin() + std::ptrdiff_t(offset));
    halves.emplace_back(data, data + count);
  }
  void SetPosition(size_t offset) override { calls.push_back("position " + std::to_string(offset)); }
  void Play() override {
    playing = true;
    calls.push_back("play");
  }
  void Stop() override {
    playing = false;
    calls.push_back("stop");
  }
  void SetVolume(int32_t v) override { volumes.push_back(v); }
};

// Time stands still until a test adds to now or something sleeps, so fade ticks come out exact and
// no test waits in real time.
struct TestClock : host::Clock {
  uint32_t now = 1000;
  uint32_t NowMs() override { return now; }
  void SleepMs(uint32_t ms) override { now += ms; }
};

struct MemoryFiles : IMusicFiles {
  std::map<std::string, std::vector<uint8_t>> files;
  std::unique_ptr<IMusicFile> Open(const char* name) override {
    auto it = files.find(name);
    // The reader gets a pointer to the stored bytes, so the map entry must outlive it. Adding
    // other entries to a std::map does not move this one.
    return it == files.end() ? nullptr : std::make_unique<testsupport::MemoryMusicFile>(&it->second);
  }
};

// Music of ms milliseconds at 44100 Hz stereo, and its reference PCM.
struct Piece {
  std::vector<uint8_t> ogg, pcm;
};
// Vorbis is lossy, so the channel's output is compared with a reference decoding of the same
// stream, not with the samples that were encoded.
Piece MakePiece(int ms, double frequency) {
  Piece p;
  p.ogg = EncodeOggVorbis(ToneSamples(2, 44100, ms, frequency), 2, 44100);
  p.pcm = ReferenceOggDecode(p.ogg);
  return p;
}
// Encoded once on first use and then shared. The static also keeps the pcm pointers in the flow
// table valid.
const Piece& Short() {
  static const Piece p = MakePiece(300, 440);
  return p;
}
const Piece& Long() {
  static const Piece p = MakePiece(2500, 660);
  return p;
}

struct Rig {
  RecordingBuffer buffer;
  TestClock clock;
  MemoryFiles files;
  CPlayList list;
  // Declared last because it is built from pointers to the members above: they exist before it and
  // are destroyed after it.
  CMusicChannelCore core{&buffer, &clock, &files, &list};
  Rig() {
    files.files["short"] = Short().ogg;
    files.files["long"] = Long().ogg;
    // This entry opens but holds no Ogg stream, while a name absent from the map already fails in
    // Open, so the tests reach both ways an entry can fail.
    files.files["broken"] = std::vector<uint8_t>(5000, 0x55);
    core.Start();
  }
  void Play(const std::string& text, int32_t loops, int32_t fadeIn = 0, int32_t ticks = 0) {
    list.SetText(text);
    core.Play(loops, fadeIn, ticks);
  }
  // The cursor's notifications as the buffer would raise them, alternating
  // from the start that Play raised (event 0: refill half 1).
  int next = 0;
  // The event number carries over between calls: Notify(3) raises 0, 1, 0 and a following
  // Notify(1) raises 1. A second Play on the same rig does not set it back to 0.
  void Notify(int n) {
    for (int i = 0; i < n; ++i) {
      core.OnNotification(next);
      next ^= 1;
    }
  }
  // All halves written so far, in order.
  std::vector<uint8_t> Stream() const {
    std::vector<uint8_t> out;
    for (const auto& h : buffer.halves) out.insert(out.end(), h.begin(), h.end());
    return out;
  }
};

std::vector<uint8_t> Concat(std::initializer_list<const std::vector<uint8_t>*> parts) {
  std::vector<uint8_t> out;
  for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
  return out;
}

// The stream must begin with exactly this music and hold nothing but zero bytes after it. The size
// check comes first because equal reads music.size() bytes from the stream, and its failure leaves
// just this helper, not the calling test.
void ExpectStreamIs(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& music, const char* what) {
  ASSERT_GE(stream.size(), music.size()) << what;
  EXPECT_TRUE(std::equal(music.begin(), music.end(), stream.begin())) << what;
  EXPECT_TRUE(std::all_of(stream.begin() + std::ptrdiff_t(music.size()), stream.end(), [](uint8_t b) { return b == 0; }))
      << what;
}

TEST(MusicChannelCore, HalvesHoldTheListsMusicWithNoSampleLost) {
  Rig rig;
  // A half is one second, so about 5.3 seconds of music need six halves. The third runs from 2 to
  // 3 seconds and holds the end of the long piece, all of the short one and the start of the next,
  // which puts two seams inside one refill.
  rig.Play("long,short,long", 1);
  rig.Notify(8);
  ExpectStreamIs(rig.Stream(), Concat({&Long().pcm, &Short().pcm, &Long().pcm}), "list");
  // Each refill wrote the half that was not playing: 0, then 1, 0, 1 ...
  EXPECT_EQ(rig.buffer.halves.front().size(), kMusicHalfBytes);
  EXPECT_EQ(rig.core.IsPlaying(), 0);
}

TEST(MusicChannelCore, FlowTable) {
  // The notification count decides what is seen: "short" played once is still playing after one
  // notification, its tail of silence being unheard, and has stopped after four.
  struct Case {
    const char* what;
    std::string list;
    int32_t loops;
    int notifications;
    std::vector<const std::vector<uint8_t>*> music;
    bool stopped;
  } cases[] = {
      {"loops 2 plays the file twice, then stops", "long", 2, 10, {&Long().pcm, &Long().pcm}, true},
      {"loops 1 once", "short", 1, 4, {&Short().pcm}, true},
      {"a short file ends in silence", "short", 1, 1, {&Short().pcm}, false},
      {"an unopenable entry is skipped", "short,missing,broken,short", 1, 5, {&Short().pcm, &Short().pcm}, true},
      {"an unopenable first entry is skipped too", "missing,short", 1, 4, {&Short().pcm}, true},
      {"a wholly broken list ends", "missing,broken", 0, 3, {}, true},
      {"an empty list ends", "", 0, 3, {}, true},
      {"broken files repeated for ever end", "[0:broken missing]", 0, 3, {}, true},
      {"music after broken files in a group", "[2:missing short]", 1, 4, {&Short().pcm, &Short().pcm}, true},
  };
  // A fresh rig for each case keeps halves, list position and event number from leaking into the
  // next.
  for (const Case& c : cases) {
    Rig rig;
    rig.Play(c.list, c.loops);
    rig.Notify(c.notifications);
    std::vector<uint8_t> music;
    for (const auto* m : c.music) music.insert(music.end(), m->begin(), m->end());
    ExpectStreamIs(rig.Stream(), music, c.what);
    EXPECT_EQ(rig.core.IsPlaying(), c.stopped ? 0 : 1) << c.what;
    EXPECT_EQ(rig.buffer.playing, !c.stopped) << c.what;
  }
  // Loops 0 repeats until stopped.
  Rig rig;
  rig.Play("short", 0);
  rig.Notify(12);
  std::vector<uint8_t> music;
  while (music.size() < 14 * kMusicHalfBytes) music.insert(music.end(), Short().pcm.begin(), Short().pcm.end());
  const std::vector<uint8_t> stream = rig.Stream();
  // This walks the length of the stream, so the reference has to be at least as long. The 14
  // halves above leave room for twelve refills and the filling done by Play.
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), music.begin()));
  EXPECT_EQ(rig.core.IsPlaying(), 1);
}

TEST(MusicChannelCore, AStoppedChannelPlaysSilenceNotAnOldPiece) {
  Rig rig;
  rig.Play("long", 0);
  rig.core.StopNow();
  // Drops what Play wrote, so the one half left to check comes from the refill after the stop. The
  // endless loop would still have had music to give.
  rig.buffer.halves.clear();
  rig.Notify(1);
  ASSERT_EQ(rig.buffer.halves.size(), 1u);
  EXPECT_TRUE(std::all_of(rig.buffer.halves[0].begin(), rig.buffer.halves[0].end(), [](uint8_t b) { return b == 0; }));
}

TEST(MusicChannelCore, FadeVolumesAndTheMidFadeHandOver) {
  Rig rig;
  // A 20-tick fade-in from the first tick.
  rig.Play("long", 0, 1, 20);
  EXPECT_EQ(rig.buffer.volumes.back(), -10000);
  for (int tick = 1; tick <= 10; ++tick) {
    rig.clock.now += 100;
    rig.core.OnTimeout();
    // A tick is 100 ms and volumes are hundredths of a decibel below full: tick 10 of 20 gives 10
    // * 100 * 100 / 20 - 10000 = -5000.
    EXPECT_EQ(rig.buffer.volumes.back(), tick * 100 * 100 / 20 - 10000) << tick;
  }
  // SetVolume during the fade keeps its shape.
  rig.core.SetVolume(50);
  EXPECT_EQ(rig.buffer.volumes.back(), 10 * 50 * 100 / 20 - 10000);
  rig.core.SetVolume(100);
  // A 30-tick fade-out at tick 10 of the fade-in starts at 15, at half volume.
  rig.core.FadeOut(30);
  // The fade-in was half done, so the fade-out starts half done too, with 15 of 30 ticks left.
  // Starting at 0 would make the music jump to full volume.
  EXPECT_EQ(rig.core.GetFadeOutElapsed(), 15);
  EXPECT_FALSE(rig.core.IsFadingIn());
  // Setting the volume makes the channel write a level again, so the last entry is now the
  // fade-out's own.
  rig.core.SetVolume(100);
  EXPECT_EQ(rig.buffer.volumes.back(), -5000);
  for (int tick = 16; tick < 30; ++tick) {
    rig.clock.now += 100;
    rig.core.OnTimeout();
    // Integer division truncates: tick 16 gives 14 * 10000 / 30 = 4666, so -5334.
    EXPECT_EQ(rig.buffer.volumes.back(), (30 - tick) * 100 * 100 / 30 - 10000) << tick;
  }
  EXPECT_EQ(rig.core.IsPlaying(), 1);
  // Tick 30 completes the fade, and the time-out that reaches it also stops the buffer.
  rig.clock.now += 100;
  rig.core.OnTimeout();
  EXPECT_EQ(rig.core.IsPlaying(), 0);
  EXPECT_EQ(rig.buffer.calls.back(), "stop");
  EXPECT_FALSE(rig.core.IsFadingOut());
}

TEST(MusicChannelCore, TicksCarryTheRemainder) {
  Rig rig;
  rig.Play("long", 0);
  rig.core.FadeOut(100);
  rig.clock.now += 250;
  rig.core.OnTimeout();
  // 250 ms make two ticks and leave 50 ms. The next 60 make 110, one tick with 10 left, and 40
  // more reach just 50, so no tick.
  EXPECT_EQ(rig.core.GetFadeOutElapsed(), 2);
  rig.clock.now += 60;
  rig.core.OnTimeout();
  EXPECT_EQ(rig.core.GetFadeOutElapsed(), 3);
  rig.clock.now += 40;
  rig.core.OnTimeout();
  EXPECT_EQ(rig.core.GetFadeOutElapsed(), 3);
  // A refill ticks the fades too.
  rig.clock.now += 100;
  rig.Notify(1);
  EXPECT_EQ(rig.core.GetFadeOutElapsed(), 4);
}

TEST(MusicChannelCore, FadeFormulas) {
  // A fade of no length counts as finished, here at full volume and for the fade-out below at
  // silence, with no division by zero.
  EXPECT_EQ(CMusicChannelCore::FadeInVolume(100, 0, 0, true), 0);
  EXPECT_EQ(CMusicChannelCore::FadeInVolume(80, 20, 5, true), 5 * 80 * 100 / 20 - 10000);
  // Elapsed ticks past the end are held to the full length, giving the plain level 80 * 100 -
  // 10000 = -2000.
  EXPECT_EQ(CMusicChannelCore::FadeInVolume(80, 20, 25, true), -2000);
  EXPECT_EQ(CMusicChannelCore::FadeInVolume(80, 20, 5, false), -2000);
  EXPECT_EQ(CMusicChannelCore::FadeOutVolume(100, 0, 0), -10000);
  EXPECT_EQ(CMusicChannelCore::FadeOutVolume(60, 30, 10), 20 * 60 * 100 / 30 - 10000);
  EXPECT_EQ(CMusicChannelCore::FadeOutVolume(60, 30, 40), -10000);
  EXPECT_EQ(CMusicChannelCore::PlainVolume(37), -6300);
}

TEST(MusicChannelCore, StartVolumePauseAndResume) {
  Rig rig;
  rig.core.SetStartVolume(40);
  rig.Play("long", 0);
  EXPECT_EQ(rig.buffer.volumes.back(), -6000);
  rig.core.Pause();
  EXPECT_EQ(rig.core.IsPlaying(), 0);
  EXPECT_FALSE(rig.buffer.playing);
  rig.core.Resume();
  EXPECT_EQ(rig.core.IsPlaying(), 1);
  // Neither Play nor Resume counts as a notification.
  EXPECT_EQ(rig.core.GetNotificationCount(), 0);
  rig.Notify(3);
  EXPECT_EQ(rig.core.GetNotificationCount(), 3);
  // The start volume is taken once.
  rig.Play("long", 0);
  EXPECT_EQ(rig.buffer.volumes.back(), -6000);
  // The Play before this could have read 40 from either place. After a change to 90, a start
  // volume applied again would give -6000 instead of -1000.
  rig.core.SetVolume(90);
  rig.Play("long", 0);
  EXPECT_EQ(rig.buffer.volumes.back(), -1000);
}

}  // namespace

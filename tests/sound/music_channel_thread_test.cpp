// The music channel's real thread over a buffer the test controls, with
// short time-outs: the command round trip, a notification served before a
// command marked at the same time, a late answer not taken for the next
// command, a command that times out returning 0, and a join that always
// ends. Run these under ThreadSanitizer too (see the README).
#include "sound/music_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/game_folder_fixture.h"
#include "support/sound_writer.h"

using namespace testsupport;

namespace {

// A buffer whose writes can be held up, which records what happened in order.
struct GatedBuffer : IMusicBuffer {
  std::mutex mutex;
  std::condition_variable opened;
  bool gate = true;
  std::vector<std::string> log;
  void Note(const std::string& s) {
    std::lock_guard lock(mutex);
    log.push_back(s);
  }
  void Write(size_t offset, const uint8_t*, size_t) override {
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return gate; });
    log.push_back("write " + std::to_string(offset));
  }
  void SetPosition(size_t) override {}
  void Play() override { Note("play"); }
  void Stop() override { Note("stop"); }
  void SetVolume(int32_t) override {}
  void Hold() {
    std::lock_guard lock(mutex);
    gate = false;
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      gate = true;
    }
    opened.notify_all();
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(mutex);
    return log;
  }
};

struct Rig {
  TempGameFolder folder;
  GatedBuffer buffer;
  CGameMusicFiles files;
  std::unique_ptr<CMusicChannel> channel;
  // A command's answer comes in well under a second on a busy machine: a
  // longer wait only ends a broken run.
  explicit Rig(int answerMs = 60000) {
    std::vector<uint8_t> file(64, 0);
    const auto ogg = EncodeOggVorbis(ToneSamples(2, 44100, 400, 440), 2, 44100);
    file.insert(file.end(), ogg.begin(), ogg.end());
    folder.Write("wgq/tone.wgq", file);
    channel = std::make_unique<CMusicChannel>(&buffer, &host::SystemClock(), &files,
                                              CMusicChannel::Timing{answerMs, 20});
  }
};

TEST(MusicChannelThread, CommandsGetTheirAnswers) {
  Rig rig;
  EXPECT_EQ(rig.channel->IsPlaying(), 0);
  ASSERT_EQ(rig.channel->Play("tone", 0, 0, 0), 1);
  EXPECT_EQ(rig.channel->IsPlaying(), 1);
  EXPECT_EQ(rig.channel->SetVolume(50), 1);
  EXPECT_EQ(rig.channel->Pause(), 1);
  EXPECT_EQ(rig.channel->IsPlaying(), 0);
  EXPECT_EQ(rig.channel->Resume(), 1);
  EXPECT_EQ(rig.channel->IsPlaying(), 1);
  EXPECT_EQ(rig.channel->Stop(0, 0), 1);
  EXPECT_EQ(rig.channel->IsPlaying(), 0);
  EXPECT_EQ(rig.channel->Play("nothing", 0, 0, 0), 0);
  // A fade-out of two ticks ends the play on the thread's own time-outs
  // (which a command more often than every tick would hold off).
  ASSERT_EQ(rig.channel->Play("tone", 0, 0, 0), 1);
  ASSERT_EQ(rig.channel->Stop(1, 2), 1);
  for (int i = 0; i < 2000 && rig.channel->IsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(rig.channel->IsPlaying(), 0);
}

TEST(MusicChannelThread, NotificationsAreServedBeforeCommands) {
  Rig rig;
  ASSERT_EQ(rig.channel->Play("tone", 0, 0, 0), 1);
  // Hold the thread in the refill of the start notification, then mark a
  // middle notification and a command while it is held.
  rig.buffer.Hold();
  rig.channel->Notify(CMusicChannel::kNotifyStart);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::thread command([&] { rig.channel->Pause(); });
  rig.channel->Notify(CMusicChannel::kNotifyMiddle);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  rig.buffer.Release();
  command.join();
  const auto log = rig.buffer.Log();
  // After the held refill: the middle notification's refill, then the pause's stop.
  const auto held = std::find(log.begin(), log.end(), "write 176400");
  ASSERT_NE(held, log.end());
  const auto middle = std::find(held + 1, log.end(), "write 0");
  const auto stop = std::find(held + 1, log.end(), "stop");
  ASSERT_NE(middle, log.end());
  ASSERT_NE(stop, log.end());
  EXPECT_LT(middle, stop);
}

TEST(MusicChannelThread, ALateAnswerIsNotTakenForTheNextCommand) {
  Rig rig(3000);  // ten times the slowest answer on a loaded machine; the held query still times out
  ASSERT_EQ(rig.channel->Play("tone", 0, 0, 0), 1);
  rig.buffer.Hold();
  rig.channel->Notify(CMusicChannel::kNotifyStart);
  // The thread is held: the query times out and reports nothing.
  EXPECT_EQ(rig.channel->IsPlaying(), 0);
  rig.buffer.Release();
  // The late answer (playing) arrives now; the next query must wait for its
  // own, which follows the stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(rig.channel->Stop(0, 0), 1);
  EXPECT_EQ(rig.channel->IsPlaying(), 0);
  ASSERT_EQ(rig.channel->Play("tone", 0, 0, 0), 1);
  EXPECT_EQ(rig.channel->IsPlaying(), 1);
}

TEST(MusicChannelThread, TheDestructorJoinsEvenWhileTheListNeverYieldsMusic) {
  Rig rig;
  rig.folder.Write("wgq/bad.wgq", std::vector<uint8_t>(3000, 7));
  rig.folder.Write("wgq/loop.mml", std::string("[0:bad missing]"));
  EXPECT_EQ(rig.channel->Play("loop", 0, 0, 0), 1);
  EXPECT_EQ(rig.channel->IsPlaying(), 1);
  for (int i = 0; i < 5; ++i) rig.channel->Notify(i & 1);
  rig.channel.reset();  // must return
  SUCCEED();
}

TEST(MusicChannelThread, WithoutADeviceEveryCommandReturnsZero) {
  CMusicChannel channel(nullptr);
  EXPECT_FALSE(channel.HasThread());
  EXPECT_EQ(channel.Play("tone", 0, 0, 0), 0);
  EXPECT_EQ(channel.Stop(1, 5), 0);
  EXPECT_EQ(channel.IsPlaying(), 0);
  EXPECT_EQ(channel.GetNotificationCount(), -1);
}

}  // namespace

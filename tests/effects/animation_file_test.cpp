// The animation-file effect (79): which frame file each counter shows, the
// file names, the redraw switch, and damaged frame files refused without
// touching the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/animation_file.h"
#include "support/effect_harness.h"
#include "support/effect_sheets.h"
#include "support/game_folder_fixture.h"

namespace {

using testsupport::AnimationFrameFile;
using testsupport::EffectHarness;
using testsupport::TempGameFolder;

// Turns the backslashes of the effect's own file name into forward slashes, so a test writes its
// frame file under the name the effect will ask for.
std::string DiskName(int animation, int picture) {
  std::string path = AnimationFramePath(animation, picture);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Each number is padded with zeros on its own: animation 12 and picture 7 give 012 and 007, joined
// as 012007.
TEST(AnimationFile, FrameNamesCarryThreeDigitsOfAnimationAndPicture) {
  EXPECT_EQ(AnimationFramePath(5, 123), "dwq\\an\\an005123.dwq");
  EXPECT_EQ(AnimationFramePath(12, 7), "dwq\\an\\an012007.dwq");
}

TEST(AnimationFile, EachPictureShowsForItsFramesAndTheLastOneStays) {
  TempGameFolder folder;
  const uint32_t colours[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  for (int picture = 0; picture < 3; ++picture) folder.Write(DiskName(4, picture), AnimationFrameFile(64, 48, colours[picture]));
  EffectHarness h;
  // The second parameter is the animation number used in DiskName, the third the frames each
  // picture lasts.
  ASSERT_EQ(h.Start(0, 79, {30, 4, 10}), 1);
  for (int frame = 0; frame < 40; ++frame) {
    h.RunFrame();
    // Frame 9 gives 9 / 10 = 0 and frame 10 gives 1; frame 35 gives 3, held to 2, the last picture
    // written.
    ASSERT_EQ(h.At(0, 0), colours[std::min(frame / 10, 2)]) << frame;
    ASSERT_EQ(h.At(1, 47), 0x00102030u);
  }
}

TEST(AnimationFile, WithoutADurationPictureZeroShowsEveryFrame) {
  TempGameFolder folder;
  folder.Write(DiskName(0, 0), AnimationFrameFile(64, 48, 0x00ABCDEF, true));  // colours used 0: 256 entries
  // Picture 1 exists too, so an effect that moved on would show 0x00111111 and fail.
  folder.Write(DiskName(0, 1), AnimationFrameFile(64, 48, 0x00111111));
  EffectHarness h;
  ASSERT_EQ(h.Start(0, 79, {0}), 1);
  for (int frame = 0; frame < 3; ++frame) {
    h.RunFrame();
    EXPECT_EQ(h.At(10, 10), 0x00ABCDEFu);
  }
}

TEST(AnimationFile, TheRedrawSwitchReadsAPictureOnlyWhenItsNumberChanges) {
  TempGameFolder folder;
  folder.Write(DiskName(1, 0), AnimationFrameFile(64, 48, 0x00445566));
  for (int skip : {0, 1}) {
    EffectHarness h;
    ASSERT_EQ(h.Start(0, 79, {30, 1, 10, skip}), 1);
    h.RunFrame();
    EXPECT_EQ(h.At(0, 0), 0x00445566u);
    // Wiping the screen between frames makes a redraw visible. Picture 0 is still due, so with the
    // switch at 0 it is painted again, and with 1 the wiped colour stays.
    h.ClearScreen(0x00999999);
    h.RunFrame();
    EXPECT_EQ(h.At(0, 0), skip ? 0x00999999u : 0x00445566u) << skip;
  }
}

TEST(AnimationFile, AFrameFileIsReadOnceWhileItsPictureShows) {
  TempGameFolder folder;
  folder.Write(DiskName(2, 0), AnimationFrameFile(64, 48, 0x00445566));
  folder.Write(DiskName(2, 1), AnimationFrameFile(64, 48, 0x00112233));
  EffectHarness h;
  ASSERT_EQ(h.Start(0, 79, {30, 2, 3}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(0, 0), 0x00445566u);
  // Changed on disk while picture 0 shows: the frames after draw what was
  // read, until the next picture is due.
  folder.Write(DiskName(2, 0), AnimationFrameFile(64, 48, 0x00FFFFFF));
  for (int frame = 1; frame < 3; ++frame) {
    h.ClearScreen(0x00999999);
    h.RunFrame();
    EXPECT_EQ(h.At(0, 0), 0x00445566u) << frame;
  }
  // The fourth frame: at three frames a picture, 3 / 3 = 1 brings picture 1.
  h.RunFrame();
  EXPECT_EQ(h.At(0, 0), 0x00112233u);
}

TEST(AnimationFile, AMissingOrDamagedFrameLeavesTheScreenAsItWas) {
  const std::vector<uint8_t> good = AnimationFrameFile(64, 48, 0x00445566);
  struct Damage {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<Damage> damaged;
  std::vector<uint8_t> f = good;
  f[92] = 24;
  damaged.push_back({"24-bit", f});
  // Start again from the good file, so that each case carries one kind of damage only.
  f = good;
  // Low byte first: 0x2C then 0x01 make 0x012C, which is 300.
  f[110] = 0x2C;  // 300 palette entries
  f[111] = 0x01;
  damaged.push_back({"palette over 256", f});
  damaged.push_back({"pixels short by one", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  damaged.push_back({"headers cut", std::vector<uint8_t>(good.begin(), good.begin() + 100)});
  damaged.push_back({"empty", {}});
  // Room for exactly 48 rows. The 49-row call below must be refused before any pixel is written,
  // since 64 x 49 = 3136 would pass the 3072 held here.
  uint32_t screen[64 * 48];
  std::string why;
  // The undamaged file has to pass first, or the refusals below would prove nothing about the
  // damage.
  ASSERT_EQ(ReadAnimationFrame(good, 64, 48, screen, 64, &why), 1);
  for (const Damage& d : damaged) {
    // Filled anew for each case, so even a file one byte short must be refused before its first
    // pixel is stored.
    std::fill(std::begin(screen), std::end(screen), 0x77u);
    why.clear();
    EXPECT_EQ(ReadAnimationFrame(d.file, 64, 48, screen, 64, &why), 0) << d.what;
    EXPECT_FALSE(why.empty()) << d.what;
    for (uint32_t p : screen) ASSERT_EQ(p, 0x77u) << d.what;

    // The same file again through the running effect, which must leave the cleared screen alone on
    // both frames.
    TempGameFolder folder;
    folder.Write(DiskName(0, 0), d.file);
    EffectHarness h;
    h.Start(0, 79, {});
    h.ClearScreen(0x00777777);
    h.RunFrames(2);
    for (uint32_t p : h.ScreenCopy()) ASSERT_EQ(p, 0x00777777u) << d.what;
  }
  // A frame for a larger screen is refused on a smaller one only when it is
  // short; one of the right size or longer is drawn.
  EXPECT_EQ(ReadAnimationFrame(good, 64, 49, screen, 64, &why), 0);
  EXPECT_EQ(ReadAnimationFrame(good, 64, 47, screen, 64, &why), 1);
  TempGameFolder none;
  EffectHarness h;
  h.Start(0, 79, {});
  h.ClearScreen(0x00777777);
  h.RunFrame();
  EXPECT_EQ(h.At(5, 5), 0x00777777u);
}

}  // namespace

// Every number of every screen's settings section at the extremes (0, -1, 1,
// the int32 limits and a number past them): the keys are the ones the game
// itself looks up while it builds its screens and while each screen runs, so
// the table grows with the screens. Each screen is opened on the real game
// with every key of every section at one extreme, clicked, scrolled, keyed
// and left; under the sanitizer build any overflow or stray access aborts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/mode_table.h"
#include "host/window_messages.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/screen_modes.h"
#include "support/player_input.h"
#include "support/table_writer.h"
#include "text/config_file.h"

namespace {

using testsupport::GameHarness;


const char* const kExtremes[] = {"0", "-1", "1", "2147483647", "-2147483647", "-2147483648", "99999999999"};

// The game's own section (frame time, screens left out ...) has its own
// test through the whole program; everything else under init\ is a screen's
// or a screen part's.
bool IsScreenSection(const std::string& path) {
  return path.rfind("init\\", 0) == 0 && path != "init\\game.xtx" && path != "init\\mainControl.xtx";
}

std::string DiskPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

using KeysByFile = std::map<std::string, std::set<std::string>>;

// A key with its numbers taken out: "voiceOffButton#chara#".
std::string Shape(const std::string& key) {
  std::string shape;
  for (char c : key)
    if (c < '0' || c > '9') shape += c;
    else if (shape.empty() || shape.back() != '#') shape += '#';
  return shape;
}

// Lists the sections' keys that are looked up while it lives. Of a numbered
// family (a count at its limit asks for hundreds) the first three stand for
// the rest.
class KeyRecorder {
 public:
  explicit KeyRecorder(KeysByFile* keys) {
    ObserveSettingLookUpsForTesting([this, keys](const std::string& path, const char* key) {
      if (!IsScreenSection(path) || (*keys)[path].count(key)) return;
      if (++family_[path + ":" + Shape(key)] <= 3) (*keys)[path].insert(key);
    });
  }
  ~KeyRecorder() { ObserveSettingLookUpsForTesting({}); }

 private:
  std::map<std::string, int> family_;
};

// Opens the screen of mode m from the message screen, then uses it as a
// player would and leaves it.
void OpenAndUse(GameHarness& h, testsupport::FakeSystemMouse& mouse, int32_t m) {
  CCommonGame* game = &h.Game();
  game->SetReturnModeOf(m, mode::kPrintMessage);
  game->SetNextMode(m);
  game->ChangeMode();
  h.RunFrames(3);
  for (int y : {5, 150, 300, 450, 595})
    for (int x : {5, 200, 400, 600, 795}) {
      mouse.MoveTo(x, y);
      h.RunFrames(1);
    }
  testsupport::SendWheel(game, 1);
  h.RunFrames(1);
  testsupport::SendWheel(game, -1);
  h.RunFrames(1);
  for (int key : {host::VK_DOWN, host::VK_UP, host::VK_RIGHT, host::VK_LEFT}) {
    testsupport::SendKey(game, key);
    h.RunFrames(1);
  }
  for (int x : {100, 400, 700}) {
    testsupport::SendClick(game, mouse, x, 300);
    h.RunFrames(2);
  }
  testsupport::SendClick(game, mouse, 400, 300, host::WM_RBUTTONDOWN, host::WM_RBUTTONUP);
  h.RunFrames(10, 1000);
}

// One round: a game with every known key at value, each screen opened in
// turn; true when no new key came up (a switch at the value may bring keys
// of its own).
bool RunRound(const char* value, KeysByFile* keys) {
  const KeysByFile known = *keys;
  GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  for (const auto& [path, names] : known) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& key : names) pairs.emplace_back(key, value);
    h.Folder().Write(DiskPath(path), testsupport::XtxFromPairs(pairs));
  }
  testsupport::FakeSystemMouse mouse;
  {
    KeyRecorder recorder(keys);
    CCommonGame& game = h.Start();
    game.SetMouseSystemQuery(&mouse);
    h.RunFrames(2);
    for (int32_t m : testsupport::kScreenModes) {
      SCOPED_TRACE(std::string(GetModeName(m) ? GetModeName(m) : "chart map") + " with every key at " + value);
      OpenAndUse(h, mouse, m);
      EXPECT_TRUE(IsModeNumber(game.GetCurrentMode())) << game.GetCurrentMode();
    }
    game.SetMouseSystemQuery(nullptr);
  }
  for (const std::string& line : h.BoxLines()) EXPECT_EQ(line.find("memory"), std::string::npos) << line;
  return *keys == known;
}

TEST(ScreenSettingsExtremes, EveryKeyOfEverySectionAtEachExtreme) {
  KeysByFile keys;
  {
    // The keys of a plain start: every screen reads its section as it is built.
    GameHarness h;
    testsupport::WriteMinimalGameFiles(h.Folder());
    KeyRecorder recorder(&keys);
    h.Start();
  }
  ASSERT_GT(keys.size(), 10u) << "the screens' sections were looked up";
  for (const char* value : kExtremes) {
    for (int round = 0; round < 4 && !RunRound(value, &keys); ++round) {
    }
  }
  size_t count = 0;
  for (const auto& [path, names] : keys) count += names.size();
  RecordProperty("keys", int(count));
}

}  // namespace

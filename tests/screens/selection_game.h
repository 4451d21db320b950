// A game that uses the heroine and place selection screens: beside the
// product's screens it makes modes 31 and 22, binds the user commands
// "selectheroin" (command 1) and "selectplace" (command 2) to them through
// the "%sIsDefault" keys, and counts the times the script is resumed.
// The fixture writes its folder, a story that opens one screen and then
// marks variable kAfter, and drives it with the mouse and keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/mode_table.h"
#include "host/window_messages.h"
#include "product/game.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/variable_names.h"

namespace screenstest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class SelectionGame : public CGame {
 public:
  SelectionGame(host::Window* window, CSystemFile* file, int32_t w, int32_t h, int32_t depth)
      : CGame(window, file, w, h, depth) {
    CreateModeClass(mode::kSelectHeroin);
    CreateModeClass(mode::kSelectPlace);
  }
  int resumed = 0;
  void SetScriptRunFlag(int32_t flag) override {
    if (flag) ++resumed;
    CGame::SetScriptRunFlag(flag);
  }
};

// Script variables named in spt\var.fxf after the special ones.
constexpr int32_t kFirstNamed = 300;
inline const std::vector<std::string>& NamedVariables() {
  static const std::vector<std::string> names = {
      "heroine1", "heroine2", "heroine3", "heroine4", "heroine5", "heroine6", "heroine7", "heroine8",
      "heroine9", "heroine10", "heroine11", "heroine12", "heroine13", "next", "result", "after",
      "place", "appear1", "appear2", "appear3", "ok1", "ok2", "ok3", "chara1", "chara2", "chara3"};
  return names;
}
inline int32_t VariableNumber(const std::string& name) {
  const auto& names = NamedVariables();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return kFirstNamed + int32_t(i);
  ADD_FAILURE() << "no variable " << name;
  return -1;
}

// A picture of one colour function with a whole mask, as dwq\<path>.dwq.
inline void WritePicture(const testsupport::TempGameFolder& folder, const std::string& path, int w, int h,
                         const std::function<uint32_t(int, int)>& colour) {
  testsupport::DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dwq.pixels.push_back(colour(x, y));
  dwq.mask.assign(size_t(w) * size_t(h), 255);
  folder.Write("dwq/" + path + ".dwq", testsupport::WriteDwq(dwq));
}

class SelectionFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kHeroinCommand = 1, kPlaceCommand = 2;

  // The folder with the two sections; the background of each screen is a
  // gradient so that a checksum sees where everything lands.
  void WriteFolder(const Pairs& heroin, const Pairs& place) {
    testsupport::WriteMinimalGameFiles(h.Folder(), {{"selectheroinIsDefault", "1"}, {"selectplaceIsDefault", "1"}});
    h.Folder().Write("spt/command.xtx",
                     testsupport::XtxFromPairs({{"chartmap", "0"}, {"selectheroin", "1"}, {"selectplace", "2"}}));
    std::string vars = testsupport::SpecialVariableTable();
    for (size_t n = testsupport::SpecialVariableNames().size(); n < size_t(kFirstNamed); ++n)
      vars += "spare" + std::to_string(n) + "\r\n";
    for (const std::string& name : NamedVariables()) vars += name + "\r\n";
    h.Folder().Write("spt/var.fxf", testsupport::InvertBytes(vars));
    h.Folder().Write("init/SelectHeroin.xtx", testsupport::XtxFromPairs(heroin));
    h.Folder().Write("init/SelectPlace.xtx", testsupport::XtxFromPairs(place));
    for (const char* back : {"sys/bg_selectheroin", "sys/idou_bg"})
      WritePicture(h.Folder(), back, 800, 600, [](int x, int y) { return uint32_t((x * 3 + y * 5) & 0xFF) << 8; });
  }
  // A story that sets the variables, opens the screen by its command, marks
  // kAfter when it resumes and then shows a line.
  void WriteStory(int32_t command, const std::vector<std::pair<std::string, int32_t>>& values) {
    using namespace testsupport::sx;
    testsupport::ScriptAssembler a;
    for (const auto& [name, value] : values) a.Expression(Set(Var(VariableNumber(name)), Num(value)));
    a.UserCommand(command, {});
    a.Expression(Set(Var(VariableNumber("after")), Num(1)));
    a.Message("after", 9);
    h.Folder().Write("spt/sys.spt", a.Build());
  }
  // Starts the game and the story; the screen of `mode` is current after it.
  void Play(int32_t expectedMode, int32_t selectedHeroine = 0, testsupport::GameStart start = {}) {
    game = &h.Start<SelectionGame>(start);
    game->SetMouseSystemQuery(&mouse);
    game->NewGame(0, 0, -1, 0);
    game->SetSelectedHeroine(selectedHeroine);
    h.RunFrames(2, 40);
    ASSERT_EQ(game->GetCurrentMode(), expectedMode);
    game->resumed = 0;  // the new game's start ran the story
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1, 40);
  }
  void Key(int key) {
    testsupport::SendKey(game, key);
    h.RunFrames(1, 40);
  }
  int32_t Variable(const std::string& name) { return game->GetVariable(VariableNumber(name)); }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  SelectionGame* game = nullptr;
};

}  // namespace screenstest

/*
 * Drives a game from a test in place of the main loop: opens its window, runs frames, hands over
 * messages and reads pixels back at three stages (screen buffer, display texture, presented
 * window). It also writes the set of files a game needs to start quietly. The reading methods
 * accept a harness without a running game where they go through the display, and then return an
 * empty vector.
 */
#include "support/game_harness.h"

#include "core/mode_table.h"
#include "graphics/screen_buffer.h"
#include "host/event_pump.h"
#include "platform/direct_draw_display.h"
#include "support/chart_file_writer.h"
#include "support/scene_table_writer.h"
#include "support/table_writer.h"
#include "support/variable_names.h"

namespace testsupport {

void GameHarness::Stop() {
  // The game goes first because Start gave it a plain pointer to the window, which must stay valid
  // while the game's destructor runs.
  game_.reset();
  window_.reset();
}

std::unique_ptr<host::Window> GameHarness::OpenWindow(int width, int height) {
  host::WindowSettings settings;
  settings.title = "game";
  settings.clientWidth = width;
  settings.clientHeight = height;
  std::string error;
  auto window = host::Window::Create(settings, nullptr, &error);
  // A failed creation marks the test as failed but does not end it; the caller then gets a null
  // window.
  EXPECT_NE(window, nullptr) << error;
  return window;
}

std::vector<uint32_t> GameHarness::ShownPixels() const {
  std::vector<uint32_t> pixels;
  if (game_ && game_->GetDisplay()) game_->GetDisplay()->ReadTexture(&pixels);
  return pixels;
}

std::vector<uint32_t> GameHarness::PresentedPixels() const {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  // ReadPresented may have filled pixels before the size turns out to differ, so they are cleared
  // here. Callers can therefore index a non-empty result by the game's own width and height.
  if (!game_ || !game_->GetDisplay() || !game_->GetDisplay()->ReadPresented(&pixels, &width, &height) ||
      width != ScreenWidth() || height != ScreenHeight())
    pixels.clear();
  return pixels;
}

void GameHarness::RunFrames(int count, int32_t elapsed) {
  if (!game_) return;
  // The frame time is asked for anew on each pass, so a change the game makes during one frame
  // counts from the next.
  for (int i = 0; i < count; ++i) game_->RunFrame(elapsed < 0 ? game_->GetFrameTime() : elapsed);
}

void GameHarness::DispatchMessages() {
  host::EventPump pump;
  host::Message m;
  // The queue is emptied even when no game runs; the messages are then dropped and cannot reach a
  // game started later.
  while (pump.Next(&m))
    if (game_) game_->WindowProc(m.window, m.message, m.wParam, m.lParam);
}

const uint32_t* GameHarness::ScreenPixels() const { return GetScreenPixels(); }
int GameHarness::ScreenWidth() const { return GetScreenWidth(); }
int GameHarness::ScreenHeight() const { return GetScreenHeight(); }

uint32_t GameHarness::Pixel(int x, int y) const {
  // Outside the screen the answer is 0, which a test cannot tell from a black pixel.
  if (x < 0 || y < 0 || x >= ScreenWidth() || y >= ScreenHeight()) return 0;
  // Rows lie one after another without padding: on an 800 wide screen, pixel (10, 2) is element 2
  // * 800 + 10 = 1610.
  return ScreenPixels()[size_t(y) * size_t(ScreenWidth()) + size_t(x)];
}

std::vector<std::string> GameHarness::BoxLines() const {
  std::vector<std::string> lines;
  for (const Box& b : boxes_.boxes) lines.push_back(b.caption + ": " + b.text);
  return lines;
}

// Each folder.Write here replaces what the file held, so a test that wants other contents in one
// of these files writes it after this call, or passes its keys for init/game.xtx in gameKeys.
void WriteMinimalGameFiles(const TempGameFolder& folder,
                           const std::vector<std::pair<std::string, std::string>>& gameKeys) {
  folder.Write("init/game.xtx", XtxFromPairs(gameKeys));
  folder.Write("init/dataFile.xtx", "");
  for (const char* name : {"spt/project.xtx", "spt/bgmlist.xtx", "spt/selist.xtx", "spt/charaname.xtx",
                           "spt/function.xtx", "spt/command.xtx", "kel/systemse.xtx"})
    folder.Write(name, "");
  folder.Write("spt/var.fxf", InvertBytes(SpecialVariableTable()));
  folder.Write("spt/scene.dat", SceneTableBytes({{{2, {1}}}}));
  folder.Write("kel/sceneVoice.xtx", "");
  // The start mode moves on to a mode without a screen ("draw"), so that a
  // test's game idles there until the test starts what it tests.
  folder.Write("init/nothing.xtx", XtxFromPairs({{"nextMode", "11"}}));
  folder.Write("init/PrintMessage.xtx", "");
  folder.Write("init/BackLog.xtx", "");
  folder.Write("init/SelectMessage.xtx", "");
  folder.Write("init/logo.xtx", "");
  folder.Write("init/title.xtx", "");
  folder.Write("init/opening.xtx", "");
  folder.Write("init/SystemMenu.xtx", "");
  folder.Write("init/omake.xtx", "");
  folder.Write("init/ListenBGM.xtx", "");
  folder.Write("init/Config.xtx", "");
  folder.Write("kel/listenbgmlist.xtx", "");
  for (const char* gallery : {"selectcgchara", "SelectCG", "PrintCG", "SelectSceneChara", "SelectScene"})
    folder.Write(std::string("init/") + gallery + ".xtx", "");
  folder.Write("init/load.xtx", "");
  folder.Write("init/save.xtx", "");
  folder.Write("init/PrintMovie.xtx", "");
  folder.Write("init/CodecError.xtx", "");
  folder.Write("init/miniGame.xtx", "");
  folder.Write("spt/namecol.xtx", "");
  // The flow-chart map's section and nine charts without nodes.
  folder.Write("init/chart.xtx", "");
  WriteCharts(folder, {});
  // The sections of the parts drawn over every screen, all keys at their defaults.
  for (const char* name : {"init/gameMouse.xtx", "init/messageCursor.xtx", "init/optionButton.xtx",
                           "init/messageWindow.xtx"})
    folder.Write(name, "");
}

std::vector<std::pair<std::string, std::string>> WithScreensLeftOut(
    std::vector<std::pair<std::string, std::string>> gameKeys, std::initializer_list<int32_t> modes) {
  // A mode for which GetModeName returns null is passed over. The key list was taken by value, so
  // the caller's own list stays as it was.
  for (int32_t m : modes)
    if (const char* name = GetModeName(m)) gameKeys.emplace_back(std::string(name) + "ClassDisable", "1");
  return gameKeys;
}

}  // namespace testsupport

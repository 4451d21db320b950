// A screen made of every widget and piece of the screen kit, built from its
// settings section as the game's screens build theirs, and driven through
// the headless game with mouse messages: page steps, the slider, the switch,
// the menu with its warning, the hovered and clicked grid cell whose answer
// goes to the script, and the back button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/common_game.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/window_messages.h"
#include "screens/picture_slots.h"
#include "screens/script_called_screen.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/table_writer.h"
#include "ui/button_menu.h"
#include "ui/click_countdown.h"
#include "ui/cursor_animation.h"
#include "ui/hover_tracker.h"
#include "ui/mouse_state.h"
#include "ui/page_control.h"
#include "ui/page_counter.h"
#include "ui/paged_grid.h"
#include "ui/restore_rect.h"
#include "ui/slider.h"
#include "ui/two_state_button.h"
#include "ui/warning_dialog.h"

namespace {

using testsupport::GameHarness;
using testsupport::XtxFromPairs;

// Mode numbers under which SetUp registers the screen and the place its back button leads to.
constexpr int32_t kMode = 60, kReturnMode = 61;
// Script variables the tests read back: 150 takes the answer that ends the screen, 151 follows the
// slider while it is dragged.
constexpr int32_t kAnswerVariable = 150, kSliderVariable = 151;
// A cell is smaller than the grid's step of 50 x 40, which leaves a gap of 10 pixels each way
// where no cell is hit.
constexpr int32_t kCellW = 40, kCellH = 30;

// The pattern a real paged screen follows: the mode base's controls, the
// widgets and the kit, all read from "init\widgets.xtx".
class CWidgetScreen : public CScriptCalledScreen<> {
 public:
  // The initializer of grid_ calls Config(), so the settings are loaded and the base's buttons
  // exist before the body runs; the body can therefore read settings_ straight away.
  explicit CWidgetScreen(CCommonGame* game)
      : CScriptCalledScreen<>(game), grid_(Config(), {}, {.columns = 3, .rows = 2, .printX = 20, .printY = 200,
                                                        .nextX = 50, .nextY = 40}) {
    ownMode_ = kMode;
    backgroundFileName_ = "bg_widgets";
    settings_.GetInt(&items_, "itemCount");
    settings_.GetInt(&clickTime_, "clickTime");
    int32_t patterns = 1, speed = 1, type = 1;
    settings_.GetInt(&patterns, "cursorAnimePattern");
    settings_.GetInt(&speed, "cursorAnimeSpeed");
    settings_.GetInt(&type, "cursorAnimeType");
    cursor_.Set(patterns, speed, type);

    // Ten steps over a bar 200 pixels wide from x 300 give 20 pixels a step. The slider keeps a
    // pointer to bar_, whose pixels are filled later, in Init.
    slider_ = std::make_unique<CSlider>(&bar_, 10, 300, 40, 200, 8, 0, 0, 0, backgroundPicture_, 0);
    switch_ = std::make_unique<CTwoStateButton>(settings_.GetTable(), backgroundPicture_, "switch", nullptr, nullptr);
    counter_ = std::make_unique<CPageCounter>(settings_.GetTable(), backgroundPicture_);
    menuSetting_ = std::make_unique<CButtonMenuSetting>(settings_.GetTable(), 2);
    menu_ = std::make_unique<CButtonMenu>(menuSetting_.get(), backgroundPicture_);
    dialog_ = std::make_unique<CWarningDialog>(settings_.GetTable(), backgroundPicture_, sparePicture_,
                                               CWarningDialog::Defaults{});
    // Pictures are handed out in a fixed order: the menu columns, the two looks of the switch,
    // then the cursor. Here they are just assigned; Init loads the files into them.
    for (int32_t c = 0; c < menuSetting_->GetColumns(); ++c) menu_->SetButtonPicture(c, slots_.Next(), -1);
    for (int32_t look = 0; look < 2; ++look) switch_->SetPicture(slots_.Next(), look);
    cursorPicture_ = slots_.Next();
  }

  int32_t page = 0;
  int32_t sliderValue = -1;
  // The slider is given this picture's address. Being declared before slider_, it is destroyed
  // after it.
  CPicture bar_{200, 8, 0};

  // Runs on entering the mode and again from Calc after each page step. It puts the widgets back
  // to their starting state, the switch included, but leaves page alone, so the page chosen by the
  // caller survives.
  void Init() override {
    LoadBackgroundPicture();
    ReloadBackButtonPicture();
    ReloadUpDownButtonPictures();
    dialog_->LoadPictures();
    for (int32_t c = 0; c < menuSetting_->GetColumns(); ++c) Load(menu_->GetButtonPicture(c, 0), menu_->GetButtonFileName(c, 0));
    for (int32_t look = 0; look < 2; ++look) Load(switch_->GetPicture(look), switch_->GetFileName(look));
    Load(cursorPicture_, "cursor");
    // The bar has no file of its own and is painted in memory. The count must match the 200 x 8 of
    // bar_, or the fill runs past its pixels.
    std::fill_n(bar_.GetPixels(), 200 * 8, 0x00AA00u);
    GetButtonHandler()->SetPageMax(grid_.PageCount(items_));
    GetButtonHandler()->SetPage(page);
    GetButtonHandler()->Reset();
    menu_->Reset();
    switch_->SetState(0);
    switch_->Reset();
    dialog_->Close();
    hover_.Reset();
    click_.Stop();
    cursor_.ResetCounter();
    RequestFullUpdate();
  }

  // Works through the input by priority: an open dialog, a running click countdown, the base's
  // buttons, then the widgets and the grid. The first that claims the frame returns early, so
  // nothing behind it reacts. A result of -1 keeps the screen; leaving goes through EndMode or
  // FinishWithAnswer.
  int32_t Calc() override {
    const CInputState* input = inputState_;
    if (dialog_->IsOpen()) {
      const int32_t d = DecodeButtonResult2(dialog_->Calc(input));
      if (d == CWarningDialog::kOk) {
        dialog_->Close();
        // 100 lies outside the item answers, which run from 1 to 14 with the test's settings, so
        // the script can tell OK from a cell.
        return FinishWithAnswer(kAnswerVariable, 100);
      }
      if (d == CWarningDialog::kCancel) {
        dialog_->Close();
        // An ordinary Print restores just the touched cells, so without a full update the closed
        // dialog's pixels would stay on the screen.
        RequestFullUpdate();
      }
      return -1;
    }
    // While the countdown runs, the hover, slider, switch and menu below are not reached, so
    // moving the pointer cannot change the chosen cell. The item is taken from the target before
    // Stop ends the countdown.
    if (click_.IsRunning()) {
      GetButtonHandler()->Calc(nullptr);
      if (!click_.Tick(clickTime_)) return -1;
      const int32_t item = grid_.ItemOf(page, click_.GetTarget());
      click_.Stop();
      // Answers count from 1: cell 4 of the first page is item 4 and answers 5.
      return FinishWithAnswer(kAnswerVariable, item + 1);
    }
    if (auto r = CalcOptionButton()) return *r;
    const int32_t d = DecodeButtonResult(GetButtonHandler()->Calc(input));
    // 0 is the back button, which leaves without an answer; a positive result is a page control,
    // and a negative one means nothing was pressed.
    if (d == 0) return EndMode(returnMode_);
    if (d > 0) {
      page = PageOfPageControl(d);
      // The new page needs its number handed to the button handler, its hover and click cleared
      // and everything redrawn, all of which Init does.
      Init();
      return -1;
    }
    // A negative value means the slider is not being moved, so the variable keeps its last value
    // after a drag.
    const int32_t v = slider_->Calc(*mouseState_);
    if (v >= 0) game_->SetVariable(kSliderVariable, sliderValue = v);
    if (DecodeButtonResult(switch_->Calc(input)) >= 0) {
      switch_->SetState(1 - switch_->GetState());
      switch_->Reset();
    }
    // Result 0, the first menu button, opens the dialog; the second button does nothing here. The
    // menu is reset first because its Calc is not called again until the dialog has closed.
    if (DecodeButtonResult(menu_->Calc(input)) == 0) {
      menu_->Reset();
      dialog_->Open();
      RequestFullUpdate();
      return -1;
    }
    const Point at = mouseState_->GetPosition();
    int32_t cell = grid_.HitTest(at, kCellW, kCellH);
    // The last page may be partly filled. With 14 items and six cells a page, page 2 holds items
    // 12 and 13, so its cells 2 to 5 count as no cell.
    if (cell >= 0 && grid_.ItemOf(page, cell) >= items_) cell = -1;
    // A change of cell restarts the animation, so each newly hovered cell begins at the same
    // frame.
    if (hover_.Update(cell)) cursor_.ResetCounter();
    // This starts the countdown; the answer is given by the branch above in a later frame. The
    // hover was just set to the same cell and stays there until then.
    if (cell >= 0 && mouseState_->IsTriggered(CMouseState::kLeft)) click_.Start(cell);
    return -1;
  }

  // Draws from back to front: the background, the cells, the widgets, and the dialog last so that
  // it covers the rest. Without a full update, just the cells touched by the hover or the click
  // are redrawn.
  int32_t Print() override {
    const bool full = IsFullUpdate() != 0;
    if (full) backgroundPicture_->Blt(0, 0, 0);
    for (int32_t n = 0; n < grid_.GetCellsPerPage(); ++n) {
      if (!full && !hover_.IsTouched(n) && click_.PhaseOf(n) == 0) continue;
      const Point p = grid_.GetCellPosition(n);
      // Restoring before drawing wipes the previous animation frame, and also clears the cell the
      // pointer has just left, which the next line then skips.
      RestoreRect(backgroundPicture_, p.x, p.y, kCellW, kCellH);
      if (n != hover_.GetCurrent() && click_.PhaseOf(n) == 0) continue;
      cursor_.UpdateFrame();
      // The frames are stacked in one picture, so frame 1 starts at row 30. The hovered and the
      // clicked cell are the same one during a countdown, so the animation advances at most once
      // per Print.
      cursorPicture_->BltRect(p.x, p.y, 0, cursor_.GetFrame() * kCellH, kCellW, kCellH, 0);
      cursor_.Advance();
    }
    slider_->Print(0, 0);
    switch_->Print();
    // Pages are counted from 0 inside and shown from 1.
    counter_->Print(page + 1, grid_.PageCount(items_));
    menu_->Print(1);
    GetButtonHandler()->Print(1);
    dialog_->Print(1);
    return -1;
  }

  void SetPageForTest(int32_t p) { page = p; }
  CSlider& Slider() { return *slider_; }
  CTwoStateButton& Switch() { return *switch_; }
  CWarningDialog& Dialog() { return *dialog_; }
  const CHoverTracker& Hover() const { return hover_; }
  using CCommonGeneral::resumeFlag_;

 private:
  // Runs while grid_ is being constructed, so it may use the base class but not the members
  // declared after grid_: their initializers run later and would overwrite anything stored in
  // them. The settings come first because the later steps depend on them, and the buttons are
  // created before they are placed.
  const CConfigFile& Config() {
    LoadSettings("widgets", 64);
    LoadBackScriptSettings();
    ReadMustAllPrintFlag();
    CreateBackButton();
    CreateUpDownButtons();
    CreateButtonHandler();
    PlaceBackButton();
    PlaceUpDownButtons();
    LoadFadeSettings();
    return settings_;
  }
  static void Load(CPicture* picture, const char* name) { LoadSystemPicture(picture, name); }

  CPagedGrid grid_;
  CPictureSlots slots_{game_, 0, 1, 20};
  int32_t items_ = 1, clickTime_ = 3;
  std::unique_ptr<CSlider> slider_;
  std::unique_ptr<CTwoStateButton> switch_;
  std::unique_ptr<CPageCounter> counter_;
  // The menu holds a raw pointer to this object; declared before menu_, it is destroyed after it.
  std::unique_ptr<CButtonMenuSetting> menuSetting_;
  std::unique_ptr<CButtonMenu> menu_;
  std::unique_ptr<CWarningDialog> dialog_;
  CPicture* cursorPicture_ = nullptr;
  CHoverTracker hover_;
  CClickCountdown click_;
  CCursorAnimation cursor_;
};

// The game, counting the times a screen resumes the script.
class ResumeCountingGame : public CGame {
 public:
  using CGame::CGame;
  int resumed = 0;
  // Counts just the calls that turn the script on, then passes every call to the game, whose
  // behaviour stays unchanged.
  void SetScriptRunFlag(int32_t flag) override {
    if (flag) ++resumed;
    CGame::SetScriptRunFlag(flag);
  }
};

// A screen that does nothing and never leaves, so a test can still find the mode at kReturnMode
// some frames after the back button.
class StayScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  int32_t Calc() override { return -1; }
  int32_t Print() override { return -1; }
  void Init() override {}
};

// Fills the picture row by row from a function of the position, with a mask of 255 throughout. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture.
void WritePicture(testsupport::TempGameFolder& folder, const std::string& name, int w, int h,
                  uint32_t (*colour)(int x, int y)) {
  testsupport::DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dwq.pixels.push_back(colour(x, y));
  dwq.mask.assign(size_t(w * h), 255);
  folder.Write("dwq/sys/" + name + ".dwq", testsupport::WriteDwq(dwq));
}

// Each test gets a fresh game folder, a running game and the widget screen already entered and
// drawn once. Tests move the fake mouse, send window messages, run single frames, and then check
// pixels, script variables and the mode.
class WidgetScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteMinimalGameFiles(h.Folder());
    // The files must exist before the game starts and the screen is constructed. 14 items on 3 x 2
    // cells make three pages of 6, 6 and 2.
    h.Folder().Write("init/widgets.xtx",
                     XtxFromPairs({{"itemCount", "14"},  {"clickTime", "3"},
                                   {"backPrintX", "700"}, {"backPrintY", "540"}, {"backSizeX", "60"},
                                   {"backSizeY", "30"},   {"backClickTime", "2"},
                                   {"upPrintX", "600"},   {"upPrintY", "540"}, {"downPrintX", "640"},
                                   {"downPrintY", "540"}, {"upSizeX", "30"},  {"upSizeY", "30"},
                                   {"upClickTime", "2"},  {"switch1PrintX", "300"}, {"switch1PrintY", "100"},
                                   {"switch1SizeX", "40"}, {"switch1SizeY", "20"}, {"switch1ClickTime", "1"},
                                   {"switch1Filename", "switch"}, {"pagePrintFlag", "1"},
                                   {"pagePrintX", "20"}, {"pagePrintY", "20"}, {"pageMaxPrintFlag", "1"},
                                   {"slashPrintFlag", "1"}, {"basicButtonNumber", "2"},
                                   {"menu1Button1SizeX", "80"}, {"menu1Button1SizeY", "20"},
                                   {"menu1button1PrintX", "500"}, {"menu1button1PrintY", "100"},
                                   {"menu1button1ClickTime", "1"}, {"menu1button1Filename", "menu"},
                                   {"dialogOkPrintX", "20"}, {"dialogOkPrintY", "100"}, {"dialogOkSizeX", "60"},
                                   {"dialogOkSizeY", "30"}, {"dialogOkClickTime", "1"},
                                   {"dialogCancelPrintX", "200"}, {"dialogCancelFilename", "cancel"},
                                   {"dialogOkFilename", "ok"},
                                   {"cursorAnimePattern", "2"}, {"cursorAnimeSpeed", "1"}, {"cursorAnimeType", "1"}}));
    // The background's colours stay below 0x10000, while every picture below has its own value in
    // the top colour byte, so one pixel tells which picture was drawn there.
    WritePicture(h.Folder(), "bg_widgets", 800, 600, [](int x, int y) { return uint32_t((x * 31 + y * 17) & 0xFFFF); });
    WritePicture(h.Folder(), "ta_backButton", 240, 30, [](int, int) { return 0x110000u; });
    WritePicture(h.Folder(), "ta_upButton", 120, 30, [](int, int) { return 0x220000u; });
    WritePicture(h.Folder(), "ta_downButton", 120, 30, [](int, int) { return 0x330000u; });
    WritePicture(h.Folder(), "switch", 160, 20, [](int x, int) { return 0x440000u + uint32_t(x / 40); });
    WritePicture(h.Folder(), "menu", 320, 20, [](int, int) { return 0x550000u; });
    WritePicture(h.Folder(), "ta_dialog_4", 340, 145, [](int, int) { return 0x660000u; });
    WritePicture(h.Folder(), "ok", 240, 30, [](int, int) { return 0x770000u; });
    WritePicture(h.Folder(), "cancel", 64, 16, [](int, int) { return 0x880000u; });
    WritePicture(h.Folder(), "cursor", kCellW, kCellH * 2, [](int, int y) { return 0x990000u + uint32_t(y / kCellH); });
    // Twelve glyphs of 21 pixels each carry their index in the low byte: digit 3 reads 0xAA0003,
    // and the slash, glyph 11, reads 0xAA000B.
    WritePicture(h.Folder(), "ta_font_sl3", 21 * 12, 27, [](int x, int) { return 0xAA0000u + uint32_t(x / 21); });
    game = &h.Start<ResumeCountingGame>();
    game->SetMouseSystemQuery(&mouse);
    screen = new CWidgetScreen(game);
    game->SetModeClass(kMode, screen);
    game->SetModeClass(kReturnMode, new StayScreen(game));
    screen->SetReturnMode(kReturnMode);
    game->SetNextMode(kMode);
    game->ChangeMode();
    // The first frame draws everything, with the pointer in a corner that touches no widget or
    // cell.
    Frame(790, 590);
  }
  // The mouse is declared after the harness and so destroyed before it; the game must let go of
  // its pointer first.
  void TearDown() override { game->SetMouseSystemQuery(nullptr); }

  void Frame(int x, int y) {
    mouse.MoveTo(x, y);
    h.RunFrames(1);
  }
  // Runs just the frame that receives the click. Buttons report after their click time, so tests
  // add further frames before checking the effect.
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1);
  }
  int32_t Mode() { return game->GetCurrentMode(); }

  GameHarness h;
  testsupport::FakeSystemMouse mouse;
  ResumeCountingGame* game = nullptr;
  CWidgetScreen* screen = nullptr;
};

TEST_F(WidgetScreen, EveryPartIsDrawnFromItsSettings) {
  EXPECT_EQ(h.Pixel(705, 545), 0x110000u);  // back button
  EXPECT_EQ(h.Pixel(605, 545), game->GetBackgroundPicture()->GetPixels()[545 * 800 + 605])
      << "page 1 of 3 cannot step up";
  EXPECT_EQ(h.Pixel(645, 545), 0x330000u);
  EXPECT_EQ(h.Pixel(305, 105), 0x440000u);  // the switch's first look
  EXPECT_EQ(h.Pixel(505, 105), 0x550000u);  // menu buttons
  EXPECT_EQ(h.Pixel(505, 125), 0x550000u);
  // The digits start at x 20 and 41, the slash at 62 and the two digits of the maximum at 83 and
  // 104; each check looks one pixel inside.
  EXPECT_EQ(h.Pixel(20 + 21 + 1, 21), 0xAA0001u);  // page "1" right-aligned in two digits
  EXPECT_EQ(h.Pixel(20 + 2 * 21 + 1, 21), 0xAA000Bu);  // the slash
  EXPECT_EQ(h.Pixel(20 + 4 * 21 + 1, 21), 0xAA0003u);  // of 3 pages
}

}  // namespace

namespace {

TEST_F(WidgetScreen, ThePageButtonsStepAndTheCounterFollows) {
  Click(645, 545);
  Frame(645, 545);
  Frame(645, 545);
  EXPECT_EQ(screen->page, 1);
  Frame(10, 10);
  EXPECT_EQ(h.Pixel(20 + 21 + 1, 21), 0xAA0002u);
  EXPECT_EQ(h.Pixel(605, 545), 0x220000u) << "page 2 can step up";
  // A wheel message carries its turn in the high word of wParam; 120 is one notch forward.
  game->WindowProc(nullptr, host::WM_MOUSEWHEEL, host::WPARAM(uint16_t(120)) << 16, 0);
  Frame(10, 10);
  Frame(10, 10);
  Frame(10, 10);
  EXPECT_EQ(screen->page, 0) << "the wheel turned forward steps up";
}

TEST_F(WidgetScreen, TheSliderFollowsADragIntoItsVariable) {
  // The button is set as held as well as sent as a message, so that the drag continues in later
  // frames that bring no new message.
  mouse.held.insert(host::VK_LBUTTON);
  mouse.MoveTo(400, 44);
  game->WindowProc(nullptr, host::WM_LBUTTONDOWN, 0, host::MakeLParam(400, 44));
  h.RunFrames(1);
  EXPECT_EQ(game->GetVariable(kSliderVariable), 5);
  EXPECT_EQ(h.Pixel(349, 44), 0x00AA00u);
  // Far right of the bar and well below it, the drag still goes on and the value stops at the
  // maximum of 10.
  Frame(600, 300);
  EXPECT_EQ(game->GetVariable(kSliderVariable), 10);
  mouse.held.clear();
  // 30 pixels along the bar is one and a half steps, which rounds to 2. The bar is then filled up
  // to x 340, so the pixel at 349 shows the background again.
  game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(330, 44));
  Frame(330, 44);
  EXPECT_EQ(game->GetVariable(kSliderVariable), 2);
  EXPECT_EQ(h.Pixel(349, 44), game->GetBackgroundPicture()->GetPixels()[44 * 800 + 349]);
  Frame(500, 44);
  EXPECT_EQ(game->GetVariable(kSliderVariable), 2) << "the drag has ended";
}

TEST_F(WidgetScreen, TheSwitchTurnsOnAClick) {
  Click(305, 105);
  Frame(305, 105);
  EXPECT_EQ(screen->Switch().GetState(), 1);
}

TEST_F(WidgetScreen, TheMenuOpensTheWarningWhoseOkAnswersTheScript) {
  Click(505, 105);
  Frame(505, 105);
  ASSERT_TRUE(screen->Dialog().IsOpen());
  Frame(10, 10);
  EXPECT_EQ(h.Pixel(240, 165), 0x660000u);
  // With the dialog's corner at 236, 160, the OK button covers x 256 to 315 and y 260 to 289.
  EXPECT_EQ(h.Pixel(260, 265), 0x770000u);  // OK at its position plus the dialog's
  // The right mouse button presses cancel.
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, 0, host::MakeLParam(10, 10));
  Frame(10, 10);
  Frame(10, 10);
  Frame(10, 10);
  EXPECT_FALSE(screen->Dialog().IsOpen());
  EXPECT_EQ(Mode(), kMode);

  // Opening the dialog a second time also shows that the menu button works again after a cancel.
  Click(505, 105);
  Frame(505, 105);
  ASSERT_TRUE(screen->Dialog().IsOpen());
  Click(260, 265);
  Frame(260, 265);
  Frame(260, 265);
  EXPECT_EQ(game->GetVariable(kAnswerVariable), 100);
  EXPECT_EQ(game->resumed, 1) << "the script resumes at the end of the frame";
}

TEST_F(WidgetScreen, AHoveredCellAnimatesAndAClickAnswersAfterTheCountdown) {
  Frame(25, 205);
  EXPECT_EQ(screen->Hover().GetCurrent(), 0);
  const uint32_t first = h.Pixel(25, 205);
  // Still inside cell 0, so the hover does not change and the animation moves on instead of
  // restarting.
  Frame(26, 206);
  const uint32_t second = h.Pixel(25, 205);
  EXPECT_EQ(first >> 16, 0x99u);
  EXPECT_NE(first, second) << "the cursor animation runs while hovered";
  // Cell 4 is the second column of the second row: its corner is at 20 + 50, 200 + 40.
  Frame(75, 245);  // cell 4
  EXPECT_EQ(screen->Hover().GetPrevious(), 0);
  EXPECT_EQ(h.Pixel(25, 205), game->GetBackgroundPicture()->GetPixels()[205 * 800 + 25])
      << "the cell left is redrawn from the background";
  // The click's own frame starts the countdown. The next two frames tick without finishing, and
  // the third reaches the clickTime of 3 and answers.
  Click(75, 245);
  Frame(75, 245);
  Frame(75, 245);
  EXPECT_NE(game->GetVariable(kAnswerVariable), 5);
  Frame(75, 245);
  EXPECT_EQ(game->GetVariable(kAnswerVariable), 5);
  EXPECT_EQ(game->resumed, 1);
}

TEST_F(WidgetScreen, TheRightButtonLeavesThroughTheBackButton) {
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, 0, host::MakeLParam(10, 10));
  Frame(10, 10);
  Frame(10, 10);
  Frame(10, 10);
  Frame(10, 10);
  EXPECT_EQ(Mode(), kReturnMode);
  // Leaving by the back button goes through EndMode, not FinishWithAnswer, so the script is not
  // resumed.
  EXPECT_EQ(game->resumed, 0);
}

}  // namespace

#include "demo/demo_game.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/script_codes.h"
#include "demo/demo_chart_map.h"
#include "demo/demo_config.h"
#include "demo/demo_drawing.h"
#include "demo/demo_galleries.h"
#include "demo/demo_movie.h"
#include "demo/demo_music_room.h"
#include "demo/demo_pictures.h"
#include "demo/demo_sounds.h"
#include "demo/demo_word_buttons.h"
#include "support/dwq_writer.h"
#include "support/picture_pack_writer.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/variable_names.h"
#include "sysdata/system_file.h"

namespace demo {
namespace {

using testsupport::XtxFromPairs;

class FolderWriter {
 public:
  explicit FolderWriter(std::filesystem::path root) : root_(std::move(root)) {}
  void Write(const std::string& rel, const std::string& bytes) {
    const std::filesystem::path path = root_ / rel;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "demo: cannot write %s\n", path.string().c_str());
      ok_ = false;
    }
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    Write(rel, std::string(bytes.begin(), bytes.end()));
  }
  void MakeFolder(const std::string& rel) {
    std::error_code ec;
    std::filesystem::create_directories(root_ / rel, ec);
    if (ec) ok_ = false;
  }
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path root_;
  bool ok_ = true;
};

std::string Int(int v) { return std::to_string(v); }

// The title's and the extras menu's row of buttons.
constexpr int kMenuX = 80, kMenuY = 480;

// A title-like menu: one button 120 x 60 per picture (an empty name: no
// button there) in a row at the bottom of the screen.
std::vector<std::pair<std::string, std::string>> MenuRow(const std::vector<std::string>& pictures) {
  std::vector<std::pair<std::string, std::string>> keys = {
      {"basicButtonNumber", Int(int(pictures.size()))},
      {"menu1button1PrintX", Int(kMenuX)}, {"menu1button1PrintY", Int(kMenuY)},
      {"menu1button1SizeX", "120"}, {"menu1Button1SizeY", "60"}, {"menu1button1SizeY", "60"},
      {"menuNextX", "130"}, {"menuNextY", "0"}, {"menu1button1ClickTime", "4"}};
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string n = Int(int(i) + 1);
    if (pictures[i].empty()) keys.push_back({"menu1Button" + n + "ExistFlag", "0"});
    else keys.push_back({"menu1button" + n + "Filename", pictures[i]});
  }
  return keys;
}

// The message window, its text and its cursor sit in the lower part of the screen.
constexpr int kWindowX = 20, kWindowY = 400, kWindowWidth = 760, kWindowHeight = 190;
constexpr int kChoiceCursorWidth = 680, kChoiceCursorHeight = 34, kChoiceCursorPatterns = 4;
// The save and load screens' slots.
// A slot is wide enough for the save time in digits of 10 x 16 under the
// thumbnail.
constexpr int kSlotsX = 50, kSlotsY = 90, kSlotWidth = 170, kSlotHeight = 132, kSlotStepX = 185;
constexpr int kThumbnailWidth = 132, kSaveTimeDigitW = 10, kSaveTimeDigitH = 16;

// The variable a cleared minigame sets to 1 (named in spt\var.fxf).
constexpr int32_t kMiniGameWonVariable = 301;
// The music's fades at the changes of screen, in ticks of 100 ms.
constexpr int kMusicFadeInTicks = 10, kMusicFadeOutTicks = 20;
constexpr char kMiniGameWonName[] = "minigamewon";

void WriteSettings(FolderWriter& out, const DemoText& text) {
  out.Write("init/game.xtx", XtxFromPairs({{"frameTime", Int(kFrameTime)},
                                           {"dwqPackLevel", "1"},
                                           {"escKeyExitOffFlag", "0"},
                                           {"optionButtonCreateFlag", "0"},
                                           // Saved games keep the play's chart state.
                                           {"extSaveDataNumber", "1"},
                                           {"extSaveDataSize1", "11280"},
                                           {"minigameIsDefault", "1"},
                                           {"printmovieIsDefault", "1"},
                                           // Music that stops without a fade of its own (on
                                           // entering the music room, at a node of the chart,
                                           // before a movie) fades out over two seconds.
                                           {"defaultMusicFadeOutTime", Int(kMusicFadeOutTicks)}}));
  // A slot: its frame, the thumbnail and the save time under it.
  out.Write("init/dataFile.xtx", XtxFromPairs({{"areaSizeX", Int(kSlotWidth)},
                                               {"areaSizeY", Int(kSlotHeight)},
                                               {"picPrintX", Int((kSlotWidth - kThumbnailWidth) / 2)},
                                               {"picPrintY", "4"},
                                               {"picSizeX", Int(kThumbnailWidth)}, {"picSizeY", "100"},
                                               {"saveTimePrintFlag", "1"},
                                               {"saveTimePrintX", "5"},
                                               {"saveTimePrintY", Int(kSlotHeight - kSaveTimeDigitH - 6)},
                                               {"saveTimeFontSizeX", Int(kSaveTimeDigitW)},
                                               {"saveTimeFontSizeY", Int(kSaveTimeDigitH)},
                                               {"fileNameSaveTimeFont", "ta_sl_font"},
                                               {"basePrintFlag", "1"}, {"baseChangeLoadSave", "0"},
                                               {"filenameLoadBase", "ta_sl_base"},
                                               {"selectColorR", "255"}, {"selectColorG", "230"},
                                               {"selectColorB", "120"}, {"selectPercent", "40"}}));
  // The save and load screens: 4 x 3 slots, the page buttons and the back
  // button at the bottom right, the page number in the top band.
  std::vector<std::pair<std::string, std::string>> slots = {
      {"printX", Int(kSlotsX)}, {"printY", Int(kSlotsY)},
      {"nextX", Int(kSlotStepX)}, {"nextY", Int(kSlotHeight + 16)},
      {"upPrintX", "600"}, {"upPrintY", "550"}, {"downPrintX", "648"}, {"downPrintY", "550"},
      {"upSizeX", "40"}, {"upSizeY", "40"}, {"UpFileName", "ta_sl_up"}, {"DownFileName", "ta_sl_down"},
      {"backPrintX", "710"}, {"backPrintY", "550"}, {"backSizeX", "60"}, {"backSizeY", "40"},
      {"BackFileName", "ta_sl_back"},
      {"pagePrintFlag", "1"}, {"pageUpZeroPrintFlag", "1"}, {"pageKeta", "2"},
      {"pageFontSizeX", "16"}, {"pageFontSizeY", "24"}, {"fileNamePageFont", "ta_sl_page"},
      {"pagePrintX", "352"}, {"pagePrintY", "33"}, {"pageMaxPrintFlag", "1"}, {"slashPrintFlag", "1"}};
  out.Write("init/load.xtx", XtxFromPairs(slots));
  slots.insert(slots.end(), {{"warningPrintFlag", "1"}, {"fileNameDialog", "ta_dialog_save"},
                             {"dialogOkPrintX", "60"}, {"dialogOkPrintY", "85"},
                             {"dialogOkSizeX", "60"}, {"dialogOkSizeY", "40"}, {"dialogOkFilename", "ta_sl_ok"},
                             {"dialogCancelPrintX", "220"}, {"dialogCancelPrintY", "85"},
                             {"dialogCancelSizeX", "60"}, {"dialogCancelSizeY", "40"},
                             {"dialogCancelFilename", "ta_sl_cancel"}});
  out.Write("init/save.xtx", XtxFromPairs(slots));
  // The game's name on the window and on the start-up checks' boxes.
  out.Write("init/mainControl.xtx",
            XtxFromPairs({{"windowTitle", text.title}, {"mmxErrorTitle", text.title}, {"bppErrorTitle", text.title},
                          {"windowSizeErrorTitle", text.title}, {"mutexErrorTitle", text.title}}));
  // The start screen goes straight into the story.
  out.Write("init/BackLog.xtx", "");
  // The choices stand in the message window over the running scene; a time
  // limit shows as a bar that runs down from green to red. At a choice, a
  // timed one too, the player may save, load and open the menus (S, L, M, O,
  // the middle button) as at any line; a saved choice comes back with its
  // time left.
  out.Write("init/SelectMessage.xtx",
            XtxFromPairs({{"optionOk", "1"}, {"timeLimitOptionOk", "1"},
                          {"backPrintMode", "2"}, {"windowFileName", "ta_meswin"},
                          {"timeLimitWindowFileName", "ta_meswin"},
                          {"windowPrintX", Int(kWindowX)}, {"windowPrintY", Int(kWindowY)},
                          {"windowSizeX", Int(kWindowWidth)}, {"windowSizeY", Int(kWindowHeight)},
                          {"timeLimitWindowPrintX", Int(kWindowX)}, {"timeLimitWindowPrintY", Int(kWindowY)},
                          {"timeLimitWindowSizeX", Int(kWindowWidth)}, {"timeLimitWindowSizeY", Int(kWindowHeight)},
                          {"messagePrintX", Int(kWindowX + 60)}, {"messagePrintY", Int(kWindowY + 40)},
                          {"messageNextY", "40"}, {"fontSize", "24"},
                          {"cursorFileName", "ta_select01"}, {"cursorSizeX", Int(kChoiceCursorWidth)},
                          {"cursorSizeY", Int(kChoiceCursorHeight)}, {"cursorDeltaX", "-20"}, {"cursorDeltaY", "-5"},
                          {"animePatternNumber", Int(kChoiceCursorPatterns)}, {"animeFrame", "4"},
                          {"timerPrintType", "1"}, {"timerPicSizeX", "300"}, {"timerPicSizeY", "8"},
                          {"timerPrintX", Int(kWindowX + kWindowWidth - 330)}, {"timerPrintY", Int(kWindowY + 20)}}));
  // Two minigames the story offers: golf and the rotating lines; a clear
  // sets the variable the story reads afterwards.
  out.Write("init/miniGame.xtx",
            XtxFromPairs({{"addMiniGame", "2"}, {"miniGame1", "8"}, {"miniGame2", "5"},
                          {"trumpPicFileName", "mg_trump"},
                          // The puzzle opens on a page of its rules.
                          {"miniGameDescNumber2", "1"}, {"miniGameDescFileName2_1", "mg_lines_rules"},
                          {"miniGameCheckNumber", "2"},
                          {"setVarName1", kMiniGameWonName}, {"setVarName2", kMiniGameWonName},
                          {"miniGameclickSound", "1"}, {"miniGameclearSound", "1"},
                          {"exitFilename", "mg_exit"}, {"exitPrintX", "712"}, {"exitPrintY", "560"},
                          {"exitSizeX", "80"}, {"exitSizeY", "32"}, {"exitPrintMode", "0"}, {"exitClickTime", "4"}}));
  // The codec error screen, opened at start when the movie cannot be
  // played: the dialog in the middle with its three buttons.
  out.Write("init/PrintMovie.xtx", "");
  out.Write("init/CodecError.xtx",
            XtxFromPairs({{"filenameBG", "save_bg"},         {"notButtonPrintX", "260"},
                          {"notButtonPrintY", "317"},        {"notButtonSizeX", "60"},
                          {"notButtonSizeY", "40"},          {"notButtonFilename", "ta_ce_skip"},
                          {"canButtonPrintX", "370"},        {"canButtonPrintY", "317"},
                          {"canButtonFilename", "ta_ce_play"}, {"exitButtonPrintX", "480"},
                          {"exitButtonPrintY", "317"},       {"exitButtonFilename", "ta_ce_quit"}}));
  // The start screen checks that the movie can be played.
  out.Write("init/nothing.xtx", XtxFromPairs({{"fillColorR", Int((kStartColour >> 16) & 0xFF)},
                                              {"fillColorG", Int((kStartColour >> 8) & 0xFF)},
                                              {"fillColorB", Int(kStartColour & 0xFF)},
                                              {"codecCheckFlag", "1"}}));
  out.Write("init/opening.xtx", "");
  out.Write("init/logo.xtx", XtxFromPairs({{"logoNumber", "1"}, {"defaultFadeInTime", "20"},
                                           {"defaultKeepTime", "50"}, {"defaultFadeOutTime", "20"}}));
  // The title: new game, load, configuration, extras, quit in a row at the
  // bottom.
  // It comes in as a cross-fade (transition pattern 0) from the screen
  // before it: the logo, or the story's end. Its music (the morning's) comes
  // in over a second, as a cross-fade with the music of the story's end, and
  // goes on unbroken when the player comes back from the configuration or
  // the extras.
  std::vector<std::pair<std::string, std::string>> title =
      MenuRow({"ta_title_new", "ta_title_load", "ta_title_config", "ta_title_extras", "ta_title_quit"});
  title.insert(title.end(), {{"enterFadeInType", "1"}, {"enterFadeInTime", "12"},
                             {"bgmRestartFlag", "0"}, {"bgmFadeInTime", Int(kMusicFadeInTicks)}});
  out.Write("init/title.xtx", XtxFromPairs(title));
  // The extras menu: the CG and scene galleries, the music room and the way
  // back to the title. It cross-fades in like the title, keeps the title's
  // music going, and fades that music in again after the music room.
  std::vector<std::pair<std::string, std::string>> extras =
      MenuRow({"ta_omake_cg", "ta_omake_scene", "ta_omake_music", "ta_omake_title"});
  extras.insert(extras.end(), {{"enterFadeInType", "1"}, {"enterFadeInTime", "12"},
                               {"bgmRestartFlag", "0"}, {"bgmFadeInTime", Int(kMusicFadeInTicks)}});
  out.Write("init/omake.xtx", XtxFromPairs(extras));
  // The system menu over the darkened game screen: save, load,
  // configuration, hide window, skip, history, auto, back, title.
  std::vector<std::pair<std::string, std::string>> menu = {
      {"basePrintX", "600"}, {"basePrintY", "40"}, {"filenameMenuBase", "ta_menulistbase"},
      {"backScreenEffectMulti", "1"}, {"backScreenMultiR", "50"}, {"backScreenMultiG", "50"},
      {"backScreenMultiB", "60"}, {"menu1button1PrintX", "620"}, {"menu1button1PrintY", "60"},
      {"menu1button1SizeX", "120"}, {"menu1Button1SizeY", "48"}, {"menu1button1SizeY", "48"},
      {"menuNextX", "0"}, {"menuNextY", "54"}, {"menu1button1ClickTime", "4"},
      {"fileNameDialog", "ta_dialog_4"},
      {"dialogOkPrintX", "60"}, {"dialogOkPrintY", "85"}, {"dialogOkSizeX", "60"}, {"dialogOkSizeY", "40"},
      {"dialogOkFilename", "ta_sl_ok"}, {"dialogCancelPrintX", "220"}, {"dialogCancelPrintY", "85"},
      {"dialogCancelSizeX", "60"}, {"dialogCancelSizeY", "40"}, {"dialogCancelFilename", "ta_sl_cancel"}};
  const char* const buttons[9] = {"ta_sm_save", "ta_sm_load", "ta_sm_config", "ta_sm_hide", "ta_sm_skip",
                                  "ta_sm_history", "ta_sm_auto", "ta_sm_back", "ta_sm_title"};
  for (int i = 0; i < 9; ++i) {
    const std::string n = Int(i + 1);
    if (buttons[i][0]) menu.push_back({"menu1button" + n + "Filename", buttons[i]});
    else menu.push_back({"menu1Button" + n + "ExistFlag", "0"});
  }
  out.Write("init/SystemMenu.xtx", XtxFromPairs(menu));
  out.Write("init/PrintMessage.xtx", XtxFromPairs({{"fontSize", "24"},
                                                   {"printX", Int(kWindowX + 50)},
                                                   {"printY", Int(kWindowY + 52)},
                                                   {"nextY", "32"},
                                                   {"windowMessageNumber", "3"},
                                                   {"nameX", Int(kWindowX + 30)},
                                                   {"nameY", Int(kWindowY + 16)},
                                                   {"nameCenterFlag", "0"},
                                                   {"nameFontSize", "22"},
                                                   {"nameColorChangeFlag", "0"},
                                                   {"colorCustomFlag", "1"},
                                                   {"colorR", "250"}, {"colorG", "250"}, {"colorB", "250"},
                                                   {"shadeColorR", "20"}, {"shadeColorG", "20"}, {"shadeColorB", "40"},
                                                   {"nameColorR", "255"}, {"nameColorG", "210"}, {"nameColorB", "120"}}));
  out.Write("init/messageWindow.xtx", XtxFromPairs({{"filenameWindow", "ta_meswin"},
                                                    {"printX", Int(kWindowX)},
                                                    {"printY", Int(kWindowY)},
                                                    {"sizeX", Int(kWindowWidth)},
                                                    {"sizeY", Int(kWindowHeight)}}));
  out.Write("init/messageCursor.xtx", XtxFromPairs({{"filenameCursor1", "mes_cur"},
                                                    {"sizeX1", "32"}, {"sizeY1", "32"},
                                                    {"printX1", Int(kWindowX + kWindowWidth - 48)},
                                                    {"printY1", Int(kWindowY + kWindowHeight - 44)},
                                                    {"printX3", "6"}, {"printY3", "-4"},
                                                    {"animePattern1", "4"}, {"animeSpeed1", "6"}}));
  out.Write("init/gameMouse.xtx", XtxFromPairs({{"fileNameMouse", "ta_mouse"}, {"sizeX", "32"}, {"sizeY", "32"}}));
}

// The system pictures are a loose file of dwq\sys (the message window) and a
// system picture pack (cursor and mouse); the backgrounds come from a picture
// pack and the characters are loose files.
void WritePictures(FolderWriter& out, WordFaces& faces, const ScreenWords& words) {
  using testsupport::DwqPicture;
  using testsupport::WriteDwq;
  out.Write("dwq/sys/ta_meswin.dwq", WriteDwq(MessageWindow(kWindowWidth, kWindowHeight)));
  // The minigames' pictures.
  out.Write("dwq/sys/mg_trump.dwq", WriteDwq(CardSheet()));
  out.Write("dwq/sys/qvxlogo.dwq", WriteDwq(PuzzlePicture()));
  out.Write("dwq/sys/mg_lines_rules.dwq", WriteDwq(LinesPuzzleRules()));
  out.Write("dwq/sys/mg_exit.dwq", WriteDwq(ExitButton()));
  out.Write("dwq/sys/ta_congra.dwq", WriteDwq(Congratulation()));
  out.Write("dwq/sys/eff_saku.dwq", WriteDwq(PetalSheet()));
  out.Write("dwq/sys/kirakira.dwq", WriteDwq(SparkleStamp()));
  out.Write("dwq/sys/ta_select01.dwq",
            WriteDwq(ChoiceCursor(kChoiceCursorWidth, kChoiceCursorHeight, kChoiceCursorPatterns)));
  const testsupport::PicturePackFiles system =
      testsupport::WritePicturePack({{"mes_cur", WriteDwq(MessageCursor())}, {"ta_mouse", WriteDwq(MousePointer())}});
  out.Write("dwq/sys/spfont24.dwq", WriteDwq(SpecialGlyphs()));
  out.Write("dwq/sys0.gtb", system.index);
  out.Write("dwq/sys0.gpk", system.data);
  const testsupport::PicturePackFiles pack = testsupport::WritePicturePack({
      {"bg001", WriteDwq(MorningPark())}, {"bg002", WriteDwq(EveningRiver())}, {"bg003", WriteDwq(NightRoad())}});
  out.Write("dwq/bg0.gtb", pack.index);
  out.Write("dwq/bg0.gpk", pack.data);
  // The save and load screens name themselves at the left of their top band.
  for (const auto& [name, top, bottom, heading] :
       {std::tuple{"save_bg", 0x284890u, 0x101830u, words.save}, std::tuple{"load_bg", 0x287848u, 0x102418u, words.load}}) {
    DwqPicture background = SaveLoadBackground(top, bottom);
    faces.large->DrawCentred(background, heading, 40, 20, 240, 70, Rgb(20, 30, 80));
    out.Write(std::string("dwq/sys/") + name + ".dwq", WriteDwq(background));
  }
  out.Write("dwq/sys/ta_sl_base.dwq", WriteDwq(SlotFrame(kSlotWidth, kSlotHeight)));
  out.Write("dwq/sys/ta_sl_font.dwq", WriteDwq(DigitCells(kSaveTimeDigitW, kSaveTimeDigitH)));
  // Dark digits on the light band at the top of the save and load screens.
  out.Write("dwq/sys/ta_sl_page.dwq", WriteDwq(DigitCells(16, 24, Rgb(20, 30, 80))));
  out.Write("dwq/sys/ta_sl_up.dwq", WriteDwq(MarkButton(40, 40, ButtonMark::kUp)));
  out.Write("dwq/sys/ta_sl_down.dwq", WriteDwq(MarkButton(40, 40, ButtonMark::kDown)));
  // The warnings' panels, each asking its own question.
  const std::pair<const char*, const char*> warnings[] = {{"ta_dialog_4", words.askTitle},
                                                          {"ta_dialog_save", words.askOverwrite},
                                                          {"ta_dialog_jump", words.askJump},
                                                          {"ta_dialog5", words.noMovie}};
  for (const auto& [name, question] : warnings)
    out.Write(std::string("dwq/sys/") + name + ".dwq", WriteDwq(WarningPanel(340, 145, *faces.medium, question)));
  out.Write("dwq/sys/logo1.dwq", WriteDwq(Logo()));
  out.Write("dwq/sys/title_bg.dwq", WriteDwq(TitleBackground()));
  DwqPicture extras = SaveLoadBackground(0x603070, 0x201030);
  faces.large->DrawCentred(extras, words.extras, 0, 20, 800, 70, 0x402050);
  out.Write("dwq/sys/title_bg2.dwq", WriteDwq(extras));
  // The menus' buttons: the title's and the extras' in a row, the system
  // menu's in a column, and the small ones of the warnings and back buttons
  // (the codec warning's three answers among them).
  const struct {
    const char* name;
    int width, height;
    Words* face;
    const char* label;
  } buttons[] = {
      {"ta_title_new", 120, 60, faces.large.get(), words.newGame},
      {"ta_title_load", 120, 60, faces.large.get(), words.load},
      {"ta_title_config", 120, 60, faces.large.get(), words.config},
      {"ta_title_extras", 120, 60, faces.large.get(), words.extras},
      {"ta_title_quit", 120, 60, faces.large.get(), words.quit},
      {"ta_omake_cg", 120, 60, faces.large.get(), words.cgGallery},
      {"ta_omake_scene", 120, 60, faces.large.get(), words.sceneGallery},
      {"ta_omake_music", 120, 60, faces.large.get(), words.musicRoom},
      {"ta_omake_title", 120, 60, faces.large.get(), words.toTitle},
      {"ta_sm_save", 120, 48, faces.medium.get(), words.save},
      {"ta_sm_load", 120, 48, faces.medium.get(), words.load},
      {"ta_sm_config", 120, 48, faces.medium.get(), words.config},
      {"ta_sm_hide", 120, 48, faces.medium.get(), words.hide},
      {"ta_sm_skip", 120, 48, faces.medium.get(), words.skip},
      {"ta_sm_history", 120, 48, faces.medium.get(), words.history},
      {"ta_sm_auto", 120, 48, faces.medium.get(), words.autoPlay},
      {"ta_sm_back", 120, 48, faces.medium.get(), words.back},
      {"ta_sm_title", 120, 48, faces.medium.get(), words.title},
      {"ta_sl_back", 60, 40, faces.small.get(), words.back},
      {"ta_backButton", kMusicBackW, kMusicBackH, faces.small.get(), words.back},  // the music room's
      {"ta_sl_ok", 60, 40, faces.small.get(), words.yes},
      {"ta_sl_cancel", 60, 40, faces.small.get(), words.no},
      {"ta_ce_skip", 60, 40, faces.small.get(), words.skipMovies},
      {"ta_ce_play", 60, 40, faces.small.get(), words.playMovies},
      {"ta_ce_quit", 60, 40, faces.small.get(), words.quit}};
  for (const auto& b : buttons)
    out.Write(std::string("dwq/sys/") + b.name + ".dwq", WriteDwq(WordButton(b.width, b.height, *b.face, b.label)));
  out.Write("dwq/sys/ta_menulistbase.dwq", WriteDwq(SlotFrame(160, 500)));
  out.Write("dwq/ch/ch_haru.dwq", WriteDwq(Character(0x3060B0, 0x402818)));
  out.Write("dwq/ch/ch_yuki.dwq", WriteDwq(Character(0xD06080, 0x201818)));
}

// A speaker line (empty for narration) and the text, as the message screen
// splits them.
std::string Said(const char* name, const char* text) { return std::string(name) + "\r\n" + text; }

constexpr int32_t kStarsVariable = 300;
// The voice channel of the speakers' lines (the first of the two whose voice
// goes with the message and into the history).
constexpr int32_t kSpeechChannel = 0;
// The chart map lends layers 0, 1, 4 and 5 for its pictures; the figures stand clear of them.
constexpr int kLayerBackground = 0, kLayerHaru = 7, kLayerYuki = 6, kLayerSky = 10, kLayerScreenFilter = 12;
constexpr int kSlideFrames = 20;
constexpr int32_t kPromiseMilliseconds = 5000;

// A change of scene through a transition pattern: the new background goes
// into the spare background layer, kept hidden, and the transition effect on
// the layer now in front draws the change and then keeps showing it.
constexpr int kLayerSpare = 1, kSceneFrames = 30;
constexpr int kEffectTransition = 59, kEffectHide = 66;
void ChangeScene(testsupport::ScriptAssembler& a, int front, int back, const char* picture, int pattern) {
  a.CommandText(kCommandLayerPicture, back, picture);
  a.Command(kCommandLayerEffect, {back, kEffectHide});
  a.Command(kCommandLayerEffect, {front, kEffectTransition, kSceneFrames, pattern, back});
  a.CountDownWait(kSceneFrames);
  // Then the front layer shows the new background itself and the spare one is free again.
  a.CommandText(kCommandLayerPicture, front, picture);
  a.Command(kCommandLayerEffect, {front, 0});
  a.Command(kCommandResetLayer, {back});
}

// A change of scene by shattering: the old background, shown again by the
// spare layer in front, bursts from the centre and falls away from the new
// one behind it.
constexpr int kEffectShatter = 81;
void ShatterScene(testsupport::ScriptAssembler& a, int front, int back, const char* oldPicture,
                  const char* newPicture) {
  a.CommandText(kCommandLayerPicture, back, oldPicture);
  a.CommandText(kCommandLayerPicture, front, newPicture);
  a.Command(kCommandLayerEffect, {back, kEffectShatter, kSceneFrames});
  a.CountDownWait(kSceneFrames);
  a.Command(kCommandResetLayer, {back});
}

// The figures stand on the ground line, each at its own place.
constexpr int kFigureY = 180, kFigureWidth = 240, kFigureHeight = 400;
constexpr int kHaruX = 90, kYukiX = 470;

// A figure stands still at x: the layer's move starts where it ends, so
// that an effect started later (a hop) moves it from there.
void Stand(testsupport::ScriptAssembler& a, int layer, int x) {
  a.Command(kCommandLayerRects,
            {layer, x, kFigureY, kFigureWidth, kFigureHeight, x, kFigureY, kFigureWidth, kFigureHeight});
}

void SlideIn(testsupport::ScriptAssembler& a, int layer, const char* picture, int fromX, int toX) {
  a.CommandText(kCommandLayerPicture, layer, picture);
  a.Command(kCommandLayerRects,
            {layer, fromX, kFigureY, kFigureWidth, kFigureHeight, toX, kFigureY, kFigureWidth, kFigureHeight});
  a.Command(kCommandLayerEffect, {layer, 52, kSlideFrames});
  a.CountDownWait(kSlideFrames);  // the figure arrives before it speaks
  Stand(a, layer, toX);
}

// The user commands and the chart functions, by their places in spt\command.xtx
// and spt\function.xtx.
constexpr int32_t kCommandMiniGame = 0, kCommandPrintMovie = 1, kCommandChartMap = 2;
constexpr int32_t kFunctionGenzaichi = 0;

// The story; the labels at which its gallery scenes start go into scenes.
std::vector<uint8_t> StoryScript(const DemoText& t, GalleryScenes* scenes, std::vector<StoryLine>* lines = nullptr) {
  using namespace testsupport::sx;
  testsupport::ScriptAssembler a;
  // Each scene is a node of the flow chart: reaching it stores the game there.
  auto node = [&](int32_t id) { a.UserFunction(kFunctionGenzaichi, {Num(id)}); };
  // A scene of the gallery starts at a label of the story and ends with the
  // scene-end record, before which the story marks the scene seen.
  auto sceneStart = [&](int32_t* label) {
    *label = a.NewLabel();
    a.Bind(*label);
  };
  auto sceneEnd = [&](int32_t label) {
    a.Command(kCommandFilmSeen, {label + 1});
    a.EndReplayedScene();
  };
  auto cgSeen = [&](CGMark cg) { a.Command(kCommandCgSeen, {cg.list, cg.index}); };
  int32_t id = 0, haruLine = 0, yukiLine = 0;
  // Each speaker's line comes with its voice on the speech channel, before
  // the message.
  auto say = [&](const char* name, const char* text) {
    if (std::string_view(name) == t.haru) a.Voice(HaruVoice(++haruLine), {kSpeechChannel});
    if (std::string_view(name) == t.yuki) a.Voice(YukiVoice(++yukiLine), {kSpeechChannel});
    a.Message(Said(name, text), ++id);
    const std::string_view speaker(name);
    if (lines)
      lines->push_back({id, speaker == t.haru ? Speaker::kHaru : speaker == t.yuki ? Speaker::kYuki : Speaker::kNone,
                        text});
  };
  // Each scene of the chart draws itself whole after its node: the map lends
  // layers 0, 1, 4 and 5 for its own pictures, and a jump back on the chart
  // restores the story's place and variables but not its layers. The
  // background in front, the figures standing where the scene has them.
  auto drawScene = [&](const char* background, bool figures) {
    for (const int layer : {kLayerSpare, 4, 5, kLayerYuki, kLayerHaru, kLayerSky, kLayerScreenFilter})
      a.Command(kCommandResetLayer, {layer});
    a.CommandText(kCommandLayerPicture, kLayerBackground, background);
    a.Command(kCommandLayerEffect, {kLayerBackground, 0});
    if (!figures) return;
    a.CommandText(kCommandLayerPicture, kLayerHaru, "ch_haru");
    Stand(a, kLayerHaru, kHaruX);
    a.CommandText(kCommandLayerPicture, kLayerYuki, "ch_yuki");
    Stand(a, kLayerYuki, kYukiX);
  };
  node(kParkNode);
  drawScene("bg001", false);
  sceneStart(&scenes->morning);
  // The morning music comes in over a second with the picture, as the
  // title's music fades out.
  a.Command(kCommandMusic, {kMusicMorning, 0, -9999, kMusicFadeInTicks});
  a.Command(kCommandSoundEffect, {kSoundChime, 0});
  a.CommandText(kCommandLayerPicture, kLayerBackground, "bg001");
  cgSeen(kCGMorning);
  // The morning fades in from black.
  a.Command(kCommandLayerEffect, {kLayerScreenFilter, 10, 30});
  // Petals of every size drift down over the park (the first 120: small,
  // medium and large ones).
  a.Command(kCommandLayerEffect, {kLayerSky, 12, 0, 2, 120});
  say("", t.morning);
  SlideIn(a, kLayerHaru, "ch_haru", -kFigureWidth, kHaruX);
  say(t.haru, t.haruGreeting);
  SlideIn(a, kLayerYuki, "ch_yuki", 800, kYukiX);
  // A small hop as she answers: an eased move up and back down over 12 frames.
  a.Command(kCommandLayerEffect, {kLayerYuki, 61, 12, 2, 1, 0, 12, 0, 0, 0, -60, 0, 0});
  say(t.yuki, t.yukiGreeting);
  sceneEnd(scenes->morning);
  say(t.haru, t.walk);
  // The flow chart opens: the river is the way on.
  a.UserCommand(kCommandChartMap, {});
  node(kRiverNode);
  // The walk starts in the park with the morning music (reaching a node
  // stops the music).
  drawScene("bg001", true);
  a.Command(kCommandLayerEffect, {kLayerSky, 12, 0, 2, 120});
  a.Command(kCommandMusic, {kMusicMorning});
  a.Command(kCommandSoundEffect, {kSoundSteps, 1, 0, 0, 40});  // footsteps, a little to the right
  // A second of walking, framed by bars that close in from the top and bottom.
  a.Command(kCommandLayerEffect, {kLayerScreenFilter, 68, 15, 60, 60});
  a.CountDownWait(30);
  a.Command(kCommandResetLayer, {kLayerScreenFilter});
  // As the sky turns, the evening music cross-fades with the morning's: it
  // comes in over two seconds while the morning dies away under it.
  sceneStart(&scenes->river);
  a.Command(kCommandMusic, {kMusicEvening, 0, -9999, kCrossFadeInTicks, kCrossFadeOutTicks});
  ChangeScene(a, kLayerBackground, kLayerSpare, "bg002", 19);  // doors closing from both sides
  // A drop falls into the river between the two, above the message window:
  // a ring spreads from it over the water and the hills, 6 pixels a frame,
  // and dies down over two seconds (its height of 16 pixels loses 27 every
  // hundred frames); the picture is its own second layer.
  a.Command(kCommandLayerEffect, {kLayerBackground, 69, 60, -1, kRingX, kRingY, 16, 24, 6, 4, 27, 100, 0, 9999});
  cgSeen(kCGEvening);
  // By the river the petals give way to soft lights gliding up the water
  // at the right, clear of ユキ's face and of the ring: the discs (of radii
  // up to 80 pixels) lie a quarter to nearly twice the line's length from
  // its start, so the line is short; no rings.
  a.Command(kCommandLayerEffect, {kLayerSky, 51, 90, 6, 745, 380, 740, 370, 760, 360, 755, 350, 0});
  say("", t.evening);
  // The sunset swims a little: the screen magnified about its centre and
  // blended over itself, kept until the night comes.
  a.Command(kCommandLayerEffect, {kLayerBackground, 74, 60, 400, 300, 108, 100, 30, 0});
  say(t.yuki, t.pretty);
  sceneEnd(scenes->river);
  // The first choice: counting the stars or not. The answer sets the
  // variable that the branch after it reads.
  a.Choice({t.countThem, t.tooEarly}, 1);
  a.BlockStart();
  a.Case(1);
  a.Block([&] {
    a.Expression(Set(Var(kStarsVariable), Num(2)));
    a.Expression(Compound(Var(kStarsVariable), '+', Num(3)));
    say(t.haru, t.counting);
  });
  a.Case(2);
  a.Block([&] { a.Expression(Set(Var(kStarsVariable), Num(0))); });
  a.BlockEnd();
  a.If(Var(kStarsVariable) >= Num(5));
  a.Block([&] { say(t.haru, t.fiveStars); });
  a.Else();
  a.Block([&] { say(t.haru, t.noStars); });
  say(t.yuki, t.tomorrow);
  a.Command(kCommandLayerEffect, {kLayerBackground, 0});
  // The walk on along the river as the sun goes down, as a short movie (a
  // click skips it); a movie stops the music.
  a.UserCommand(kCommandPrintMovie, {Num(1)});
  // The flow chart again: on to the night road, or back to a scene already seen.
  a.UserCommand(kCommandChartMap, {});
  node(kNightNode);
  drawScene("bg002", true);
  // The evening music comes in over a second as the map's fades out.
  a.Command(kCommandMusic, {kMusicEvening, 0, -9999, kMusicFadeInTicks});
  ShatterScene(a, kLayerBackground, kLayerSpare, "bg002", "bg003");
  cgSeen(kCGNight);
  // Stars twinkle over the night road.
  a.Command(kCommandLayerEffect, {kLayerSky, 42, 12, 40, 32, 720, 200});
  // A faint curtain of light wavers over the night sky until the end: a
  // ribbon that comes to a point at the top of the screen and runs down to
  // the right, out over the screen's edge above ユキ's head, so that it ends
  // nowhere in sight.
  a.Command(kCommandLayerEffect,
            {kLayerScreenFilter, 83, 20, 12, 128, 192, 255, 0, 600, 30, 43, 300, 250, 100, 100, 1800, 1});
  // A choice with five seconds to answer: when the time runs out, the first
  // answer is taken.
  a.Choice({t.promise, t.rainMaybe}, 2, {}, 1, kPromiseMilliseconds);
  a.BlockStart();
  a.Case(1);
  a.Block([&] { say(t.haru, t.promise); });
  a.Case(2);
  a.Block([&] {
    say(t.haru, t.umbrella);
    say(t.yuki, t.stillComing);
  });
  a.BlockEnd();
  // A minigame before they part: cards, not now, or the puzzle. The screen
  // of the game writes the result, and the story goes on by it.
  say(t.yuki, t.play);
  a.Expression(Set(Var(kMiniGameWonVariable), Num(0)));
  // The minigame screen plays over two seen CGs that it loads into the
  // pictures of layers 0 and 1, so the night road is loaded again after it.
  auto miniGame = [&](int32_t game) {
    a.UserCommand(kCommandMiniGame, {Num(game)});
    a.CommandText(kCommandLayerPicture, kLayerBackground, "bg003");
  };
  a.Choice({t.cards, t.notNow, t.puzzle}, 3);
  a.BlockStart();
  a.Case(1);
  a.Block([&] { miniGame(1); });  // golf
  a.Case(3);
  a.Block([&] { miniGame(2); });  // the rotating lines
  a.BlockEnd();
  a.If(Var(kMiniGameWonVariable) == Num(1));
  a.Block([&] { say(t.haru, t.cleared); });
  a.Else();
  a.Block([&] { say(t.haru, t.nextTime); });
  // The two fade away from the top down before they leave.
  a.Command(kCommandLayerEffect, {kLayerHaru, 110, kSlideFrames});
  a.Command(kCommandLayerEffect, {kLayerYuki, 110, kSlideFrames});
  a.CountDownWait(kSlideFrames);
  a.Command(kCommandResetLayer, {kLayerHaru});
  a.Command(kCommandResetLayer, {kLayerYuki});
  // The night road fades out to black, which stays for the last lines.
  a.Command(kCommandLayerEffect, {kLayerScreenFilter, 11, 30});
  a.CountDownWait(30);
  say("", t.homeward);
  say("", t.theEnd);
  a.EndGame();
  return a.Build();
}

void WriteTables(FolderWriter& out, const DemoText& text) {
  GalleryScenes scenes;
  out.Write("spt/sys.spt", StoryScript(text, &scenes));
  // The list of scripts: the story is the only one.
  out.Write("spt/project.xtx", "sys\r\n");
  out.Write("spt/function.xtx", XtxFromPairs({{"genzaichi", "0"}, {"mita", "0"}, {"eraberu", "0"}, {"slotcomplete", "0"},
                                               {"slotonoff", "0"}, {"slotevent", "0"}, {"checkallcomp", "0"}}));
  out.Write("spt/command.xtx", XtxFromPairs({{"minigame", "0"}, {"printmovie", "1"}, {"chartmap", "0"}}));
  out.Write("spt/movielist.xtx", XtxFromPairs({{kMovieFile, "walk"}}));
  out.Write(std::string("movie/") + kMovieFile, WalkMovie());
  out.Write("spt/bgmlist.xtx", MusicList());
  out.Write("spt/selist.xtx", SoundEffectList());
  out.Write("kel/systemse.xtx", SystemSoundList());
  out.Write("spt/charaname.xtx", CharacterNames());
  for (const auto& [path, bytes] : MakeSoundFiles()) out.Write(path, bytes);
  for (const auto& [path, bytes] : MusicRoomFiles(text)) out.Write(path, bytes);
  for (const auto& [path, bytes] : ChartMapFiles(text)) out.Write(path, bytes);
  for (const auto& [path, bytes] : GalleryFiles(scenes, text)) out.Write(path, bytes);
  std::string names = testsupport::SpecialVariableTable();
  for (size_t n = testsupport::SpecialVariableNames().size(); n < size_t(kMiniGameWonVariable); ++n)
    names += "spare" + std::to_string(n) + "\r\n";
  out.Write("spt/var.fxf", testsupport::InvertBytes(names + kMiniGameWonName + "\r\n"));
}

}  // namespace

std::vector<StoryLine> StoryLines(Language language) {
  GalleryScenes scenes;
  std::vector<StoryLine> lines;
  StoryScript(TextOf(language), &scenes, &lines);
  return lines;
}

bool WriteDemoGame(const std::string& root, Language language) {
  // The pictures' words need the language's font: without it nothing is written.
  WordFaces faces;
  if (!faces.Open(language)) return false;
  FolderWriter out(root);
  WriteSettings(out, TextOf(language));
  WriteTables(out, TextOf(language));
  WritePictures(out, faces, WordsOf(language));
  for (const auto& [path, bytes] : ConfigFiles(faces, WordsOf(language))) out.Write(path, bytes);
  // The system file a game ships: read when sav\sysfile.sav is missing (the
  // first start), never written; it holds the engine's defaults.
  const CSystemFile defaults;
  const auto image = defaults.GetImage();
  out.Write("sav/sysfile.org", std::string(image.begin(), image.end()));
  return out.Ok();
}

}  // namespace demo

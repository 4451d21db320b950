// Construction and teardown of the game object from its settings sections
// and tables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/cg_list_name.h"
#include "host/game_folder.h"
#include "sound/music_file.h"
#include "product/chart_names.h"
#include "support/chart_file_writer.h"
#include "support/game_harness.h"
#include "support/scene_table_writer.h"
#include "support/table_writer.h"

using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

// The variable-name table's box for each special variable that spt\var.fxf
// lacks.
std::vector<std::string> VarNotFound(std::vector<std::string> names) {
  // The list is taken by value, so the names are rewritten in this copy and the caller's list
  // stays as it was.
  for (std::string& name : names) name = "var not found: " + name;
  return names;
}

// The expected list is put together in the order in which the game builds its parts, and the whole
// list is compared at once. A table, screen or variable that is added, dropped or read at another
// point of the start changes this list, and the new line has to go in at the matching place.
TEST(GameConstruction, EmptyFolderShowsOneBoxPerMissingTableAndRuns) {
  GameHarness h;
  CGame& game = h.Start();
  // These names are gathered here but join the expected list further down, after the script
  // tables, since they are looked up only once those tables have been tried.
  std::vector<std::string> special =
      VarNotFound({"systemyear",   "systemmonth",   "systemday",      "systemhour",
                   "systemminute", "systemsecond",  "systemweek",     "systemmillisecond",
                   "mode",         "direct3d",      "pixelshader",    "vertexshader",
                   "mousex",       "mousey",        "trig1",          "trig2",
                   "trig3",        "click1",        "click2",         "click3",
                   "wheel",        "listenbgmmode", "listenbgmnumber"});
  // The day is the outer loop, so the names alternate: expmode1, expcheck1, expmode2, expcheck2
  // and so on up to 5.
  for (int d = 1; d <= 5; ++d)
    for (const char* kind : {"expmode", "expcheck"})
      special.push_back("var not found: " + std::string(kind) + std::to_string(d));
  // These five are looked up straight after the variable table itself, before the project table,
  // and so are kept apart from the other special names.
  const std::vector<std::string> calendar = VarNotFound({"rnd", "date", "year", "holiday", "week"});
  std::vector<std::string> expected = {"file not found: init\\game.xtx", "file not found: init\\dataFile.xtx",
                                       // "spt\scene.datがみつからにゃいよ"
                                       "ERROR: "
                                       "spt\\scene."
                                       "dat\x82\xAA\x82\xDD\x82\xC2\x82\xA9\x82"
                                       "\xE7\x82\xC9\x82\xE1\x82\xA2\x82\xE6",
                                       "file not found: spt\\var.fxf"};
  expected.insert(expected.end(), calendar.begin(), calendar.end());
  for (const char* line : {"file not found: spt\\project.xtx", "file not found: spt\\bgmlist.xtx",
                           "file not found: kel\\systemse.xtx", "file not found: spt\\selist.xtx",
                           "file not found: spt\\charaname.xtx", "file not found: spt\\function.xtx",
                           "file not found: spt\\command.xtx", "file not found: kel\\sceneVoice.xtx"})
    expected.push_back(line);
  expected.insert(expected.end(), special.begin(), special.end());
  // The product's own variables: the chart functions' answers, the current
  // node and the game mouse's flag.
  const std::vector<std::string> product =
      VarNotFound({kSlotOnOffName, kSlotCompleteName, kSlotEventName, kCurrentPlaceName, kCatFlagName});
  expected.insert(expected.end(), product.begin(), product.end());
  for (const char* line : {// the parts over every screen, then the start screen
                           "file not found: init\\gameMouse.xtx", "file not found: init\\messageCursor.xtx",
                           "file not found: init\\optionButton.xtx",
                           "file not found: init\\messageWindow.xtx", "file not found: init\\nothing.xtx",
                           // the logo, the title and the opening
                           "file not found: init\\logo.xtx", "file not found: init\\title.xtx",
                           "file not found: init\\opening.xtx",
                           // the configuration screen
                           "file not found: init\\Config.xtx",
                           // the message screen: its section and its name colours
                           "file not found: init\\PrintMessage.xtx", "file not found: spt\\namecol.xtx",
                           // the history, the choice screen, the system menu, the codec error
                           // and the movie screens, and the extras menu
                           "file not found: init\\BackLog.xtx", "file not found: init\\SelectMessage.xtx",
                           "file not found: init\\SystemMenu.xtx", "file not found: init\\CodecError.xtx",
                           "file not found: init\\PrintMovie.xtx", "file not found: init\\omake.xtx",
                           // the galleries' character and grid screens
                           "file not found: init\\selectcgchara.xtx", "file not found: init\\SelectCG.xtx",
                           "file not found: init\\SelectSceneChara.xtx", "file not found: init\\SelectScene.xtx",
                           // the music room: its section and its list of pieces
                           "file not found: init\\ListenBGM.xtx", "file not found: kel\\listenbgmlist.xtx",
                           // the CG viewer
                           "file not found: init\\PrintCG.xtx",
                           // the load and the save screen
                           "file not found: init\\load.xtx", "file not found: init\\save.xtx",
                           // the minigame screen
                           "file not found: init\\miniGame.xtx",
                           // the flow-chart map: its section and its nine charts
                           "file not found: init\\chart.xtx"})
    expected.push_back(line);
  // The charts are numbered from 1 and reported in rising order, straight after the map's own
  // section.
  for (int c = 1; c <= 9; ++c) expected.push_back("file not found: chart\\chart" + std::to_string(c) + ".xtx");
  // and the variables of its progress and of its map buttons
  std::vector<std::string> chart = {kCompTotalName};
  chart.insert(chart.end(), std::begin(kCompMapNames), std::end(kCompMapNames));
  // kCurrentPlaceName was already in the product's list above. Each failed lookup shows its own
  // box, so the same line is expected twice.
  chart.insert(chart.end(), {kSeenReserveName, kCurrentPlaceName, kLastChosenName, kSlotNumberName, kShownMapName});
  chart.insert(chart.end(), std::begin(kMapOnNames), std::end(kMapOnNames));
  chart.push_back(kMapOpen9Name);
  for (const std::string& line : VarNotFound(chart)) expected.push_back(line);
  // The vectors are compared element by element, so order and repeats count as well as the text.
  EXPECT_EQ(h.BoxLines(), expected);
  // Defaults of the keys that the rest of the game reads.
  EXPECT_EQ(game.GetFrameTime(), 50);
  EXPECT_EQ(game.GetDefaultFrameTime(), 50);
  EXPECT_STREQ(game.GetSaveHeaderName(), "SAVEDATA");
  EXPECT_EQ(game.GetConfig().maxSkipFrame, 2);
  EXPECT_EQ(game.GetConfig().escKeyExitOffFlag, 1);
  EXPECT_EQ(game.GetConfig().sceneButtonMode, 2);
  EXPECT_EQ(game.GetCurrentMode(), 1);
  EXPECT_EQ(game.GetLastGameMode(), 10);
  EXPECT_STREQ(game.GetErrorLogName(), "_");
  // Missing files are reported but do not stop the game: frames must still run on the defaults,
  // and the teardown must cope with tables that were never loaded.
  h.RunFrames(3);
  h.Stop();
}

TEST(GameConstruction, MinimalFolderStartsWithoutBoxesAndTearsDown) {
  GameHarness h;
  // Two extra save blocks are announced but only the first is given a size. A maxSkipFrame of 0 is
  // below the lowest value the game accepts and is raised to 1.
  WriteMinimalGameFiles(h.Folder(), {{"frameTime", "40"}, {"maxSkipFrame", "0"}, {"extSaveDataNumber", "2"},
                                     {"extSaveDataSize1", "11280"}});
  CGame& game = h.Start();
  // Google Test evaluates the streamed text only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(h.Boxes().boxes.empty()) << h.BoxLines().front();
  EXPECT_EQ(game.GetFrameTime(), 40);
  EXPECT_EQ(game.GetConfig().maxSkipFrame, 1);
  EXPECT_EQ(game.GetExtSaveDataCount(), 2);
  // The setting's keys count from 1 and the getter from 0, so extSaveDataSize1 is block 0. Block 1
  // has no size key and answers 0, as do the indices 2 and -1, which lie outside the announced
  // blocks.
  EXPECT_EQ(game.GetExtSaveDataSize(0), 11280);
  EXPECT_EQ(game.GetExtSaveDataSize(1), 0);
  EXPECT_EQ(game.GetExtSaveDataSize(2), 0);
  EXPECT_EQ(game.GetExtSaveDataSize(-1), 0);
  h.RunFrames(5);
  h.Stop();
  // The reference taken above belongs to the first game, so nothing after Stop may use it.
  h.Start();  // a second game in the same run builds the screen anew
  EXPECT_EQ(h.ScreenWidth(), 800);
}

TEST(GameConstruction, DataFileWinsForSaveIdentityAndGameWinsForVersion) {
  GameHarness h;
  // Both files give the save header name, the high version and the first block's size, with
  // different values, so each check below shows which file was preferred.
  WriteMinimalGameFiles(h.Folder(), {{"saveHeaderName", "GAMEHEAD"}, {"highVersion", "1"},
                                     {"extSaveDataNumber", "1"}, {"extSaveDataSize1", "10"}});
  h.Folder().Write("init/dataFile.xtx",
                   XtxFromPairs({{"saveHeaderName", "FILEHEAD"}, {"highVersion", "7"}, {"middleVersion", "2"},
                                 {"extSaveDataSize1", "20"}}));
  CGame& game = h.Start();
  EXPECT_STREQ(game.GetSaveHeaderName(), "FILEHEAD");
  EXPECT_EQ(game.GetExtSaveDataSize(0), 20);
  // The high version 1 comes from game.xtx although dataFile.xtx says 7. The middle version is
  // only in dataFile.xtx and is taken from there. Together they give 65536 + 512 = 66048, with the
  // lowest byte 0.
  EXPECT_EQ(game.GetVersion(), (1 << 16) | (2 << 8));
}

// The screen size is divided by miniCGReduce in whole numbers, and the width is then cut down to a
// multiple of 4. For 800x600 and 7 that is 114 cut to 112, and 85, which stays as it is. A missing
// key, 0 and a negative value all count as 6: 133 cut to 132, and 100. A huge divisor gives 0 by
// 0.
TEST(GameConstruction, ThumbnailSizeFollowsMiniCGReduceAndTheBufferHoldsWhatTheMakerWrites) {
  struct Case {
    int width, height;
    const char* reduce;
    int32_t w, h;
  } cases[] = {
      {800, 600, nullptr, 132, 100}, {800, 600, "6", 132, 100}, {800, 600, "7", 112, 85},
      {800, 600, "0", 132, 100},     {800, 600, "-4", 132, 100}, {800, 600, "12", 64, 50},
      {1024, 768, "2", 512, 384},    {800, 600, "100000", 0, 0},
  };
  for (const Case& c : cases) {
    // The settings are read when the game starts, so each case needs a harness and a folder of its
    // own.
    GameHarness h;
    std::vector<std::pair<std::string, std::string>> keys;
    if (c.reduce) keys.push_back({"miniCGReduce", c.reduce});
    WriteMinimalGameFiles(h.Folder(), keys);
    CGame& game = h.Start({c.width, c.height, 32});
    // The values start at -1 so that a call which wrote nothing would fail even in the case that
    // expects 0 by 0.
    int32_t w = -1, hgt = -1;
    game.GetMiniCGSize(&w, &hgt);
    EXPECT_EQ(w, c.w) << c.reduce;
    EXPECT_EQ(hgt, c.h) << c.reduce;
    // The buffer has a floor of 132 * 100 = 13200 pixels, which holds even when the thumbnail is 0
    // by 0. The next check covers thumbnails above the floor, such as 512 * 384 = 196608 pixels.
    EXPECT_GE(game.GetMiniCGBufferPixels(), size_t(132 * 100)) << c.reduce;
    EXPECT_GE(game.GetMiniCGBufferPixels(), size_t(w) * size_t(hgt)) << c.reduce;
  }
}

TEST(GameConstruction, NoScriptFlagReadsOnlyTheMusicAndSystemSoundTables) {
  GameHarness h;
  // An empty file counts as present and shows no box. The files written here are those the game
  // still asks for without scripts, less the two sound tables that the test expects to see
  // reported. Script tables such as spt\var.fxf and spt\command.xtx are left out on purpose: a box
  // for one of them would mean that it was read.
  h.Folder().Write("init/game.xtx", XtxFromPairs({{"noScriptFlag", "1"}}));
  h.Folder().Write("init/dataFile.xtx", "");
  for (const char* name : {"init/gameMouse.xtx", "init/messageCursor.xtx", "init/optionButton.xtx",
                           "init/messageWindow.xtx"})
    h.Folder().Write(name, "");
  // The table does name a built-in function, so the -1 for every number below shows that it was
  // not used.
  h.Folder().Write("spt/function.xtx", XtxFromPairs({{"adjustdate", "0"}}));
  // The scene table is still read with scripts off: its two outer entries give the count of 2
  // checked below.
  h.Folder().Write("spt/scene.dat", testsupport::SceneTableBytes({{{2, {1}}}, {{3, {1}}, {4, {1}}}}));
  h.Folder().Write("init/nothing.xtx", "");
  h.Folder().Write("init/PrintMessage.xtx", "");
  h.Folder().Write("init/BackLog.xtx", "");
  h.Folder().Write("init/SelectMessage.xtx", "");
  for (const char* name : {"init/logo.xtx", "init/title.xtx", "init/opening.xtx", "init/Config.xtx", "init/SystemMenu.xtx",
                           "init/omake.xtx", "init/ListenBGM.xtx", "kel/listenbgmlist.xtx", "init/load.xtx",
                           "init/save.xtx", "init/miniGame.xtx", "init/CodecError.xtx", "init/PrintMovie.xtx",
                           "init/selectcgchara.xtx", "init/SelectCG.xtx", "init/PrintCG.xtx",
                           "init/SelectSceneChara.xtx", "init/SelectScene.xtx"})
    h.Folder().Write(name, "");
  h.Folder().Write("spt/namecol.xtx", "");
  h.Folder().Write("init/chart.xtx", "");
  testsupport::WriteCharts(h.Folder(), {});
  CGame& game = h.Start();
  EXPECT_EQ(h.BoxLines(), (std::vector<std::string>{"file not found: spt\\bgmlist.xtx",
                                                    "file not found: kel\\systemse.xtx"}));
  for (int32_t n : game.GetBuiltinFunctionNumbers()) EXPECT_EQ(n, -1);
  EXPECT_EQ(game.GetSceneCharaCount(), 2);
  EXPECT_EQ(game.GetProjectTable(), nullptr);
}

TEST(GameConstruction, BuiltinFunctionsAreNumberedByTheirPairInTheFunctionTable) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  // The number is the pair's position in the table, counted from 0, and not the value beside the
  // name: stopf5 has the value 0 but stands second, so its number is 1. A function that is not in
  // the table gets -1.
  h.Folder().Write("spt/function.xtx",
                   XtxFromPairs({{"mita", "1"}, {"stopf5", "0"}, {"layer", "2"}, {"adjustdate", "3"}}));
  h.Folder().Write("spt/bgmlist.xtx", XtxFromPairs({{"bgm01", "a"}, {"bgm02", "b"}, {"bgm03", "c"}}));
  CGame& game = h.Start();
  // adjustdate, setscene, savesystemfile, layer, stopf5
  EXPECT_EQ(game.GetBuiltinFunctionNumbers(), (std::array<int32_t, 5>{3, -1, -1, 2, 1}));
  // The music count is the number of pairs in the list, here three.
  EXPECT_EQ(game.GetMusicCount(), 3);
}

TEST(GameConstruction, MovieListIsOptionalAndSilent) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  // Nothing is added to the minimal folder, and the empty folder's list of boxes above has no line
  // for a movie list either.
  h.Start();
  EXPECT_TRUE(h.Boxes().boxes.empty());
}

TEST(GameConstruction, CGListNamesAreLetteredFromOneHundred) {
  // The number in the name is always two characters long. Up to 99 it is written as digits. From
  // 100 the tens become a letter, with A for 10: 123 is 12 tens and 3, so C3, and 256 is 25 tens
  // and 6, so P6.
  struct Case {
    int n;
    const char* name;
  } cases[] = {{1, "spt\\cglist01.xtx"},   {9, "spt\\cglist09.xtx"},   {10, "spt\\cglist10.xtx"},
               {99, "spt\\cglist99.xtx"},  {100, "spt\\cglistA0.xtx"}, {123, "spt\\cglistC3.xtx"},
               {256, "spt\\cglistP6.xtx"}};
  for (const Case& c : cases) {
    char name[64];
    MakeCGListFileName(c.n, name, sizeof name);
    EXPECT_STREQ(name, c.name);
  }
}

TEST(GameConstruction, CGListsLoadOnceWithTheirTokenCounts) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  // Names are separated by spaces and each counts as one picture, the one with the @ in front
  // included, so this list holds 3.
  h.Folder().Write("spt/cglist01.xtx", "ev01 ev02 @ev02b");
  h.Folder().Write("spt/cglist02.xtx", "ev10");
  CGame& game = h.Start();
  game.LoadCGLists(2);
  // The larger number has no effect after the first load, so the lists 3 to 5, which have no files
  // here, are not asked for and show no box.
  game.LoadCGLists(5);  // already loaded: nothing changes
  EXPECT_EQ(game.GetCGListCount(), 2);
  EXPECT_EQ(game.GetCGCount(0), 3);
  EXPECT_EQ(game.GetCGCount(1), 1);
  EXPECT_EQ(game.GetCGCount(2), 0);
  // The arguments are the list, the picture within it and a flag. With the flag at 0 the name
  // comes as it stands in the file, with 1 the leading @ is left off.
  EXPECT_STREQ(game.GetCGFileName(0, 2, 0), "@ev02b");
  EXPECT_STREQ(game.GetCGFileName(0, 2, 1), "ev02b");
  // A list index past the loaded ones answers null here and a count of 0 above.
  EXPECT_EQ(game.GetCGFileName(2, 0, 0), nullptr);
  EXPECT_TRUE(h.Boxes().boxes.empty());
}

TEST(GameConstruction, DefaultCommandsNeedTheirKeyAnEnabledModeAndTheCommandName) {
  GameHarness h;
  // Three commands are asked for as defaults, and only selectplace gets through: selectheroin has
  // its mode disabled, and printcalendar has no entry in the command table below.
  WriteMinimalGameFiles(h.Folder(), {{"selectplaceIsDefault", "1"},
                                     {"selectheroinIsDefault", "1"},
                                     {"selectheroinClassDisable", "1"},
                                     {"printcalendarIsDefault", "1"}});
  h.Folder().Write("spt/command.xtx",
                   XtxFromPairs({{"chartmap", "0"}, {"selectplace", "1"}, {"selectheroin", "2"}}));
  CGame& game = h.Start();
  // The pairs are stored, but a command opens its mode only when the mode has a screen.
  EXPECT_EQ(game.FindDefaultCommandMode(1), -1);
  EXPECT_TRUE(game.IsModeDisabled(31));
  EXPECT_FALSE(game.IsModeDisabled(22));
  // A refused command answers 0 and takes up no place, which is why 49 more still fit after these
  // two refusals.
  EXPECT_EQ(game.RegisterDefaultCommand(31, "selectheroin"), 0);  // disabled
  EXPECT_EQ(game.RegisterDefaultCommand(22, "nosuch"), 0);
  // 1 registered at start (selectplace; printcalendar is not in the table): 49 more fit.
  for (int i = 0; i < 49; ++i) EXPECT_EQ(game.RegisterDefaultCommand(22, "chartmap"), 1) << i;
  // The table holds 50 entries: 1 from the start and 49 from the loop. The loop registers the same
  // pair each time, and repeats are not merged but take a place each.
  EXPECT_EQ(game.RegisterDefaultCommand(22, "chartmap"), 0);
}

// A named pipe in place of a settings file, a table, a music file or the save
// folder's files never blocks the game: it is a file that is not there.
TEST(GameConstruction, NamedPipesInPlaceOfGameFilesAreFilesNotFound) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  // mkfifo does not create missing parent folders, so the two folders are made first.
  h.Folder().MakeFolder("sav");
  h.Folder().MakeFolder("wgq");
  for (const char* path : {"init/PrintMessage.xtx", "spt/bgmlist.xtx", "wgq/bgm01.wgq", "sav/data0.sav"}) {
    // mkfifo fails on a path that already exists, so a file from the minimal set has to go first.
    // Where there is none, remove just answers false.
    std::filesystem::remove(h.Folder().Root() + "/" + path);
    ASSERT_EQ(::mkfifo((h.Folder().Root() + "/" + path).c_str(), 0644), 0) << path;
  }
  h.Start();
  // Opening a pipe to read normally waits until someone opens it to write, and nobody does here. A
  // plain open of one of these paths would hang the test instead of failing it.
  h.RunFrames(3);
  const std::vector<std::string> lines = h.BoxLines();
  // Only the presence of these two lines is checked, not their place or what else was shown.
  for (const char* line : {"file not found: init\\PrintMessage.xtx", "file not found: spt\\bgmlist.xtx"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  EXPECT_EQ(CGameMusicFiles().Open("bgm01"), nullptr) << "the music channels find no file";
  // The paths are given the way the game writes them, with backslashes, and must lead to the pipes
  // made above with forward slashes.
  EXPECT_FALSE(host::GameFileExists("wgq\\bgm01.wgq"));
  EXPECT_FALSE(host::GameFileExists("sav\\data0.sav"));
}

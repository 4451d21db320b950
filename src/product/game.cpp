/*
 * Assembles the product's game object on top of the engine's game. The constructor looks up the
 * script numbers, makes the parts drawn over every screen, asks for each engine screen in the list
 * and then puts the chart map into its mode slot itself. The start message comes last.
 */
#include "product/game.h"

#include <array>
#include <new>

#include "core/mode_table.h"
#include "product/chart_map.h"
#include "host/game_folder.h"
#include "parts/decorated_button.h"
#include "parts/game_mouse.h"
#include "parts/message_cursor.h"
#include "parts/message_window.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"

namespace {

// The engine screens this game uses, in the order they are made. The factory
// makes those whose class exists and is not disabled; the others stay empty.
constexpr std::array<int32_t, 21> kGameScreens = {
    mode::kNothing,       mode::kLogo,        mode::kTitle,      mode::kOpening,       mode::kConfig,
    mode::kPrintMessage,  mode::kBackLog,     mode::kSelectMessage, mode::kSystemMenu, mode::kCodecError,
    mode::kPrintMovie,    mode::kOmake,       mode::kSelectCGChara, mode::kSelectCG,   mode::kSelectSceneChara,
    mode::kSelectScene,   mode::kListenBgm,   mode::kPrintCG,    mode::kLoad,          mode::kSave,
    mode::kMiniGame};

}  // namespace

CGame::CGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth, int32_t screenHeight,
             int32_t colorDepth)
    : CCommonGame(window, systemFile, screenWidth, screenHeight, colorDepth) {
  if (IsDebugMode()) SetDebugMode(1);
  FindProductNumbers();
  CreateScreenParts();
  for (int32_t m : kGameScreens) CreateModeClass(m);
  SetModeClass(mode::kChartMap, new (std::nothrow) CChartMap(this));
  RegisterDefaultCommand(mode::kPrintMovie, "printmovie");
  // Has to follow SetModeClass: the check reaches the progress through the map and returns at once
  // while there is none.
  CheckExtensionBlock();
  PrintStartMessage();
}

// Defined here because game.h only forward-declares the parts, and their unique_ptr members need
// the complete types to delete them.
CGame::~CGame() = default;

int CGame::IsDebugMode() { return host::CanReadGameFile("debug528.txt") ? 1 : 0; }

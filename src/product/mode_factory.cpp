/*
 * Turns a mode number into a newly made engine screen for the given game. It keeps no state, so
 * two calls with the same mode make two separate screens.
 */
#include "core/mode_factory.h"

#include <new>

#include "core/common_general.h"
#include "core/mode_table.h"
#include "minigames/mini_game.h"
#include "screens/back_log.h"
#include "screens/codec_error.h"
#include "screens/config.h"
#include "screens/listen_bgm.h"
#include "screens/load.h"
#include "screens/logo.h"
#include "screens/nothing.h"
#include "screens/omake.h"
#include "screens/opening.h"
#include "screens/print_cg.h"
#include "screens/print_message.h"
#include "screens/print_movie.h"
#include "screens/save.h"
#include "screens/select_cg.h"
#include "screens/select_cg_chara.h"
#include "screens/select_heroin.h"
#include "screens/select_message.h"
#include "screens/select_movie.h"
#include "screens/select_place.h"
#include "screens/select_scene.h"
#include "screens/select_scene_chara.h"
#include "screens/system_menu.h"
#include "screens/title.h"

// The caller owns the screen returned. A failed allocation gives null just as an unknown mode
// does, so the caller cannot tell the two apart; an exception thrown by a screen's constructor
// would still pass through, since nothrow covers only the allocation.
CCommonGeneral* CreateEngineScreen(CCommonGame* game, int32_t mode) {
  // A mode missing here has no screen: the game runs it without calc or print.
  switch (mode) {
    case mode::kNothing:
      return new (std::nothrow) CNothing(game);
    case mode::kPrintMessage:
      return new (std::nothrow) CPrintMessage(game);
    case mode::kLogo:
      return new (std::nothrow) CLogo(game);
    case mode::kOpening:
      return new (std::nothrow) COpening(game);
    case mode::kTitle:
      return new (std::nothrow) CTitle(game);
    case mode::kLoad:
      return new (std::nothrow) CLoad(game);
    case mode::kSave:
      return new (std::nothrow) CSave(game);
    case mode::kBackLog:
      return new (std::nothrow) CBackLog(game);
    case mode::kSelectMessage:
      return new (std::nothrow) CSelectMessage(game);
    case mode::kConfig:
      return new (std::nothrow) CConfig(game);
    case mode::kSystemMenu:
      return new (std::nothrow) CSystemMenu(game);
    case mode::kOmake:
      return new (std::nothrow) COmake(game);
    case mode::kSelectCGChara:
      return new (std::nothrow) CSelectCGChara(game);
    case mode::kSelectCG:
      return new (std::nothrow) CSelectCG(game);
    case mode::kSelectSceneChara:
      return new (std::nothrow) CSelectSceneChara(game);
    case mode::kSelectScene:
      return new (std::nothrow) CSelectScene(game);
    case mode::kPrintCG:
      return new (std::nothrow) CPrintCG(game);
    case mode::kMiniGame:
      return new (std::nothrow) CMiniGame(game);
    case mode::kListenBgm:
      return new (std::nothrow) CListenBGM(game);
    case mode::kPrintMovie:
      return new (std::nothrow) CPrintMovie(game);
    case mode::kCodecError:
      return new (std::nothrow) CCodecError(game);
    // This mode and the three after it are not in the list of screens that CGame's constructor
    // asks for.
    case mode::kSelectMovie:
      return new (std::nothrow) CSelectMovie(game);
    // No header included above is named after this class, so its declaration has to come in
    // through one of the others; keep that in mind when trimming the includes.
    case mode::kSelectMovieChara:
      return new (std::nothrow) CSelectMovieChara(game);
    case mode::kSelectHeroin:
      return new (std::nothrow) CSelectHeroin(game);
    case mode::kSelectPlace:
      return new (std::nothrow) CSelectPlace(game);
    default:
      // The chart map's mode ends here too: CGame's constructor makes that screen itself and hands
      // it over with SetModeClass.
      return nullptr;
  }
}

/*
 * Supplies a gallery character screen with the percentages of the CG lists and makes the clicked
 * list current, leaving layout and input to the base class set up through kTraits.
 */
#include "screens/select_cg_chara.h"

#include "core/common_game.h"
#include "core/mode_table.h"

namespace {

const CGalleryCharaBase::Traits kTraits = {.section = "selectcgchara",
                                           .mode = mode::kSelectCGChara,
                                           .gridMode = mode::kSelectCG,
                                           .backgroundName = "cgm_bg",
                                           .buttonKey = "filenameChara",
                                           .buttonName = "ta_cgm_bt",
                                           .cursorName = "",
                                           .sizeX = 32,
                                           .sizeY = 32,
                                           .sceneStyle = false};

}  // namespace

CSelectCGChara::CSelectCGChara(CCommonGame* game) : CGalleryCharaBase(game, kTraits, game->GetCGListCount()) {}

int32_t CSelectCGChara::CharaPercent(int32_t n) { return game_->GetCGListPercent(n); }
int32_t CSelectCGChara::TotalPercent() { return game_->GetCGPercent(); }

void CSelectCGChara::MakeCurrent(int32_t n) {
  // The CG index counts within its list, so it restarts at 0 with the new one. The grid's Init
  // derives its page from this index and thus opens on the first page.
  game_->SetCurrentCGList(n);
  game_->SetCurrentCG(0);
}

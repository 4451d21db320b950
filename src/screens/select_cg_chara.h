// The CG gallery's character screen (mode 16, section "selectcgchara"): one
// button per CG list with the list's seen percentage, the percentage of all
// CGs, and a click that opens the list's grid (mode 17).
#pragma once

#include "screens/gallery_chara_base.h"

class CSelectCGChara : public CGalleryCharaBase {
 public:
  explicit CSelectCGChara(CCommonGame* game);

 protected:
  int32_t CharaPercent(int32_t n) override;
  int32_t TotalPercent() override;
  void MakeCurrent(int32_t n) override;
};

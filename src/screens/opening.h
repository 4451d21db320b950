// The opening (mode 3, section "opening"): a screen drawn by its back script
// that gives way to its next mode (the title) when the script ends or the
// player clicks.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class COpening : public CCommonGeneral {
 public:
  explicit COpening(CCommonGame* game);

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;

 private:
  int32_t nextMode_ = 4;
};

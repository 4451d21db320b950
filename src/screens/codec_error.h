// The codec error screen (mode 32, section "CodecError"): shown at start
// when the codec check says the game's movie cannot be played. Its three
// buttons skip movies for the rest of the run ("notButton"), play them
// anyway ("canButton", disabled when the check found nothing playable) or
// quit the game ("exitButton").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/common_general.h"

class CButtonGroup;

class CCodecError : public CCommonGeneral {
 public:
  static constexpr int32_t kSkipMovies = 0, kPlayMovies = 1, kQuit = 2;
  // dialogPrintX of this value centres the dialog.
  static constexpr int32_t kCentred = -999;

  explicit CCodecError(CCommonGame* game);
  ~CCodecError() override;

  int32_t Calc() override;
  int32_t Print() override;
  void Init() override;
  void Release();

  int32_t GetDialogX() const { return dialogX_; }
  int32_t GetDialogY() const { return dialogY_; }
  int32_t GetProbeResult() const { return probe_; }
  CButtonGroup* GetButtons() const { return buttons_.get(); }

 private:
  int32_t nextMode_ = 2;
  std::string dialogFileName_ = "ta_dialog5";
  int32_t dialogFlag_ = 1;
  int32_t dialogX_ = kCentred, dialogY_ = kCentred;
  std::unique_ptr<CButtonGroup> buttons_;
  int32_t probe_ = 0;
};

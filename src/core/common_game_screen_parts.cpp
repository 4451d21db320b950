// The game's services around the message window, which the product makes:
// drawing it as the message screen asks, its hit test and its two looks.
#include "core/common_game.h"
#include "sysdata/system_file.h"

// Puts the script state, the configuration and the saved look in front of the message window
// parts. The drawing calls differ only in which checks come before the same part call. The look
// lives in the system file and the window number in the script state, and a change of either hands
// both to the parts.
int CCommonGame::DrawMessageWindow(int32_t show, int32_t withName, const Point* offset) {
  // A set flag is itself the answer, and it wins over the 0 of a hidden window.
  if (config_.noMessageWindowFlag) return config_.noMessageWindowFlag;
  if (!script_.messageWindowShown) return 0;
  PrintMessageWindowPart(show, withName, offset);
  return 1;
}

void CCommonGame::DrawMessageWindowAlways(int32_t show, int32_t withName, const Point* offset) {
  PrintMessageWindowPart(show, withName, offset);
}

void CCommonGame::DrawWaitWindow(int32_t show, int32_t withName, const Point* offset) {
  if (script_.messageWindowShown) PrintMessageWindowPart(show, withName, offset);
}

int CCommonGame::HitTestMessageWindow(int32_t x, int32_t y) { return HitTestMessageWindowPart(x, y, 1); }

// Without a system file the look reaches the parts but is not kept, so a later window number
// change goes back to look 0.
void CCommonGame::SetMessageWindowConfigNumber(int32_t look) {
  if (systemFile_) systemFile_->SetSystemInt(sysfile::SystemField::kMessageWindowLook, look);
  SetMessageWindowPartLooks(look, script_.windowNumber);
}

int32_t CCommonGame::GetMessageWindowConfigNumber() const {
  return systemFile_ ? systemFile_->GetSystemInt(sysfile::SystemField::kMessageWindowLook) : 0;
}

int32_t CCommonGame::GetMessageWindowConfigCount() { return GetMessageWindowPartConfigCount(); }

void CCommonGame::SetScriptWindowNumber(int32_t n) {
  script_.windowNumber = n;
  SetMessageWindowPartLooks(GetMessageWindowConfigNumber(), n);
}

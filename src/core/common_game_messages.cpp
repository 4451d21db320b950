// The game's side of the message screen: finding mode 10's screen, the
// count-up wait that starts from the screen as it stands (for the message
// screen or a running back script), and the relays
// that show or hide its window.
#include "core/common_game.h"
#include "core/message_screen.h"
#include "core/mode_table.h"

CMessageScreen* CCommonGame::GetMessageScreen() const {
  return dynamic_cast<CMessageScreen*>(GetModeClass(mode::kPrintMessage));
}

void CCommonGame::SetMessageKind(int32_t flag) {
  if (CMessageScreen* screen = GetMessageScreen()) screen->SetWindowShown(flag);
}

void CCommonGame::StartCountUpWait(int32_t first, int32_t target) {
  DrawLayers(0);
  if (script_.messageWindowShown) DrawMessageWindow(1, 0, 0);
  DrawLayers(1);
  storedTransitionPattern_ = first;
  storedTransitionLength_ = target;
  if (CPicture* enter = GetFadePicture(1)) CaptureScreenInto(enter);
  // A running back script counts up itself, to the stored target.
  if (backScriptFlag_)
    StartBackScriptCountUp();
  else if (CMessageScreen* screen = GetMessageScreen())
    screen->StartCountUpWait(first, target);
}

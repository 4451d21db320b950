// The game's side of the message screen: finding mode 10's screen, the
// count-up wait that starts from the screen as it stands (for the message
// screen or a running back script), and the relays
// that show or hide its window.
#include "core/common_game.h"
#include "core/choice_screen.h"
#include "core/history_screen.h"
#include "core/message_screen.h"
#include "core/mode_table.h"

CHistoryScreen* CCommonGame::GetHistoryScreen() const {
  return dynamic_cast<CHistoryScreen*>(GetModeClass(mode::kBackLog));
}

CChoiceScreen* CCommonGame::GetChoiceScreen() const {
  return dynamic_cast<CChoiceScreen*>(GetModeClass(mode::kSelectMessage));
}

void CCommonGame::AddBacklogLine(const char* text, int32_t r, int32_t g, int32_t b) {
  if (CHistoryScreen* history = GetHistoryScreen()) history->AddLine(text, r, g, b);
}

void CCommonGame::SetBacklogLineColor(int32_t n, int32_t r, int32_t g, int32_t b) {
  if (CHistoryScreen* history = GetHistoryScreen()) history->SetLineColor(n, r, g, b);
}

void CCommonGame::SetBacklogLineVoice(const char* name) {
  if (CHistoryScreen* history = GetHistoryScreen()) history->SetLineVoice(name);
}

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

// Small services of the game for the screens: desktop size, CG lists, the
// movie list, the variables that mirror the option button and a save's
// special number, and the debug switch.
#include <algorithm>
#include <cstring>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "core/movie_screen.h"
#include "core/common_general.h"
#include "core/script_machine.h"
#include "graphics/picture_system.h"
#include "host/game_folder.h"

int32_t CCommonGame::GetCGCount(int32_t list) {
  if (list < 0 || list >= int32_t(cgCounts_.size())) return 0;
  return cgCounts_[size_t(list)];
}

const char* CCommonGame::GetCGFileName(int32_t list, int32_t index, int32_t strip) {
  if (list < 0 || list >= int32_t(tables_.cgLists.size())) return nullptr;
  const char* name = tables_.cgLists[size_t(list)]->GetToken(index);
  if (!name || !strip) return name;
  if (*name == '@') ++name;
  if (*name != '[') return name;
  // Step over the bracket: a digit is one byte, anything else but ']' two.
  const char* p = name + 1;
  while (*p && *p != ']') p += (*p >= '0' && *p <= '9') || !p[1] ? 1 : 2;
  return *p == ']' ? p + 1 : p;
}

const char* CCommonGame::GetMovieName(int32_t n) const {
  const CTextTable* movies = tables_.movieList.get();
  if (!movies || n < 1 || n > movies->GetCount()) return nullptr;
  return movies->GetToken(2 * n - 2);
}

void CCommonGame::SetOptionOffVariable(int32_t flag) {
  if (optionOffVariable_ >= 0) SetVariable(optionOffVariable_, !flag);
}

int32_t CCommonGame::RefreshSpecialNumber() {
  if (config_.specialNumberForSaveSetFlag && specialNumberVariable_ >= 0)
    specialNumber_ = GetVariable(specialNumberVariable_);
  return specialNumber_;
}

int CCommonGame::CheckCodec() {
  // The movie screen probes its movie once; without it or a movie player
  // nothing could play a movie, and the answer is 0, kept like any other.
  if (codecResult_ != -1) return codecResult_;
  auto* screen = dynamic_cast<CMovieScreen*>(GetModeClass(mode::kPrintMovie));
  codecResult_ = screen && moviePlayer_ ? screen->CheckCodec() : 0;
  return codecResult_;
}

void CCommonGame::SetDebugMode(int32_t flag) {
  debugMode_ = monitorOn_ = flag;
  SetMissingPictureMessage(flag);
}

int CCommonGame::IsDebugMode() { return host::CanReadGameFile("debug.txt") ? 1 : 0; }

CScriptMachine* CCommonGame::GetScriptMachine(int32_t level) const {
  if (level < 0 || level >= int32_t(machines_.size())) return nullptr;
  return machines_[size_t(level)].get();
}

int32_t CCommonGame::RunScript(int32_t start) {
  CScriptMachine* machine = GetScriptMachine(scriptLevel_);
  return machine ? machine->Run(start) : kRunError;
}

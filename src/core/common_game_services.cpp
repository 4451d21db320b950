// The game's script callbacks, variables and small services for the screens.
// The callbacks here keep the variables; the system commands and user
// functions are the script-driven game's and do nothing yet.
#include <algorithm>
#include <cstring>

#include "core/common_game.h"
#include "core/common_general.h"
#include "core/script_machine.h"
#include "host/event_pump.h"
#include "host/game_folder.h"

void CCommonGame::SystemCommand(int32_t, int32_t, const void*) {}

void CCommonGame::SetCommandText(int32_t, int32_t, const char*) {}

void CCommonGame::UserCommand(int32_t id, int32_t count, const int32_t* values) {
  skipFlag_ = 0;
  const int32_t m = FindDefaultCommandMode(id);
  if (m < 0) {
    OnUserCommand(id, count, values);
    return;
  }
  CaptureExitPicture();
  GetModeClass(m)->SetCallParameters(count, values);
  SetNextMode(m);
}

void CCommonGame::UserFunction(int32_t id, int32_t count, const int32_t* values) { OnUserFunction(id, count, values); }

int32_t CCommonGame::GetVariable(int32_t n) {
  if (n >= 0 && n < int32_t(variables_.size())) return variables_[size_t(n)];
  if (n & 0x8000) return n & 0x7FFF;
  return 0;
}

int32_t CCommonGame::GetSpecialVariable(int32_t n) { return GetVariable(n); }

void CCommonGame::SetVariable(int32_t n, int32_t value) {
  if (n >= 0 && n < int32_t(variables_.size())) variables_[size_t(n)] = value;
}

void CCommonGame::StoreFunctionArguments(int32_t count, const int32_t* values) {
  const int32_t n = values ? std::clamp(count, 0, 256) : 0;
  functionArguments_.assign(values, values + n);
}

int CCommonGame::CheckKey(int32_t) { return 0; }

// The game's own handling of the window's messages (input, closing, screen
// mode) belongs to the window and input services; until they are built every
// message takes the default handling, so closing the window ends the program.
host::LRESULT CCommonGame::WindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                                      host::LPARAM lParam) {
  return host::DefWindowProc(window, message, wParam, lParam);
}

void CCommonGame::SetDesktopSize(int32_t width, int32_t height) {
  desktopWidth_ = width;
  desktopHeight_ = height;
}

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

int CCommonGame::IsDebugMode() { return host::GameFileExists("debug.txt") ? 1 : 0; }

CScriptMachine* CCommonGame::GetScriptMachine(int32_t level) const {
  if (level < 0 || level >= int32_t(machines_.size())) return nullptr;
  return machines_[size_t(level)].get();
}

int32_t CCommonGame::RunScript(int32_t start) {
  CScriptMachine* machine = GetScriptMachine(scriptLevel_);
  return machine ? machine->Run(start) : kRunError;
}

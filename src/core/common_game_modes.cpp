// The mode machine: the screen objects by mode number, the pending change
// performed once a frame (exit, enter, overlay init), the overlay calc and
// print, return modes, the default commands and the factory of the engine's
// screens. A number outside 1..99 names no screen and never indexes a table.
#include <cstring>

#include "core/common_game.h"
#include "core/common_general.h"
#include "core/mode_factory.h"
#include "core/system_menu_screen.h"
#include "graphics/screen_buffer.h"

// Gives null both for a number outside the range and for a mode whose screen was not created, so
// callers test the result before use. The object stays owned by modes_.classes and must not be
// deleted through this pointer.
CCommonGeneral* CCommonGame::GetModeClass(int32_t mode) const {
  if (!IsModeNumber(mode)) return nullptr;
  return modes_.classes[size_t(mode)].get();
}

int CCommonGame::IsModeDisabled(int32_t mode) const {
  return IsModeNumber(mode) && modes_.disabled[size_t(mode)] != 0;
}

// Returns 1 only when a new screen was stored. A slot that is already filled keeps its object,
// since other code may hold pointers to it, and a number unknown to the factory leaves the slot
// empty.
int CCommonGame::CreateModeClass(int32_t mode) {
  if (!IsModeNumber(mode) || modes_.classes[size_t(mode)] || IsModeDisabled(mode)) return 0;
  CCommonGeneral* screen = CreateEngineScreen(this, mode);
  if (!screen) return 0;
  modes_.classes[size_t(mode)].reset(screen);
  return 1;
}

// Takes ownership of the screen even when it refuses it: on a bad number or a filled slot the
// object is deleted here, so the caller must not use or delete it after a return of 0. Unlike
// CreateModeClass, this does not look at the disabled flag.
int CCommonGame::SetModeClass(int32_t mode, CCommonGeneral* screen) {
  if (!screen) return 0;
  if (!IsModeNumber(mode) || modes_.classes[size_t(mode)]) {
    delete screen;
    return 0;
  }
  modes_.classes[size_t(mode)].reset(screen);
  return 1;
}

int32_t CCommonGame::GetModeAtLevel(int32_t level) const {
  if (level < 0 || level >= kModeLevels) return 0;
  return modes_.currentMode[size_t(level)];
}

void CCommonGame::SetCurrentMode(int32_t mode) {
  modes_.currentMode[size_t(modes_.level)] = mode;
  // Modes on stacked levels never count as the last game mode. PrepareSystemScreens falls back on
  // that value when it is called with mode 0.
  if (modes_.level != 0) return;
  if (mode == mode::kSelectMessage || mode == mode::kPrintMessage || mode == mode::kSelectPlace ||
      mode == mode::kSelectHeroin || (mode >= 50 && mode <= 99))
    modes_.lastGameMode = mode;
}

int32_t CCommonGame::GetOverlayEntry(int32_t mode, int32_t n) const {
  if (!IsModeNumber(mode) || n < 0 || n >= kOverlayCount) return 0;
  return modes_.overlays[size_t(mode)][size_t(n)];
}

void CCommonGame::SetOverlayEntry(int32_t mode, int32_t n, int32_t entry) {
  if (!IsModeNumber(mode) || n < 0 || n >= kOverlayCount) return;
  modes_.overlays[size_t(mode)][size_t(n)] = entry;
}

namespace {

// The overlay modes of a mode's entries (0 for an empty entry).
int32_t OverlayMode(int32_t entry) { return (entry >> 8) & 0xFF; }

// Compares mode numbers and ignores the flag bits: entries 0x0A01 and 0x0A02 both name mode 10. A
// null table counts as one without overlays.
bool HasOverlay(const std::array<int32_t, kOverlayCount>* entries, int32_t overlayMode) {
  if (!entries) return false;
  for (int32_t e : *entries)
    if (e != 0 && OverlayMode(e) == overlayMode) return true;
  return false;
}

}  // namespace

// The old screen exits before the mode number changes, then the overlays that only the old mode
// had exit, the new screen enters, and the overlays that only the new mode has are initialised. An
// overlay named by both modes runs on untouched: going from overlays 20 and 21 to 21 and 22 exits
// 20 and initialises 22.
void CCommonGame::ChangeMode() {
  const int32_t oldMode = GetCurrentMode();
  // The movie mode shows movie pictures and no frames of the game: the
  // texture keeps the last frame shown while the screen is drawn on.
  if ((GetNextMode() & 0xFF) == mode::kPrintMovie) MoveScreenHome();
  if (oldMode == mode::kLogo) ResetFrameCounters();
  if (CCommonGeneral* screen = GetModeClass(oldMode)) screen->Exit();

  // The low byte alone is the mode: 0x10A gives 10. The result can still be 0 or above 99, hence
  // the range tests before the overlay tables are indexed.
  const int32_t newMode = GetNextMode() & 0xFF;
  SetCurrentMode(newMode);

  const auto* oldOverlays = IsModeNumber(oldMode) ? &modes_.overlays[size_t(oldMode)] : nullptr;
  const auto* newOverlays = IsModeNumber(newMode) ? &modes_.overlays[size_t(newMode)] : nullptr;

  // Each overlay screen is exited or initialised once, however many entries name it.
  std::array<bool, 256> done{};
  if (oldOverlays) {
    for (int32_t e : *oldOverlays) {
      const int32_t m = OverlayMode(e);
      if (e == 0 || done[size_t(m)] || HasOverlay(newOverlays, m)) continue;
      done[size_t(m)] = true;
      if (CCommonGeneral* overlay = GetModeClass(m)) overlay->Exit();
    }
  }
  // The new screen enters before its overlays are initialised, so their Init can rely on a screen
  // that is already set up.
  if (CCommonGeneral* screen = GetModeClass(newMode)) screen->Enter();
  done.fill(false);
  if (newOverlays) {
    for (int32_t e : *newOverlays) {
      const int32_t m = OverlayMode(e);
      if (e == 0 || done[size_t(m)] || HasOverlay(oldOverlays, m)) continue;
      done[size_t(m)] = true;
      if (CCommonGeneral* overlay = GetModeClass(m)) overlay->Init();
    }
  }
  RequestFullScreenUpdate();
}

void CCommonGame::ExitModeClass(int32_t mode) {
  if (CCommonGeneral* screen = GetModeClass(mode)) screen->Exit();
}

void CCommonGame::SetReturnModeOf(int32_t mode, int32_t returnMode) {
  if (CCommonGeneral* screen = GetModeClass(mode)) screen->SetReturnMode(returnMode);
}

// Works on the current mode alone, without the comparison against a previous mode that ChangeMode
// makes, so overlays that are already running are initialised again.
void CCommonGame::InitOverlays() {
  const int32_t current = GetCurrentMode();
  if (!IsModeNumber(current)) return;
  for (int32_t e : modes_.overlays[size_t(current)]) {
    if (e == 0) continue;
    if (CCommonGeneral* overlay = GetModeClass(OverlayMode(e))) overlay->Init();
  }
}

// Overlays are called in table order. The fading flag does not skip the call here; it is handed on
// for the overlay to act on.
void CCommonGame::RunOverlayCalc() {
  const int32_t current = GetCurrentMode();
  if (!IsModeNumber(current)) return;
  for (int32_t e : modes_.overlays[size_t(current)]) {
    if (e == 0 || !(e & kOverlayCalc)) continue;
    if (CCommonGeneral* overlay = GetModeClass(OverlayMode(e)))
      overlay->OverlayCalc((e & kOverlayCalcWhileFading) != 0);
  }
}

void CCommonGame::RunOverlayPrint() {
  const int32_t current = GetCurrentMode();
  if (!IsModeNumber(current)) return;
  for (int32_t e : modes_.overlays[size_t(current)]) {
    if (e == 0 || !(e & kOverlayPrint)) continue;
    if (CCommonGeneral* overlay = GetModeClass(OverlayMode(e)))
      overlay->OverlayPrint((e & kOverlayPrintWhileFading) != 0);
  }
}

// Goes from level 0 upwards, so a higher screen draws over a lower one. The current level itself
// is left out.
void CCommonGame::PrintStackedScreens() {
  for (int32_t level = 0; level < modes_.level; ++level) {
    if (!modes_.stacked[size_t(level)]) continue;
    if (CCommonGeneral* screen = GetModeClass(modes_.currentMode[size_t(level)])) screen->Print();
  }
}

// Find gives a position in the command table, where two tokens belong to one command: positions 14
// and 15 both become command 7.
int CCommonGame::RegisterDefaultCommand(int32_t mode, const char* commandName) {
  if (int32_t(modes_.defaultCommands.size()) >= kMaxDefaultCommands) return 0;
  if (!IsModeNumber(mode) || IsModeDisabled(mode) || !commandName || !tables_.command) return 0;
  const int32_t at = tables_.command->Find(commandName, -1, 0);
  if (at < 0) return 0;
  modes_.defaultCommands.push_back({at / 2, mode});
  return 1;
}

// The earliest registration whose screen exists wins; one without a screen is passed over in
// favour of a later one.
int32_t CCommonGame::FindDefaultCommandMode(int32_t commandNumber) const {
  for (const ModeState::DefaultCommand& c : modes_.defaultCommands)
    if (c.number == commandNumber && GetModeClass(c.mode)) return c.mode;
  return -1;
}

// Takes the save point and the thumbnail while the game screen still stands, before a system
// screen can change either. The result argument comes back unchanged, so a caller can return this
// call directly.
int32_t CCommonGame::PrepareSystemScreens(int32_t result, int32_t fromMode) {
  const int32_t from = fromMode == 0 ? modes_.lastGameMode : fromMode;
  TakeSavePoint();
  SetSaveSourceMode(from);
  CaptureMiniCG();
  SetReturnModeOf(mode::kSave, from);
  SetReturnModeOf(mode::kLoad, from);
  SetReturnModeOf(mode::kConfig, from);
  SetReturnModeOf(mode::kSystemMenu, from);
  if (CCommonGeneral* screen = GetModeClass(from)) screen->CaptureExitScreen();
  if (from == mode::kPrintMessage && IsSceneReplayMode()) {
    if (auto* menu = dynamic_cast<CSystemMenuScreen*>(GetModeClass(mode::kSystemMenu))) menu->SetSceneMode(1);
  }
  RequestFullScreenUpdate();
  return result;
}

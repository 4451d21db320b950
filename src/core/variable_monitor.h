// The variable monitor of the debug mode: a page of 20 script variables with
// their names and values beside the game picture, over a translucent panel
// that a key steps through four strengths. It draws into the screen buffer
// after the screens have drawn, so it shows in a window and in full screen
// alike (and headless); the rows are taken out again after the presentation,
// so the game's own picture is never changed by them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CCommonGame;
class CTextTable;
namespace host {
class GlyphFont;
}

class CVariableMonitor {
 public:
  static constexpr int32_t kVariables = 1000;
  static constexpr int32_t kRowsPerPage = 20;
  // The panel and the rows.
  static constexpr int32_t kPanelX = 360, kPanelY = 8, kPanelWidth = 432, kPanelHeight = 584;
  static constexpr int32_t kRowX = 380, kMarkX = 365, kFirstRowY = 17, kRowStep = 20;

  // names: the variable-name table (not owned; may be null).
  CVariableMonitor(CCommonGame* game, const CTextTable* names);
  ~CVariableMonitor();
  CVariableMonitor(const CVariableMonitor&) = delete;
  CVariableMonitor& operator=(const CVariableMonitor&) = delete;

  // Draws the page of variable v (-1: the cursor) into the screen buffer,
  // first keeping the pixels under the rows.
  void Print(int32_t v);
  // Puts back the pixels that the last Print covered.
  void Unprint();
  // The panel, while it is shown.
  void PrintPanel();
  void MoveCursor(int32_t delta, int withinPage);
  void MovePage(int32_t delta) { MoveCursor(delta * kRowsPerPage, 0); }
  // Hidden, then 100 %, hidden, 25, 50, 75, 100 % ... on successive calls.
  void StepPanel();

  int32_t GetCursor() const { return cursor_; }
  int IsPanelShown() const { return panelShown_; }
  int32_t GetPanelPercent() const { return panelPercent_; }
  // The text of row n: "<name>:【<value>】" in the build's encoding.
  static void FormatRow(const char* name, int32_t value, char* out, size_t size);
  // The colour a value is drawn in (0x00RRGGBB).
  static uint32_t ValueColour(int32_t value);

 private:
  void DrawText(const char* text, int32_t x, int32_t y, uint32_t pixel);

  CCommonGame* game_;
  const CTextTable* names_;
  int32_t cursor_ = 0;
  int panelShown_ = 0;
  int32_t panelR_ = 64, panelG_ = 192, panelB_ = 128;
  int32_t panelPercent_ = 75;
  std::unique_ptr<host::GlyphFont> font_;
  bool fontTried_ = false;
  // The pixels under the rows while they are drawn: the area and its copy.
  int32_t savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
  std::vector<uint32_t> saved_;
};

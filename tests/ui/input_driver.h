// Test helpers for the controls: synthetic input fed into real mouse and
// keyboard states one frame at a time, and settings tables built from
// key/value pairs.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/table_writer.h"
#include "text/text_table.h"
#include "ui/input_state.h"
#include "ui/keyboard_state.h"
#include "ui/mouse_state.h"

namespace uitest {

// What happens in one frame before the controls calculate.
struct FrameInput {
  int x = 0, y = 0;
  bool leftDown = false, leftUp = false, rightDown = false;
  int wheel = 0;
  int key = -1;  // a key-down message
};

class InputDriver {
 public:
  InputDriver() : input_(&mouse_, &keyboard_) { mouse_.Reset(1); }
  // Feeds the frame's messages; the caller then calculates with Input().
  const CInputState* Feed(const FrameInput& f) {
    mouse_.SetPosition(f.x, f.y);
    if (f.leftDown) mouse_.SetButton(CMouseState::kLeft, 1);
    if (f.leftUp) mouse_.SetButton(CMouseState::kLeft, 0);
    if (f.rightDown) mouse_.SetButton(CMouseState::kRight, 1);
    mouse_.SetWheel(f.wheel);
    if (f.key >= 0) keyboard_.SetKey(f.key, 1);
    return &input_;
  }
  // Closes the frame as the game does.
  void EndFrame() {
    mouse_.EndFrame();
    keyboard_.ClearAll();
  }
  CMouseState& Mouse() { return mouse_; }
  CKeyboardState& Keyboard() { return keyboard_; }

 private:
  CMouseState mouse_;
  CKeyboardState keyboard_;
  CInputState input_;
};

inline std::unique_ptr<CTextTable> TableOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
  auto table = std::make_unique<CTextTable>();
  const std::string text = testsupport::XtxFromPairs(pairs);
  table->Tokenize(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return table;
}

}  // namespace uitest

// The wheel-message translator: while it exists, the shell's window procedure
// maps the registered old-style wheel message to WM_MOUSEWHEEL. Only the
// oldest platform versions register that message; elsewhere the number is 0
// and every message passes unchanged.
#pragma once

#include <cstdint>

#include "host/window_messages.h"

class CWheelMessageTranslator {
 public:
  explicit CWheelMessageTranslator(uint32_t registeredMessage = 0) : registered_(registeredMessage) {}

  uint32_t Translate(uint32_t message) const {
    return registered_ != 0 && message == registered_ ? host::WM_MOUSEWHEEL : message;
  }

 private:
  uint32_t registered_;
};

// The game's share of the variable monitor of the debug mode: drawn in every
// frame while the debug mode is on, and moved and edited by its keys.
#include "core/common_game.h"
#include "core/variable_monitor.h"
#include "host/window_messages.h"

void CCommonGame::PrintMonitorPanel() {
  if (!monitor_) return;
  monitor_->PrintPanel();
  monitor_->Print(-1);
}

void CCommonGame::RefreshMonitor() {
  if (monitor_) monitor_->Unprint();
}

void CCommonGame::MonitorKey(int key) {
  if (!monitor_) return;
  if (key == host::VK_ADD) {
    monitor_->StepPanel();
    return;
  }
  if (!monitorOn_) return;
  auto change = [this](int32_t sign) {
    int32_t d = input_.shiftHeld ? 10 : 1;
    if (input_.ctrlHeld) d += 99;
    const int32_t n = monitor_->GetCursor();
    SetVariable(n, int32_t(uint32_t(GetVariable(n)) + uint32_t(sign * d)));
  };
  switch (key) {
    case host::VK_PRIOR:
    case host::VK_INSERT:
      monitor_->MovePage(-1);
      break;
    case host::VK_NEXT:
      monitor_->MovePage(1);
      break;
    case host::VK_UP:
    case host::VK_NUMPAD0 + 8:
      monitor_->MoveCursor(-1, 1);
      break;
    case host::VK_DOWN:
    case host::VK_NUMPAD0 + 2:
      monitor_->MoveCursor(1, 1);
      break;
    case host::VK_LEFT:
    case host::VK_NUMPAD0 + 4:
      change(-1);
      break;
    case host::VK_RIGHT:
    case host::VK_NUMPAD0 + 6:
      change(1);
      break;
    default:
      return;
  }
  RequestFullScreenUpdate();
}

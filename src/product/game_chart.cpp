// The product's script hooks around the flow-chart map: the "chartmap" user
// command, the seven chart functions, the new-game hook with the game
// mouse's special mode, and the chart state in save record EXT1.
#include <algorithm>
#include <span>

#include "base/encoding.h"
#include "core/mode_table.h"
#include "core/script_machine.h"
#include "host/debug_log.h"
#include "host/message_box.h"
#include "parts/game_mouse.h"
#include "product/chart_map.h"
#include "product/chart_names.h"
#include "product/game.h"

namespace {

constexpr const char* kFunctionNames[CGame::kChartFunctionCount] = {
    "mita", "eraberu", "slotcomplete", "slotonoff", "slotevent", "genzaichi", "checkallcomp"};

// The game mouse leaves its after-images when the low 10 bits of the flag are 528.
constexpr int32_t kAfterImageFlag = 528;

}  // namespace

void CGame::FindProductNumbers() {
  const auto number = [](const CTextTable* table, const char* name) {
    const int32_t at = table ? table->Find(name, -1, 0) : -1;
    return at < 0 ? -1 : at / 2;
  };
  product_.chartMapCommand = number(tables_.command.get(), "chartmap");
  product_.printMovieCommand = number(tables_.command.get(), "printmovie");
  for (size_t f = 0; f < product_.functions.size(); ++f)
    product_.functions[f] = number(tables_.function.get(), kFunctionNames[f]);
  product_.slotOnOff = FindProductVariable(this, kSlotOnOffName);
  product_.slotComplete = FindProductVariable(this, kSlotCompleteName);
  product_.slotEvent = FindProductVariable(this, kSlotEventName);
  product_.currentPlace = FindProductVariable(this, kCurrentPlaceName);
  product_.catFlag = FindProductVariable(this, kCatFlagName);
}

int32_t CGame::FindChartFunction(int32_t id) const {
  if (id < 0) return -1;
  for (size_t f = 0; f < product_.functions.size(); ++f)
    if (product_.functions[f] == id) return int32_t(f);
  return -1;
}

void CGame::CheckExtensionBlock() {
  const CChartMap* map = GetChartMap();
  if (!map) return;
  // A game whose charts hold no node has no chart state to keep.
  bool nodes = false;
  for (int32_t c = 1; c <= CChartProgress::kCharts; ++c) nodes = nodes || map->GetProgress().GetGraph(c)->GetNodeCount() > 0;
  if (!nodes) return;
  if (GetExtSaveDataCount() >= 1 && GetExtSaveDataSize(0) >= CChartProgress::kExtensionBytes) return;
  host::DebugLog("[chart] saved games cannot keep the flow chart: save record EXT1 needs 11280 bytes");
  host::ShowMessageBox(enc::GetBuiltInTexts().chartNeedsExtension, "WARNING", host::kMbOk);
}

void CGame::HookFrameEnd() {
  // While the script waits just before the command that opens the map (the
  // reader reads the message before it), the map's pictures are read ahead.
  const CScriptMachine* machine = GetCurrentMachine();
  const int32_t at = machine ? machine->GetPC() : -1;
  if (at == product_.chartLookAheadAt) return;
  product_.chartLookAheadAt = at;
  if (!machine || product_.chartMapCommand < 0 || machine->NextUserCommand() != product_.chartMapCommand) return;
  if (const CChartMap* map = GetChartMap()) map->PreloadChartPictures();
}

CChartMap* CGame::GetChartMap() const { return dynamic_cast<CChartMap*>(GetModeClass(mode::kChartMap)); }

void CGame::OnUserCommand(int32_t id, int32_t count, const int32_t* values) {
  product_.currentCommand = id;
  StoreFunctionArguments(count, values);
  if (id < 0 || id != product_.chartMapCommand || !GetChartMap()) return;
  CaptureExitPicture();
  SetNextMode(mode::kChartMap);
}

void CGame::OnUserFunction(int32_t id, int32_t count, const int32_t* values) {
  product_.currentFunction = id;
  StoreFunctionArguments(count, values);
  const int32_t f = FindChartFunction(id);
  CChartMap* map = GetChartMap();
  if (f < 0 || !map) return;
  CChartProgress& p = map->GetProgress();
  const int32_t a = count >= 1 && values ? values[0] : 0;
  const int32_t b = count >= 2 && values ? values[1] : 1;
  switch (f) {
    case kMita:
      p.MarkSeen(a, b);
      break;
    case kEraberu:
      p.SetNodeOn(a, b);
      break;
    case kSlotComplete:
      SetVariable(product_.slotComplete, p.AreAllSubSlotsSeen(a));
      break;
    case kSlotOnOff:
      SetVariable(product_.slotOnOff, p.IsNodeOn(a));
      break;
    case kSlotEvent:
      SetVariable(product_.slotEvent, p.IsAnySubSlotSeen(a));
      break;
    case kGenzaichi:
      SetVariable(product_.currentPlace, a);
      p.SetCurrentNode(a);
      break;
    case kCheckAllComp:
      p.RecountCompletion();
      break;
    default:
      break;
  }
}

void CGame::OnNewGame(int32_t, int32_t) {
  if (CChartMap* map = GetChartMap()) {
    map->GetProgress().ClearNodeOff();
    map->GetProgress().ClearLastChoices();
  }
  if (product_.catFlag < 0 || !gameMouse_) return;
  const int32_t flag = GetVariable(product_.catFlag) & 0x3FF;
  gameMouse_->SetSpecialMode(flag == kAfterImageFlag ? CGameMouse::kAfterImages : CGameMouse::kNone);
}

void CGame::SaveExtensionBlock(uint8_t* payload, int32_t index) {
  CChartMap* map = GetChartMap();
  if (index != 0 || !payload || !map) return;
  // The payload is as large as the record is configured, never more.
  const size_t size = size_t(std::max(GetExtSaveDataSize(0), 0));
  map->GetProgress().SaveExtension({payload, std::min(size, size_t(CChartProgress::kExtensionBytes))});
}

void CGame::LoadExtensionBlock(const uint8_t* payload, int32_t index) {
  CChartMap* map = GetChartMap();
  if (index != 0 || !payload || !map) return;
  const size_t size = size_t(std::max(GetExtSaveDataSize(0), 0));
  map->LoadExtension({payload, std::min(size, size_t(CChartProgress::kExtensionBytes))});
}

// The save point and the save records of the effect layers. A system screen
// opens after TakeSavePoint, which keeps the script machines, the layer
// records and the layer pictures' names as the game screen left them; the
// save screen's records are filled from it, and closing a system screen
// brings it back. Every record handed over is a whole record of its kind:
// the payload starts after the 32-byte header.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "base/bytes.h"
#include "core/common_game.h"
#include "core/script_machine.h"
#include "effects/effect_facade.h"
#include "graphics/picture.h"
#include "host/message_box.h"

namespace {

constexpr size_t kRecordHeaderBytes = 32;
constexpr size_t kLayerCount = kEffectLayerCount;
constexpr size_t kEffectPayloadBytes = kLayerCount * kEffectLayerBytes;
// A stored name is at most 254 bytes and two zero bytes.
constexpr size_t kStoredNameLength = 254;

enum StatePart : int32_t {
  kPartInfo = 1,
  kPartGameStatus = 2,
  kPartMiniCG = 3,
  kPartGameVar = 4,
  kPartEffect = 5,
  kPartEffectFileName = 6,
  kPartMessage = 7,
};

// A name out of a 256-byte entry: what comes before the first zero byte,
// and never more than the stored length.
std::string StoredName(const char* entry) { return std::string(entry, strnlen(entry, kStoredNameLength)); }

}  // namespace

void CCommonGame::TakeSavePoint() {
  if (effects_) effects_->SaveLayers();
  savePoint_.messageWindowShown = script_.messageWindowShown;
  for (size_t layer = 0; layer < kLayerCount; ++layer) {
    auto& entry = savePoint_.layerNames[layer];
    entry.fill(0);
    const CPicture* picture = effects_ ? effects_->GetLayerPicture(int(layer)) : nullptr;
    if (picture) std::memcpy(entry.data(), picture->GetName(), strnlen(picture->GetName(), kStoredNameLength));
  }
  savePoint_.scriptLevel = scriptLevel_;
  savePoint_.scriptNumbers = script_.scriptNumbers;
  for (int32_t level = 0; level < kScriptLevels; ++level) {
    const CScriptMachine* machine = GetScriptMachine(level);
    const auto l = size_t(level);
    savePoint_.pcs[l] = machine ? machine->GetPC() : 0;
    savePoint_.callDepths[l] = machine ? machine->GetCallDepth() : 0;
    for (int32_t i = 0; i < kSavedReturnEntries; ++i)
      savePoint_.returnStacks[l][size_t(i)] = machine ? machine->GetReturnEntry(i) : 0;
  }
}

void CCommonGame::RestoreSavePoint() {
  script_.messageWindowShown = savePoint_.messageWindowShown;
  if (effects_) {
    effects_->RestoreLayers();
    for (size_t layer = 0; layer < kLayerCount; ++layer) {
      const std::string name = StoredName(savePoint_.layerNames[layer].data());
      if (!name.empty()) effects_->GetLayerPicture(int(layer))->LoadDWQ(name.c_str());
    }
  }
  scriptLevel_ = std::clamp(savePoint_.scriptLevel, 0, kScriptLevels - 1);
  script_.scriptNumbers = savePoint_.scriptNumbers;
  for (int32_t level = 1; level <= scriptLevel_; ++level) {
    CScriptMachine* machine = GetScriptMachine(level);
    const CTextTable* project = GetProjectTable();
    const char* name = project ? project->GetToken(script_.scriptNumbers[size_t(level)]) : nullptr;
    if (machine && name) machine->LoadScript(("spt\\" + std::string(name) + ".spt").c_str());
  }
  for (int32_t level = 0; level < kScriptLevels; ++level) {
    CScriptMachine* machine = GetScriptMachine(level);
    if (!machine) continue;
    const auto l = size_t(level);
    machine->SetPC(savePoint_.pcs[l]);
    machine->SetCallDepth(savePoint_.callDepths[l]);
    for (int32_t i = 0; i < kSavedReturnEntries; ++i) machine->SetReturnEntry(i, savePoint_.returnStacks[l][size_t(i)]);
  }
}

int CCommonGame::SaveStatePart(int32_t part, uint8_t* record) {
  switch (part) {
    case kPartGameStatus:
      return FillGameStatus(record);
    case kPartMiniCG:
      // The save code writes the record's header, with its size, first.
      return record ? FillMiniCG(record, size_t(std::max(0, base::LoadI32(record))), -2, 132, 100) : 0;
    case kPartGameVar:
      return FillGameVar(record);
    case kPartEffect:
      return FillEffect(record);
    case kPartEffectFileName:
      return FillEffectFileName(record);
    case kPartMessage:
      return FillMessage(record);
    default:
      return 0;
  }
}

int CCommonGame::LoadStatePart(int32_t part, const uint8_t* record) {
  switch (part) {
    case kPartInfo:
      return RestoreInfo(record);
    case kPartGameStatus:
      return RestoreGameStatus(record);
    case kPartGameVar:
      return RestoreGameVar(record);
    case kPartEffect:
      return RestoreEffect(record);
    case kPartEffectFileName:
      return RestoreEffectFileName(record);
    case kPartMessage:
      return RestoreMessage(record);
    default:
      return 0;
  }
}

int CCommonGame::FillEffect(uint8_t* record) {
  if (!record || !effects_) return 0;
  const std::vector<uint8_t> layers = effects_->WriteSavedLayers();
  if (layers.size() != kEffectPayloadBytes) return 0;
  std::memcpy(record + kRecordHeaderBytes, layers.data(), layers.size());
  return 1;
}

int CCommonGame::RestoreEffect(const uint8_t* record) {
  if (!record || !effects_) return 0;
  // The front object checks every stored record before any becomes live.
  return effects_->ReadLiveLayers(std::span<const uint8_t>(record + kRecordHeaderBytes, kEffectPayloadBytes));
}

int CCommonGame::FillEffectFileName(uint8_t* record) {
  if (!record) return 0;
  for (size_t layer = 0; layer < kLayerCount; ++layer) {
    uint8_t* entry = record + kRecordHeaderBytes + layer * kLayerNameBytes;
    std::memset(entry, 0, kLayerNameBytes);
    const std::string name = StoredName(savePoint_.layerNames[layer].data());
    std::memcpy(entry, name.data(), name.size());
  }
  return 1;
}

int CCommonGame::RestoreEffectFileName(const uint8_t* record) {
  if (!record || !effects_) return 0;
  for (size_t layer = 0; layer < kLayerCount; ++layer) {
    const EffectLayer* state = effects_->GetLayerState(int(layer));
    const auto* entry = reinterpret_cast<const char*>(record + kRecordHeaderBytes + layer * kLayerNameBytes);
    const std::string name = StoredName(entry);
    if (!state || state->active != 1 || name.empty()) continue;
    // A picture that cannot be had is reported and the load goes on.
    if (!effects_->GetLayerPicture(int(layer))->LoadDWQ(name.c_str()))
      host::ShowMessageBox(name, "LOADDWQ ERROR", host::kMbOk);
  }
  return 1;
}

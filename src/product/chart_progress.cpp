/*
 * Keeps the record of the player's way through the charts and turns it into completion percentages
 * in the script's variables. SetCurrentNode drives much of it: it marks the node seen, finds the
 * link that led there, and last writes the node's slot file. What was seen and taken lives in two
 * progress files of its own, while the switched-off nodes and last choices travel with the saves
 * and slot files. Percentages need their counts in order: CountSeen for a chart, then
 * CountTotalSeen, then the updates.
 */
#include "product/chart_progress.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "host/debug_log.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "product/chart_names.h"
#include "product/node_slot_file.h"
#include "screens/save_slot.h"

namespace {

constexpr char kSeenFile[] = "sav\\tavrel\\mita.dat";
constexpr char kSeenAside[] = "sav\\tavrel\\mita.bad";
constexpr char kTakenFile[] = "sav\\tavrel\\tsuka.dat";
constexpr char kTakenAside[] = "sav\\tavrel\\tsuka.bad";

// Reads a progress file of exactly bytes.size() bytes into bytes. A missing
// file leaves them as they are. One that is there but cannot be read or has
// another size may still be the player's record of earlier runs: it is set
// aside, and when that fails the answer is false and it must not be written
// over.
bool ReadProgressFile(const char* name, const char* aside, std::span<uint8_t> bytes) {
  std::vector<uint8_t> data;
  const host::ReadResult read = host::ReadGameFileLimited(name, bytes.size(), &data);
  if (read == host::ReadResult::kMissing) return true;
  // The data goes through a vector of its own, so a failed or wrongly sized read leaves bytes
  // untouched.
  if (read == host::ReadResult::kRead && data.size() == bytes.size()) {
    std::copy(data.begin(), data.end(), bytes.begin());
    return true;
  }
  const bool setAside = host::SetGameFileAside(name, aside);
  const char* kept = setAside ? "it is kept aside and the record starts empty" : "it is kept and not written over";
  host::DebugLog("[chart] %s: the file cannot be read or has the wrong size; %s", name, kept);
  const enc::BuiltInTexts& texts = enc::GetBuiltInTexts();
  host::ShowMessageBox(name + std::string(setAside ? texts.progressFileSetAside : texts.progressFileKept), "ERROR",
                       host::kMbOk);
  return setAside;
}

// The kinds of file whose failed writes are said once a run: the two
// progress files together, and the node slot files.
constexpr char kProgressFiles[] = "chart progress";
constexpr char kNodeSlotFiles[] = "node slot files";

// A progress or slot file that cannot be written keeps the one before.
void SayNotWritten(const std::string& name, const char* kind) {
  host::DebugLog("[chart] %s: the file cannot be written; the one before stays", name.c_str());
  host::ShowMessageBoxOnce(kind, name + enc::GetBuiltInTexts().cannotSave, "ERROR", host::kMbOk);
}

// Hands a progress file to the queued writes, which replace it as a whole.
bool QueueProgressFile(const char* name, std::span<const uint8_t> bytes) {
  // The callback keeps only the pointer and may run much later, so name must outlive the queue, as
  // the file-name constants above do.
  return host::QueueGameFileReplacing(name, {bytes.begin(), bytes.end()},
                                      [name] { SayNotWritten(name, kProgressFiles); });
}

}  // namespace

int32_t FindProductVariable(CCommonGame* game, const char* name) {
  // -1 stands for no variable: ReadVariable then gives 0 and WriteVariable does nothing, so their
  // callers need no test of their own.
  return game->GetConfig().noScriptFlag ? -1 : game->GetVariableNumber(name);
}

// Charts 1 to basicChartNumber_ count toward the total. The clamp keeps that below kCharts, so the
// last chart stays out of the total. The files are read before the counting, which works on seen_,
// and the graphs are made before that, since they give the sub-slot counts.
CChartProgress::CChartProgress(CCommonGame* game, int32_t basicChartNumber, int inverted)
    : game_(game), basicChartNumber_(std::clamp(basicChartNumber, 0, kCharts - 1)) {
  host::CreateGameFolder("sav");
  host::CreateGameFolder("sav\\tavrel");
  // What a write of the progress or of a slot file cut off by a kill left
  // behind goes, as the start does for the saves.
  host::RemoveStaleTemporaryFiles("sav\\tavrel");
  for (int32_t c = 1; c <= kCharts; ++c) {
    const std::string folder = "sav\\tavrel\\chart" + std::to_string(c);
    host::CreateGameFolder(folder);
    host::RemoveStaleTemporaryFiles(folder);
  }
  for (int32_t c = 1; c <= kCharts; ++c) graphs_[size_t(c - 1)] = std::make_unique<CChartGraph>(c, inverted);

  vars_.total = FindProductVariable(game_, kCompTotalName);
  for (int32_t c = 0; c < kCharts; ++c) vars_.chart[size_t(c)] = FindProductVariable(game_, kCompMapNames[c]);
  vars_.seenReserve = FindProductVariable(game_, kSeenReserveName);
  vars_.currentPlace = FindProductVariable(game_, kCurrentPlaceName);
  vars_.lastChosen = FindProductVariable(game_, kLastChosenName);
  vars_.slotNumber = FindProductVariable(game_, kSlotNumberName);
  vars_.shownMap = FindProductVariable(game_, kShownMapName);

  ReadSeenFile();
  ReadTakenFile();
  ClearNodeOff();
  ClearLastChoices();
  for (int32_t c = 1; c <= kCharts; ++c) {
    const CChartGraph* graph = GetGraph(c);
    int32_t total = 0;
    for (int32_t k = 0; k < graph->GetNodeCount(); ++k) total += CountedSubSlots(graph, graph->GetNodeId(k));
    // chartSubSlots_ and chartSeen_ are indexed by the chart number itself, whereas graphs_ and
    // vars_.chart start at chart - 1.
    chartSubSlots_[size_t(c)] = total;
    if (c <= basicChartNumber_) subSlotTotal_ += total;
    CountSeen(c);
    UpdateChartCompletion(c);
  }
  CountTotalSeen();
  UpdateTotalCompletion();
}

// The files still queued are written while the rest of the game is taken
// down; the program's end waits for them.
CChartProgress::~CChartProgress() = default;

int CChartProgress::IsNodeId(int32_t node) { return ChartOfNode(node) != 0 ? 1 : 0; }

CChartGraph* CChartProgress::GetGraph(int32_t chart) const {
  return chart >= 1 && chart <= kCharts ? graphs_[size_t(chart - 1)].get() : nullptr;
}

int32_t CChartProgress::ReadVariable(int32_t number) const { return number >= 0 ? game_->GetVariable(number) : 0; }

void CChartProgress::WriteVariable(int32_t number, int32_t value) {
  if (number >= 0) game_->SetVariable(number, value);
}

// Only moves the current place; unlike SetCurrentNode it marks nothing seen and writes no file or
// variable.
void CChartProgress::SetCurrent(int32_t node) {
  if (!IsNodeId(node)) return;
  currentNode_ = node;
  currentChart_ = ChartOfNode(node);
}

void CChartProgress::SetDisplayedChart(int32_t chart) {
  if (chart >= 1 && chart <= kCharts) displayedChart_ = chart;
}

int32_t CChartProgress::CountedSubSlots(const CChartGraph* graph, int32_t node) const {
  return graph ? std::min(graph->GetSubSlotCount(node), kMaxCountedSubSlots) : 0;
}

// Holds one bit per node id: node 1053 is bit 29 of word 32. The id is not checked here, so
// callers must do it.
int CChartProgress::TestBit(const std::array<uint32_t, kOffWords>& words, int32_t node) {
  return (words[size_t(node / 32)] >> (node % 32)) & 1u;
}

void CChartProgress::SetBit(std::array<uint32_t, kOffWords>& words, int32_t node, bool on) {
  const uint32_t bit = 1u << (node % 32);
  if (on)
    words[size_t(node / 32)] |= bit;
  else
    words[size_t(node / 32)] &= ~bit;
}

// A node with at most one sub-slot uses bit 0 whatever subSlot says; otherwise sub-slot 3 sets the
// bit of value 4. A subSlot out of range changes no bit, but the counts and variables are still
// brought up to date.
void CChartProgress::MarkSeen(int32_t node, int32_t subSlot) {
  if (!IsNodeId(node)) return;
  const int32_t chart = ChartOfNode(node);
  const int32_t n = GetGraph(chart)->GetSubSlotCount(node);
  const uint8_t before = seen_[size_t(node)];
  if (n <= 1)
    seen_[size_t(node)] |= 1u;
  else if (subSlot >= 1 && subSlot <= kMaxCountedSubSlots)
    seen_[size_t(node)] |= uint8_t(1u << (subSlot - 1));
  // What the player has seen survives a kill from now on.
  if (seen_[size_t(node)] != before) WriteSeenFile();
  CountSeen(chart);
  UpdateChartCompletion(chart);
  CountTotalSeen();
  UpdateTotalCompletion();
}

int CChartProgress::IsSubSlotSeen(int32_t node, int32_t subSlot) const {
  if (!IsNodeId(node) || subSlot < 1 || subSlot > kMaxCountedSubSlots) return 0;
  return (seen_[size_t(node)] >> (subSlot - 1)) & 1u;
}

int CChartProgress::IsAnySubSlotSeen(int32_t node) const {
  if (!IsNodeId(node)) return 0;
  const uint32_t mask = (1u << CountedSubSlots(GetGraphOfNode(node), node)) - 1u;
  return (seen_[size_t(node)] & mask) != 0 ? 1 : 0;
}

// A node without sub-slots gets mask 0 and therefore counts as fully seen.
int CChartProgress::AreAllSubSlotsSeen(int32_t node) const {
  if (!IsNodeId(node)) return 0;
  const uint32_t mask = (1u << CountedSubSlots(GetGraphOfNode(node), node)) - 1u;
  return (seen_[size_t(node)] & mask) == mask ? 1 : 0;
}

// Tests the whole byte without a mask, so a node with no sub-slots counts as seen after MarkSeen
// set its bit 0, though IsAnySubSlotSeen still says no.
int CChartProgress::IsSeen(int32_t node) const { return IsNodeId(node) && seen_[size_t(node)] != 0 ? 1 : 0; }

// Takes a snapshot for the displayed chart, which IsAllSeen then reads without counting again. It
// goes stale when the displayed chart changes or a sub-slot is marked, so it must be run again
// after that.
void CChartProgress::ComputeAllSeen() {
  allSeen_.fill(0);
  const CChartGraph* graph = GetGraph(displayedChart_);
  if (!graph) return;
  for (int32_t k = 0; k < graph->GetNodeCount(); ++k) {
    const int32_t node = graph->GetNodeId(k);
    if (AreAllSubSlotsSeen(node)) SetBit(allSeen_, node, true);
  }
}

int CChartProgress::IsAllSeen(int32_t node) const { return IsNodeId(node) ? TestBit(allSeen_, node) : 0; }

// The bit is stored inverted, set for off, so cleared words mean that every node is on.
void CChartProgress::SetNodeOn(int32_t node, int32_t on) {
  if (IsNodeId(node)) SetBit(nodeOff_, node, on == 0);
}

int CChartProgress::IsNodeOn(int32_t node) const { return IsNodeId(node) && !TestBit(nodeOff_, node) ? 1 : 0; }

int32_t CChartProgress::GetLastChoice(int32_t node) const { return IsNodeId(node) ? lastChoice_[size_t(node)] : 0; }

// value is a link's index plus 1, with 0 for none; one byte holds it, so larger numbers would lose
// their upper bits.
void CChartProgress::SetLastChoice(int32_t node, int32_t value) {
  if (IsNodeId(node)) lastChoice_[size_t(node)] = uint8_t(value);
}

int CChartProgress::IsLinkTaken(int32_t node, int32_t link) const {
  if (!IsNodeId(node) || link < 0 || link > 7) return 0;
  return (taken_[size_t(node)] >> link) & 1u;
}

void CChartProgress::MarkLinkTaken(int32_t node, int32_t link) {
  if (!IsNodeId(node) || link < 0 || link > 7 || IsLinkTaken(node, link)) return;
  taken_[size_t(node)] |= uint8_t(1u << link);
  WriteTakenFile();
}

// Links are looked up from the current node in its own chart, whatever chart is displayed, and a
// switched-off node is no target.
int CChartProgress::IsDirectLink(int32_t node) const {
  if (!IsNodeOn(node)) return 0;
  const CChartGraph* graph = GetGraph(currentChart_);
  if (!graph) return 0;
  for (int32_t j = 0; j < graph->GetLinkCount(currentNode_); ++j)
    if (graph->GetLink(currentNode_, j) == node) return 1;
  return 0;
}

void CChartProgress::CountSeen(int32_t chart) {
  const CChartGraph* graph = GetGraph(chart);
  if (!graph) return;
  int32_t count = 0;
  for (int32_t k = 0; k < graph->GetNodeCount(); ++k) {
    const int32_t node = graph->GetNodeId(k);
    // The mask drops bits past the counted sub-slots: a stored 13 with three sub-slots gives 13 &
    // 7 = 5, which is two seen.
    const uint32_t mask = (1u << CountedSubSlots(graph, node)) - 1u;
    count += std::popcount(uint32_t(seen_[size_t(node)]) & mask);
  }
  chartSeen_[size_t(chart)] = count;
}

// Adds up the counts CountSeen stored, so a chart whose bits changed needs CountSeen first.
void CChartProgress::CountTotalSeen() {
  seenTotal_ = 0;
  for (int32_t c = 1; c <= basicChartNumber_; ++c) seenTotal_ += chartSeen_[size_t(c)];
}

int32_t CChartProgress::GetSeenCount(int32_t chart) const {
  return chart >= 1 && chart <= kCharts ? chartSeen_[size_t(chart)] : 0;
}

int32_t CChartProgress::GetSubSlotTotal(int32_t chart) const {
  return chart >= 1 && chart <= kCharts ? chartSubSlots_[size_t(chart)] : 0;
}

int32_t CChartProgress::GetChartPercent(int32_t chart) const {
  return CCommonGame::Percent(GetSeenCount(chart), GetSubSlotTotal(chart));
}

int32_t CChartProgress::GetTotalPercent() const { return CCommonGame::Percent(seenTotal_, subSlotTotal_); }

void CChartProgress::UpdateChartCompletion(int32_t chart) {
  if (chart >= 1 && chart <= kCharts) WriteVariable(vars_.chart[size_t(chart - 1)], GetChartPercent(chart));
}

void CChartProgress::UpdateTotalCompletion() { WriteVariable(vars_.total, GetTotalPercent()); }

void CChartProgress::RecountCompletion() {
  // The variable can hold a node still to be marked; writing 0 back makes sure it is taken once.
  const int32_t reserved = ReadVariable(vars_.seenReserve);
  if (vars_.seenReserve >= 0 && reserved != 0) {
    MarkSeen(reserved, 1);
    WriteVariable(vars_.seenReserve, 0);
  }
  for (int32_t c = 1; c <= kCharts - 1; ++c) {
    CountSeen(c);
    UpdateChartCompletion(c);
  }
  CountTotalSeen();
  UpdateTotalCompletion();
}

void CChartProgress::SetCurrentNode(int32_t node) {
  if (!IsNodeId(node)) return;
  game_->StopMusic(-1);
  currentNode_ = node;
  currentChart_ = displayedChart_ = ChartOfNode(node);
  WriteVariable(vars_.slotNumber, node);
  WriteVariable(vars_.shownMap, currentChart_);
  MarkSeen(node, 1);
  // The variable holds the node the player chose from. The first of its links that leads to the
  // new node becomes taken and its last choice, so with two links to the same node the lower index
  // wins; a value that is no node id skips this.
  const int32_t from = ReadVariable(vars_.lastChosen);
  if (const CChartGraph* graph = IsNodeId(from) ? GetGraphOfNode(from) : nullptr) {
    for (int32_t j = 0; j < graph->GetLinkCount(from); ++j) {
      if (graph->GetLink(from, j) != node) continue;
      MarkLinkTaken(from, j);
      SetLastChoice(from, j + 1);
      break;
    }
  }
  // Comes last so that the slot file holds the variables and the last choice set above.
  WriteNodeSlotFile();
}

void CChartProgress::SaveExtension(std::span<uint8_t> payload) const {
  // Four bytes for each off word come first, then one byte per node for the last choices; a short
  // payload takes as much as fits, whole words only.
  const size_t words = std::min(payload.size() / 4, size_t(kOffWords));
  for (size_t i = 0; i < words; ++i) base::StoreU32(payload.data() + i * 4, nodeOff_[i]);
  if (payload.size() <= size_t(kOffWords) * 4) return;
  const std::span<uint8_t> choices = payload.subspan(size_t(kOffWords) * 4);
  std::copy_n(lastChoice_.begin(), std::min(choices.size(), lastChoice_.size()), choices.begin());
}

void CChartProgress::LoadExtension(std::span<const uint8_t> payload) {
  // A payload too short for the chart state restores nothing of it.
  if (payload.size() < size_t(kExtensionBytes)) return;
  for (size_t i = 0; i < size_t(kOffWords); ++i) nodeOff_[i] = base::LoadU32(payload.data() + i * 4);
  std::copy_n(payload.begin() + kOffWords * 4, lastChoice_.size(), lastChoice_.begin());
}

// When the file could neither be read nor set aside, mayWriteSeen_ turns false and WriteSeenFile
// refuses from then on, so the player's file is left as it is.
void CChartProgress::ReadSeenFile() { mayWriteSeen_ = ReadProgressFile(kSeenFile, kSeenAside, seen_); }

// 1 means the write was queued, not that it is done; a failure is told later by the callback.
int CChartProgress::WriteSeenFile() const { return mayWriteSeen_ && QueueProgressFile(kSeenFile, seen_) ? 1 : 0; }

void CChartProgress::ReadTakenFile() { mayWriteTaken_ = ReadProgressFile(kTakenFile, kTakenAside, taken_); }

int CChartProgress::WriteTakenFile() const { return mayWriteTaken_ && QueueProgressFile(kTakenFile, taken_) ? 1 : 0; }

int CChartProgress::WriteNodeSlotFile() {
  if (!IsNodeId(currentNode_)) return 0;
  game_->SetSaveSourceMode(mode::kChartMap);
  game_->TakeSavePoint();
  std::vector<uint8_t> status(nodeslot::kGameStatusBytes, 0);
  CSaveSlot::FillGameStatusRecord(game_, status.data());
  std::vector<int32_t> variables(nodeslot::kVariables);
  for (size_t i = 0; i < variables.size(); ++i) variables[i] = game_->GetVariable(int32_t(i));
  std::vector<int32_t> off(nodeOff_.begin(), nodeOff_.end());
  // The story goes on while the file is written: it is handed to the
  // writer's thread, and a failure only leaves the node's older slot file.
  std::string name = nodeslot::FileName(currentNode_);
  const auto failed = [name] { SayNotWritten(name, kNodeSlotFiles); };
  // Build puts everything together before the queue gets it, so later changes to the game do not
  // reach this file.
  return host::QueueGameFileReplacing(name, nodeslot::Build(status, variables, lastChoice_, off), failed) ? 1 : 0;
}

// Checks the whole file before it changes anything, so a damaged one leaves the game as it was.
// The seen and taken records are not restored, so going back to an earlier node loses no progress.
// A missing file gives 0 without a message.
int CChartProgress::ReadNodeSlotFile(int32_t node) {
  if (!IsNodeId(node)) return 0;
  const std::string name = nodeslot::FileName(node);
  std::vector<uint8_t> file;
  const host::ReadResult read = host::ReadGameFileLimited(name, nodeslot::kMaxFileBytes, &file);
  if (read == host::ReadResult::kMissing) return 0;
  nodeslot::Contents contents;
  std::string fault = "the file cannot be read";
  bool whole = read == host::ReadResult::kRead && nodeslot::Parse(file, &contents, &fault);
  if (whole && !game_->CheckGameStatusRecord(contents.gameStatus.data())) {
    fault = "the stored game status is damaged";
    whole = false;
  }
  if (!whole) {
    host::DebugLog("[chart] %s: %s", name.c_str(), fault.c_str());
    const enc::BuiltInTexts& texts = enc::GetBuiltInTexts();
    host::ShowMessageBox(name + (read == host::ReadResult::kRead ? texts.fileDamaged : texts.fileUnreadable), "ERROR",
                         host::kMbOk);
    return 0;
  }
  // The variables are set after the status, so the slot's values stand whatever the restore did to
  // them.
  game_->RestoreGameStatus(contents.gameStatus.data());
  // The system variables 200-299 belong to the player, not to the node.
  for (int32_t i = 0; i < int32_t(nodeslot::kVariables); ++i)
    if (i < 200 || i >= 300) game_->SetVariable(i, contents.variables[size_t(i)]);
  std::copy(contents.choices.begin(), contents.choices.end(), lastChoice_.begin());
  for (size_t i = 0; i < nodeOff_.size(); ++i) nodeOff_[i] = uint32_t(contents.nodeOff[i]);
  return 1;
}

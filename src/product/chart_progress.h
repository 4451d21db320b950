// The player's progress through the story chart, kept by the flow-chart map:
// which sub-slots of which nodes were seen and which links were followed
// (sav\tavrel\mita.dat and tsuka.dat, across plays), which nodes the script
// turned off and by which link each node was last left (one play: saved
// games and node slot files), the completion percentages in script
// variables, and the node slot files that let the map return to a node.
// Node ids index the arrays directly; every operation ignores an id that
// belongs to no chart (below 1000 or from 10000 on) and answers neutrally.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "product/chart_graph.h"

class CCommonGame;

// The number of a script variable the product uses, or -1; a game without
// scripts (noScriptFlag) has no variables to look up.
int32_t FindProductVariable(CCommonGame* game, const char* name);

class CChartProgress {
 public:
  static constexpr int32_t kCharts = 9;
  static constexpr int32_t kNodeIds = 10000;
  static constexpr int32_t kSeenBytes = 10004;
  static constexpr int32_t kOffWords = 320;
  static constexpr int32_t kExtensionBytes = kOffWords * 4 + kNodeIds;  // 11280
  static constexpr int32_t kMaxCountedSubSlots = 8;

  // Reads the nine charts (inverted: the .fxf files) and the progress files,
  // and computes the completion of charts 1..basicChartNumber and 9.
  CChartProgress(CCommonGame* game, int32_t basicChartNumber, int inverted);
  ~CChartProgress();
  CChartProgress(const CChartProgress&) = delete;
  CChartProgress& operator=(const CChartProgress&) = delete;

  // 1 for an id of charts 1..9.
  static int IsNodeId(int32_t node);
  // The graph of chart 1..9, else null.
  CChartGraph* GetGraph(int32_t chart) const;
  CChartGraph* GetGraphOfNode(int32_t node) const { return GetGraph(ChartOfNode(node)); }

  void MarkSeen(int32_t node, int32_t subSlot);
  int IsSubSlotSeen(int32_t node, int32_t subSlot) const;
  int IsAnySubSlotSeen(int32_t node) const;
  int AreAllSubSlotsSeen(int32_t node) const;
  int IsSeen(int32_t node) const;
  int IsOnAndSeen(int32_t node) const { return IsNodeOn(node) && IsSeen(node); }
  void ComputeAllSeen();
  int IsAllSeen(int32_t node) const;
  void SetNodeOn(int32_t node, int32_t on);
  int IsNodeOn(int32_t node) const;
  void ClearNodeOff() { nodeOff_.fill(0); }
  void ClearLastChoices() { lastChoice_.fill(0); }
  int32_t GetLastChoice(int32_t node) const;
  void SetLastChoice(int32_t node, int32_t value);
  int IsLinkTaken(int32_t node, int32_t link) const;
  void MarkLinkTaken(int32_t node, int32_t link);
  int IsDirectLink(int32_t node) const;

  void CountSeen(int32_t chart);
  void CountTotalSeen();
  void UpdateChartCompletion(int32_t chart);
  void UpdateTotalCompletion();
  void RecountCompletion();
  void SetCurrentNode(int32_t node);

  // The EXT1 payload: the node-off words, then the last-choice bytes.
  void SaveExtension(std::span<uint8_t> payload) const;
  void LoadExtension(std::span<const uint8_t> payload);
  // A progress file that is there but cannot be read is set aside as .bad;
  // one that cannot be set aside either is never written over (0); both are
  // said in a box. The writes go to the queued writes (host/game_folder.h)
  // and replace the file as a whole: MarkSeen and MarkLinkTaken write at
  // every change, the map once more when it closes; a write that fails is
  // said in a box.
  void ReadSeenFile();
  int WriteSeenFile() const;
  void ReadTakenFile();
  int WriteTakenFile() const;
  // Hands the current node's slot file to the queued writes (1 when it was
  // queued); a failure later is said in a box, the older file staying.
  int WriteNodeSlotFile();
  // 1 when the node's slot file was whole and the game was restored from it.
  int ReadNodeSlotFile(int32_t node);

  int32_t GetCurrentNode() const { return currentNode_; }
  int32_t GetCurrentChart() const { return currentChart_; }
  int32_t GetDisplayedChart() const { return displayedChart_; }
  int32_t GetBasicChartNumber() const { return basicChartNumber_; }
  int32_t GetSeenCount(int32_t chart) const;
  int32_t GetSubSlotTotal(int32_t chart) const;
  int32_t GetSeenTotal() const { return seenTotal_; }
  int32_t GetTotalSubSlots() const { return subSlotTotal_; }
  // The completion percentages as the variables get them (also without the variables).
  int32_t GetChartPercent(int32_t chart) const;
  int32_t GetTotalPercent() const;

  // The map's own bookkeeping: where the story is (node and chart, nothing
  // else changes) and which chart it shows. Ids of no chart are ignored.
  void SetCurrent(int32_t node);
  void SetDisplayedChart(int32_t chart);

  // The script variables of the progress, by number (-1 when the table lacks the name).
  struct Variables {
    int32_t total = -1;
    std::array<int32_t, kCharts> chart{};
    int32_t seenReserve = -1, currentPlace = -1, lastChosen = -1, slotNumber = -1, shownMap = -1;
  };
  const Variables& GetVariables() const { return vars_; }
  // A variable's value (0 for -1) and its setting (nothing for -1).
  int32_t ReadVariable(int32_t number) const;
  void WriteVariable(int32_t number, int32_t value);

 protected:
  // The bit of a node in a 320-word set.
  static int TestBit(const std::array<uint32_t, kOffWords>& words, int32_t node);
  static void SetBit(std::array<uint32_t, kOffWords>& words, int32_t node, bool on);
  int32_t CountedSubSlots(const CChartGraph* graph, int32_t node) const;

  CCommonGame* game_;
  std::array<std::unique_ptr<CChartGraph>, kCharts> graphs_;
  std::array<uint8_t, kSeenBytes> seen_{};
  std::array<uint8_t, kNodeIds> taken_{};
  std::array<uint32_t, kOffWords> nodeOff_{};
  std::array<uint8_t, kNodeIds> lastChoice_{};
  std::array<uint32_t, kOffWords> allSeen_{};
  std::array<int32_t, kCharts + 1> chartSeen_{}, chartSubSlots_{};
  int32_t seenTotal_ = 0, subSlotTotal_ = 0;
  int32_t currentNode_ = 1001;
  int32_t currentChart_ = 1, displayedChart_ = 1;
  int32_t basicChartNumber_ = 8;
  bool mayWriteSeen_ = true, mayWriteTaken_ = true;
  Variables vars_;
};

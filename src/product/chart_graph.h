// One of the nine story charts: the nodes of chart\chart%d.xtx (or the
// byte-inverted .fxf) with their place on the map, sub-slot count, links to
// the nodes that may follow and two short label lists. Chart n holds the node
// ids n*1000 .. n*1000+999; every look-up by id answers neutrally outside
// that range. The edit mode writes the chart back and keeps backups.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTextTable;

class CChartGraph {
 public:
  static constexpr int32_t kIdsPerChart = 1000;
  // The node index of an id outside the chart.
  static constexpr int32_t kNoNode = 1001;
  // The node id of a link that does not exist.
  static constexpr int32_t kNoLink = 1001;
  static constexpr int32_t kMinHeight = 1800;
  static constexpr int32_t kMaxHeight = 100000;
  static constexpr int32_t kMaxLabels = 3;
  // Positions and sub-slot counts from the file are held to these ranges.
  static constexpr int32_t kMaxCoordinate = 100000;
  static constexpr int32_t kMaxSubSlots = 1000;

  struct Position {
    int32_t x = 0, y = 0;
  };

  // Reads chart number chart (1..9) from its file; a missing or broken file
  // gives a chart of height 1800 without nodes (with the usual boxes).
  CChartGraph(int32_t chart, int inverted);
  // A chart read from tokens already in a table (no file is opened).
  CChartGraph(int32_t chart, const CTextTable& tokens, const char* fileName);

  int32_t GetChartNumber() const { return chart_; }
  int32_t GetNodeCount() const { return int32_t(nodes_.size()); }
  int32_t GetHeight() const { return height_; }
  int32_t GetHighestId() const { return highestId_; }
  // 1 when the id lies in this chart's range.
  int IsInChart(int32_t id) const;

  int32_t GetNodeIndex(int32_t id) const;
  Position GetPosition(int32_t id) const;
  void SetPosition(int32_t id, int32_t x, int32_t y);
  int32_t GetLinkCount(int32_t id) const;
  int32_t GetLink(int32_t id, int32_t link) const;
  Position GetLinkEnd(int32_t id, int32_t link) const;
  int32_t GetLabelCount(int32_t id, int32_t list) const;
  // Null when the number is not below the list's count.
  const char* GetLabel(int32_t id, int32_t label, int32_t list) const;
  int32_t GetSubSlotCount(int32_t id) const;
  // The id of node index k; 0 outside the node list.
  int32_t GetNodeId(int32_t index) const;
  int32_t GetTotalSubSlots() const;

  // The chart as its file holds it ("%d\r\n", then one "@id ..." line per node).
  std::string Format() const;
  // Writes chart\chart%d.xtx as plain text; 1 when it was written, else a
  // message box says that it was not.
  int Write() const;
  // Copies chart\chart%d.xtx to chart\bak\chart%d_<date and time>.bak.
  int Backup() const;
  // The backup's file name for the local time given (digits run together).
  static std::string BackupName(int32_t chart, int32_t year, int32_t month, int32_t day, int32_t hour,
                                int32_t minute, int32_t second);

  // What the reader refused, empty for a well-formed chart.
  const std::string& GetFault() const { return fault_; }

 private:
  struct Node {
    int32_t id = 0;
    Position position;
    int32_t subSlots = 1;
    int32_t firstLink = 0, linkCount = 0;
    std::array<std::vector<std::string>, 2> labels;
  };

  void Read(const CTextTable& tokens, const char* fileName);
  // The node of an id of this chart, or null (also for a chart without nodes).
  const Node* Find(int32_t id) const;
  Node* Find(int32_t id);
  void Refuse(const char* fileName, const std::string& what);

  int32_t chart_;
  int32_t height_ = kMinHeight;
  int32_t highestId_;
  std::array<int32_t, kIdsPerChart> index_{};
  std::vector<Node> nodes_;
  std::vector<int32_t> links_;
  std::string fault_;
};

// The chart of a node id (1..9), or 0 for an id that belongs to no chart.
int32_t ChartOfNode(int32_t id);

/*
 * Reads one chart of linked, labelled nodes from text tokens, answers questions about it, lets
 * nodes be moved and writes it back as text. Read fills three stores that belong together: the
 * nodes in file order, one flat list of links in which each node owns a consecutive run, and an
 * index from id to place in the node list. Damaged records are reported through Refuse and passed
 * over while reading goes on. Format turns the nodes back into the layout Read takes, and Write
 * puts that text in the chart's file.
 */
#include "product/chart_graph.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/encoding.h"
#include "host/debug_log.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "host/system_info.h"
#include "text/text_table.h"

namespace {

// A decimal token as the C runtime reads it (leading digits, optional sign),
// held to lo..hi.
int32_t TokenNumber(const char* token, int32_t lo, int32_t hi) {
  errno = 0;
  // Parsing in 64 bits lets an overlong number end at hi or lo instead of wrapping. A token
  // without digits reads as 0, which is then raised to lo where lo is positive.
  const long long v = std::strtoll(token, nullptr, 10);
  return int32_t(std::clamp<long long>(v, lo, hi));
}

// The first character alone decides between link and label, so a label cannot begin with a digit
// or a minus sign.
bool IsLinkToken(const char* token) { return (token[0] >= '0' && token[0] <= '9') || token[0] == '-'; }

std::string ChartFileName(int32_t chart, bool inverted) {
  char name[32];
  std::snprintf(name, sizeof name, inverted ? "chart\\chart%d.fxf" : "chart\\chart%d.xtx", chart);
  return name;
}

}  // namespace

// With a thousand ids per chart, 3012 belongs to chart 3, while 999 and 10000 give 0, which stands
// for no chart.
int32_t ChartOfNode(int32_t id) {
  return id >= CChartGraph::kIdsPerChart && id < 10 * CChartGraph::kIdsPerChart ? id / CChartGraph::kIdsPerChart
                                                                                 : 0;
}

CChartGraph::CChartGraph(int32_t chart, int inverted) : chart_(chart), highestId_(chart * kIdsPerChart) {
  CTextTable table;
  const std::string name = ChartFileName(chart, inverted != 0);
  // Read copies what it keeps, so the table can go when the constructor ends. If loading fails the
  // chart simply has no nodes.
  if (table.Load(name.c_str(), inverted)) Read(table, name.c_str());
}

CChartGraph::CChartGraph(int32_t chart, const CTextTable& tokens, const char* fileName)
    : chart_(chart), highestId_(chart * kIdsPerChart) {
  Read(tokens, fileName);
}

void CChartGraph::Refuse(const char* fileName, const std::string& what) {
  // Only the first fault is kept, logged and shown, so a badly damaged file opens one message box
  // and not one per record.
  if (!fault_.empty()) return;
  fault_ = what;
  const std::string name = fileName ? fileName : "chart";
  host::DebugLog("[chart] %s: %s", name.c_str(), what.c_str());
  host::ShowMessageBox(name + enc::GetBuiltInTexts().fileDamaged, "ERROR", host::kMbOk);
}

void CChartGraph::Read(const CTextTable& tokens, const char* fileName) {
  const int32_t count = tokens.GetCount();
  if (count <= 0) return;
  height_ = TokenNumber(tokens.GetToken(0), kMinHeight, kMaxHeight);
  const int32_t first = chart_ * kIdsPerChart;
  Node* node = nullptr;
  bool skipping = false;  // inside a refused record
  int32_t place = 0;      // the token's place after its "@"
  for (int32_t i = 1; i < count; ++i) {
    const char* token = tokens.GetToken(i);
    if (!token) break;
    if (token[0] == '@') {
      const int32_t id = TokenNumber(token + 1, INT32_MIN, INT32_MAX);
      node = nullptr;
      place = 0;
      // A refused id sets skipping, which drops the tokens of its record up to the next "@";
      // otherwise they would count as tokens before the first node.
      skipping = id < first || id >= first + kIdsPerChart;
      if (skipping) {
        Refuse(fileName, "node " + std::to_string(id) + " lies outside chart " + std::to_string(chart_));
        continue;
      }
      // Each id has one record, so a chart holds at most a thousand nodes.
      skipping = std::any_of(nodes_.begin(), nodes_.end(), [id](const Node& n) { return n.id == id; });
      // The first record of an id wins and the repeated one is passed over.
      if (skipping) {
        Refuse(fileName, "node " + std::to_string(id) + " is listed twice");
        continue;
      }
      // Taken before the push, the size is the place the new node will get.
      index_[size_t(id - first)] = int32_t(nodes_.size());
      highestId_ = std::max(highestId_, id);
      nodes_.push_back({});
      // The pointer holds only until nodes_ grows again, which happens at the next accepted "@",
      // where it is set anew.
      node = &nodes_.back();
      node->id = id;
      // Links are appended only while their own record is read, so firstLink and linkCount are
      // enough to find a node's run.
      node->firstLink = int32_t(links_.size());
      continue;
    }
    if (skipping) continue;
    if (!node) {
      Refuse(fileName, std::string("\"") + token + "\" stands before the first node");
      // Makes the stray tokens after this one pass silently until a node begins.
      skipping = true;
      continue;
    }
    // In "@1002 2 300 400 1003 Start !Begin" places 1 to 3 give the sub-slots 2 and the position
    // (300, 400); from place 4 on the form of the token decides: link 1003, label "Start" in list
    // 0 and "Begin" in list 1.
    ++place;
    if (place == 1) {
      node->subSlots = TokenNumber(token, 1, kMaxSubSlots);
    } else if (place == 2) {
      node->position.x = TokenNumber(token, -kMaxCoordinate, kMaxCoordinate);
    } else if (place == 3) {
      node->position.y = TokenNumber(token, -kMaxCoordinate, kMaxCoordinate);
    } else if (IsLinkToken(token)) {
      // The target is not checked here: it may lie in another chart, a case GetLinkEnd handles.
      links_.push_back(TokenNumber(token, INT32_MIN, INT32_MAX));
      ++node->linkCount;
    } else {
      const size_t list = token[0] == '!' ? 1 : 0;
      if (node->labels[list].size() >= size_t(kMaxLabels)) {
        Refuse(fileName, "node " + std::to_string(node->id) + " has more than three labels in a list");
        // Only the surplus label is dropped; the rest of the record is still read.
        continue;
      }
      // For list 1 the added offset of 1 skips the "!" mark, which Format puts back.
      node->labels[list].emplace_back(token + list);
    }
  }
}

int CChartGraph::IsInChart(int32_t id) const {
  const int32_t first = chart_ * kIdsPerChart;
  return id >= first && id < first + kIdsPerChart ? 1 : 0;
}

const CChartGraph::Node* CChartGraph::Find(int32_t id) const {
  if (!IsInChart(id) || nodes_.empty()) return nullptr;
  return &nodes_[size_t(index_[size_t(id - chart_ * kIdsPerChart)])];
}

CChartGraph::Node* CChartGraph::Find(int32_t id) {
  // The cast only removes the const added on this line; the object itself is not const here.
  return const_cast<Node*>(static_cast<const CChartGraph*>(this)->Find(id));
}

int32_t CChartGraph::GetNodeIndex(int32_t id) const {
  return IsInChart(id) ? index_[size_t(id - chart_ * kIdsPerChart)] : kNoNode;
}

CChartGraph::Position CChartGraph::GetPosition(int32_t id) const {
  const Node* node = Find(id);
  return node ? node->position : Position{};
}

void CChartGraph::SetPosition(int32_t id, int32_t x, int32_t y) {
  if (Node* node = Find(id)) {
    // These are the limits Read applies, so a moved node keeps its position when the file is
    // loaded again.
    node->position.x = std::clamp(x, -kMaxCoordinate, kMaxCoordinate);
    node->position.y = std::clamp(y, -kMaxCoordinate, kMaxCoordinate);
  }
}

int32_t CChartGraph::GetLinkCount(int32_t id) const {
  const Node* node = Find(id);
  return node ? node->linkCount : 0;
}

int32_t CChartGraph::GetLink(int32_t id, int32_t link) const {
  const Node* node = Find(id);
  // The links of all nodes share one list, so a link number past this node's count would return a
  // link of another node.
  if (!node || link < 0 || link >= node->linkCount) return kNoLink;
  return links_[size_t(node->firstLink + link)];
}

CChartGraph::Position CChartGraph::GetLinkEnd(int32_t id, int32_t link) const {
  const Node* node = Find(id);
  if (!node || link < 0 || link >= node->linkCount) return {};
  const int32_t target = links_[size_t(node->firstLink + link)];
  if (IsInChart(target)) return GetPosition(target);
  // A link that leaves the chart has no node to end at; it keeps this node's x, which makes the
  // line vertical.
  return {node->position.x, 1600};
}

int32_t CChartGraph::GetLabelCount(int32_t id, int32_t list) const {
  const Node* node = Find(id);
  if (!node || list < 0 || list > 1) return 0;
  return int32_t(node->labels[size_t(list)].size());
}

const char* CChartGraph::GetLabel(int32_t id, int32_t label, int32_t list) const {
  const Node* node = Find(id);
  if (!node || list < 0 || list > 1) return nullptr;
  const auto& labels = node->labels[size_t(list)];
  if (label < 0 || label >= int32_t(labels.size())) return nullptr;
  // The text belongs to the node, so the pointer must not be used after the chart is gone.
  return labels[size_t(label)].c_str();
}

int32_t CChartGraph::GetSubSlotCount(int32_t id) const {
  const Node* node = Find(id);
  return node ? node->subSlots : 0;
}

int32_t CChartGraph::GetNodeId(int32_t index) const {
  if (index < 0 || index >= int32_t(nodes_.size())) return 0;
  return nodes_[size_t(index)].id;
}

int32_t CChartGraph::GetTotalSubSlots() const {
  int32_t total = 0;
  for (const Node& node : nodes_) total += node.subSlots;
  return total;
}

// Nodes keep their file order. Within a record the links come before the labels, even if the file
// that was read mixed them.
std::string CChartGraph::Format() const {
  std::string text = std::to_string(height_) + "\r\n";
  for (const Node& node : nodes_) {
    text += "@" + std::to_string(node.id) + " " + std::to_string(node.subSlots) + " " +
            std::to_string(node.position.x) + " " + std::to_string(node.position.y);
    for (int32_t k = 0; k < node.linkCount; ++k) text += " " + std::to_string(links_[size_t(node.firstLink + k)]);
    for (const std::string& label : node.labels[0]) text += " " + label;
    for (const std::string& label : node.labels[1]) text += " !" + label;
    text += "\r\n";
  }
  return text;
}

int CChartGraph::Write() const {
  const std::string text = Format();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // The name is the plain one even for a chart loaded as inverted.
  const std::string name = ChartFileName(chart_, false);
  if (host::WriteGameFileReplacing(name, {bytes, text.size()})) return 1;
  // The author would otherwise lose the moved nodes without a word.
  host::DebugLog("[chart] %s: cannot be written", name.c_str());
  host::ShowMessageBox(name + enc::GetBuiltInTexts().cannotSave, "ERROR", host::kMbOk);
  return 0;
}

std::string CChartGraph::BackupName(int32_t chart, int32_t year, int32_t month, int32_t day, int32_t hour,
                                    int32_t minute, int32_t second) {
  char name[96];
  // Chart 3 on 2031-5-6 at 7:08:09 gives chart3_203156_789.bak, as the numbers are not padded.
  std::snprintf(name, sizeof name, "chart\\bak\\chart%d_%d%d%d_%d%d%d.bak", chart, year, month, day, hour, minute,
                second);
  return name;
}

// Copies the file on disk, not the nodes in memory, so it must run before Write to keep the
// earlier text. A failure is only returned as 0, with no message.
int CChartGraph::Backup() const {
  const host::LocalTime t = host::GetLocalTime();
  const std::string to = BackupName(chart_, t.year, t.month, t.day, t.hour, t.minute, t.second);
  return host::CopyGameFile(ChartFileName(chart_, false), to) ? 1 : 0;
}

// The flow-chart map's print: the whole screen every frame, from the
// backgrounds up to the dialog and the edit texts.
#include <algorithm>
#include <cstdio>

#include "base/encoding.h"
#include "core/common_game.h"
#include "graphics/picture.h"
#include "graphics/primitives.h"
#include "product/chart_map.h"
#include "product/chart_names.h"
#include "text/text_writer.h"
#include "ui/menu.h"
#include "ui/number_display.h"
#include "ui/warning_dialog.h"

namespace {

// Buffer pictures 0 and 1 hold the background and 4 the middle layer; the button pages follow from
// 5. With three pages drawn and 48 cells on each, node numbers 0 to 143 can show.
constexpr int32_t kFirstPageLayer = 5;
constexpr int32_t kDrawnPages = 3;
constexpr int32_t kLabelWindowX = 44, kLabelTextX = 81;
// Index 0 is the lower place and 1 the upper one, chosen by labelUpper_; in both the text starts
// 32 pixels below the window's top.
constexpr int32_t kLabelWindowY[2] = {428, 24}, kLabelTextY[2] = {460, 56};

// A line of 3 pixels (kinds 1-3) or 5 (kinds 0 and 4).
void ThickLine(int x0, int y0, int x1, int y1, const chartmap::Colour& c, bool wide) {
  static constexpr int kThin[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  static constexpr int kWide[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const auto draw = [&](const int (*offsets)[2], int n) {
    for (int i = 0; i < n; ++i)
      DrawLine(x0 + offsets[i][0], y0 + offsets[i][1], x1 + offsets[i][0], y1 + offsets[i][1], c.r, c.g, c.b);
  };
  if (wide)
    draw(kWide, 5);
  else
    draw(kThin, 3);
}

}  // namespace

// Draws from back to front, so the order of the calls decides what covers what: the buttons lie
// over the link lines, and the dialog over the labels. It also moves the minimap's blink and pulse
// counters on, so their speed follows the number of prints.
int32_t CChartMap::Print() {
  if (++mini_.blinkCount >= mapSettings_.miniButtonTime) {
    mini_.blinkCount = 0;
    mini_.blinkPhase ^= 1;
  }
  game_->RequestFullScreenUpdate();
  PrintChartBackground();
  PrintMiddleLayer();
  PrintLinks();
  mapButtons_->Print();
  const CChartProgress& p = *progress_;
  if (const int32_t c = p.GetCurrentChart(); c >= 1 && c <= 9) {
    const size_t look = c == p.GetDisplayedChart() ? 1 : 0;
    pictures_.chartMarker->Blt(mapSettings_.markerX[size_t(c - 1)][look], mapSettings_.markerY[size_t(c - 1)][look], 1);
  }
  PrintMinimap();
  PrintNodes();
  pictures_.compPanel->Blt(0, 0, 1);
  percentDigits_->Print(80, 20, p.GetTotalPercent(), 3, 0);
  percentDigits_->Print(80, 34, p.GetChartPercent(p.GetDisplayedChart()), 3, 0);
  PrintLabels();
  if (dialogOpen_) dialog_->Print(1);
  if (mapSettings_.editMode == 2) PrintEditTexts();
  game_->PrintOptionButton();
  return -1;
}

void CChartMap::PrintChartBackground() {
  // Over the whole scroll range the two stacked pictures move by just one screen: at scroll -300 y
  // is 0, at height_ - 300 it is -600. height_ must not be 0 here.
  const int32_t y = int32_t((-int64_t(scroll_) - 300) * chartmap::kScreenHeight / height_);
  for (int32_t layer = 0; layer < 2; ++layer)
    if (CPicture* back = game_->GetBufferPicture(layer)) back->Blt(0, y + layer * chartmap::kScreenHeight, 0);
}

// Copies the background back over a button's rectangle, which wipes the link lines and middle
// layer drawn there before. The y must be worked out as in PrintChartBackground, or the patch
// would not match its surroundings.
void CChartMap::RestoreUnderNode(int32_t sx, int32_t sy, int32_t w, int32_t h) {
  const int32_t y = int32_t((-int64_t(scroll_) - 300) * chartmap::kScreenHeight / height_);
  for (int32_t layer = 0; layer < 2; ++layer) {
    CPicture* back = game_->GetBufferPicture(layer);
    const int32_t top = y + layer * chartmap::kScreenHeight;
    if (back) back->BltRect(sx, sy, sx, sy - top, w, h, 0);
  }
}

void CChartMap::PrintMiddleLayer() {
  CPicture* middle = game_->GetBufferPicture(4);
  if (!middle) return;
  // This layer moves twice as far as the background and repeats every 600 pixels. At height_ 3600
  // and scroll 600, c is -300 and first is -900, so the rows fall at -900, -300 and 300 and the
  // last two are drawn.
  int32_t c = int32_t((-int64_t(scroll_) - 300) * 1200 / height_);
  if (c < 0) c = -((-c) % chartmap::kScreenHeight);
  const int32_t first = (c <= 0 ? c : c % chartmap::kScreenHeight) - chartmap::kScreenHeight;
  for (int32_t row = 0; row < 3; ++row) {
    const int32_t y = first + row * chartmap::kScreenHeight;
    if (y <= -chartmap::kScreenHeight || y >= chartmap::kScreenHeight) continue;
    // Two copies 800 apart keep the width covered while drift_ runs from 0 to 800.
    middle->Blt(-drift_, y, 1);
    middle->Blt(chartmap::kScreenWidth - drift_, y, 1);
  }
}

void CChartMap::PrintLinks() {
  const CChartProgress& p = *progress_;
  const CChartGraph* graph = p.GetGraph(p.GetDisplayedChart());
  const int32_t halfX = grid_.slotX / 2, halfY = grid_.slotY / 2;
  for (int32_t k = 0; k < graph->GetNodeCount(); ++k) {
    const int32_t node = graph->GetNodeId(k);
    const CChartGraph::Position from = ScreenPositionOf(node);
    for (int32_t j = 0; j < graph->GetLinkCount(node); ++j) {
      const int32_t target = graph->GetLink(node, j);
      if (!graph->IsInChart(target)) continue;
      const CChartGraph::Position to = ScreenPositionOf(target);
      // A long link can cross the screen with both its nodes outside it, one above and one below;
      // without this test its line would vanish.
      const bool across = (from.y < 0 && to.y >= chartmap::kScreenHeight) || (to.y < 0 && from.y >= chartmap::kScreenHeight);
      if (!chartmap::IsVisible(from.x, from.y, grid_) && !chartmap::IsVisible(to.x, to.y, grid_) && !across) continue;
      const bool toDirect = node == jumpSource_ && IsLinkOfCurrent(target) && p.IsDirectLink(target);
      // The last choice is stored as the link's index plus 1, so that 0 can mean no choice; hence
      // j + 1.
      const int32_t kind =
          chartmap::LinkKind(p.GetLastChoice(node) == j + 1, p.IsLinkTaken(node, j), toDirect, target == pointed_);
      // Kind 4 has no fixed colour of its own: it swings between colours 3 and 4, while the other
      // kinds index the table directly.
      const chartmap::Colour colour =
          kind == 4 ? chartmap::PulseColour(mapSettings_.lineColors[3], mapSettings_.lineColors[4], lineCounter_,
                                            mapSettings_.lineColorCount)
                    : mapSettings_.lineColors[size_t(kind)];
      ThickLine(from.x + halfX, from.y + halfY, to.x + halfX, to.y + halfY, colour, kind == 0 || kind == 4);
    }
  }
}

void CChartMap::PrintMinimap() {
  const CChartProgress& p = *progress_;
  const CChartGraph* graph = p.GetGraph(p.GetDisplayedChart());
  pictures_.miniFrame->Blt(chartmap::kMiniX - 4, chartmap::kMiniY - 4, 1);
  for (int32_t k = 0; k < graph->GetNodeCount(); ++k) {
    const int32_t node = graph->GetNodeId(k);
    int32_t kind = 0;
    // The tests go by rank: a link of the current node blinks, and its dot is left out unless
    // blinkPhase is 1, even if the node is also fully seen.
    if (IsLinkOfCurrent(node) && p.IsDirectLink(node)) {
      if (mini_.blinkPhase != 1) continue;
      kind = 3;
    } else if (node == p.GetCurrentNode()) {
      kind = 2;
    } else if (p.IsAllSeen(node)) {
      kind = 1;
    }
    const CChartGraph::Position at = graph->GetPosition(node);
    pictures_.miniDots->BltRect(chartmap::kMiniX + at.x / 10 - 5,
                                chartmap::kMiniY + int32_t(int64_t(at.y) * chartmap::kMiniHeight / height_),
                                kind * 12, 0, 12, 3, 1);
  }
  mini_.pulseCount = (mini_.pulseCount + 1) % mapSettings_.miniWindowTime;
  const int32_t percent = chartmap::PulsePercent(mini_.pulseCount, mapSettings_.miniWindowTime,
                                                 mapSettings_.miniWindowPercent1, mapSettings_.miniWindowPercent2);
  // The middle part is centred on mini_.position, with a 15-pixel cap above it: position 90 and
  // height 30 give y 429, a middle from 444 to 474 and its centre at 459, which is 369 + 90.
  const int32_t y = chartmap::kMiniY + mini_.position - mini_.height / 2 - 15;
  CPicture* w = pictures_.miniWindow.get();
  w->BltTranslucentMasked(chartmap::kMiniX - 4, y, 0, 0, 88, 15, percent);
  w->BltTranslucentMasked(chartmap::kMiniX - 4, y + 15, 0, 15, 88, mini_.height, percent);
  w->BltTranslucentMasked(chartmap::kMiniX - 4, y + 15 + mini_.height, 0, 75, 88, 14, percent);
}

// The current node gets its look only while its chart is displayed. Both passes of PrintNodes call
// this, so the restored area and the drawn button agree in size.
chartmap::NodeLook CChartMap::LookOfNode(int32_t node) const {
  const CChartProgress& p = *progress_;
  const chartmap::Zooms zooms{pulseZoom_, mapSettings_.selectButtonMulti, mapSettings_.selectButtonMulti2};
  return chartmap::LookOf(IsLinkOfCurrent(node) && p.IsDirectLink(node), p.IsSeen(node), p.IsNodeOn(node),
                          node == p.GetCurrentNode() && IsCurrentChartDisplayed(), node == pointed_, zooms);
}

void CChartMap::PrintNodes() {
  const CChartProgress& p = *progress_;
  const CChartGraph* graph = p.GetGraph(p.GetDisplayedChart());
  // All areas are restored before the first button is drawn. In a single pass, restoring under a
  // zoomed button could wipe part of a neighbour that was already drawn.
  for (int32_t k = 0; k < graph->GetNodeCount(); ++k) {
    const int32_t node = graph->GetNodeId(k);
    const CChartGraph::Position s = ScreenPositionOf(node);
    if (!chartmap::IsVisible(s.x, s.y, grid_)) continue;
    const chartmap::NodeLook look = LookOfNode(node);
    const int32_t w = look.zoom * grid_.slotX / 100, h = look.zoom * grid_.slotY / 100;
    RestoreUnderNode(s.x + (grid_.slotX - w) / 2, s.y + (grid_.slotY - h) / 2, w, h);
  }
  for (int32_t k = 0; k < graph->GetNodeCount(); ++k) {
    const int32_t node = graph->GetNodeId(k);
    const CChartGraph::Position s = ScreenPositionOf(node);
    if (!chartmap::IsVisible(s.x, s.y, grid_)) continue;
    const chartmap::NodeLook look = LookOfNode(node);
    PrintNode(node, look, s.x, s.y);
    PrintMarks(node, look, s.x, s.y);
  }
}

void CChartMap::PrintNode(int32_t node, const chartmap::NodeLook& look, int32_t sx, int32_t sy) {
  if (look.state == -1) {
    pictures_.unavailable->Blt(sx, sy, 1);
    return;
  }
  const int32_t chart = progress_->GetDisplayedChart();
  // Taking the chart's thousands off gives the cell number: node 2053 of chart 2 is number 53,
  // which with 48 cells of 200 x 50 a page is page 1 at (200, 50).
  const chartmap::Cell cell = chartmap::CellOf(node - chart * 1000, grid_);
  if (cell.page >= kDrawnPages) return;
  CPicture* page = game_->GetBufferPicture(kFirstPageLayer + cell.page);
  if (!page) return;
  const int32_t w = grid_.slotX, h = grid_.slotY;
  const int32_t zw = look.zoom * w / 100, zh = look.zoom * h / 100;
  // Half the growth goes to each side, so a zoomed button keeps its centre: 140 percent of 200 is
  // 280, which starts 40 pixels further left.
  const int32_t zx = sx + (w - zw) / 2, zy = sy + (h - zh) / 2;
  switch (look.state) {
    case 0:
      page->BltRect(sx, sy, cell.x, cell.y, w, h, 1);
      break;
    case 1:
    case 2:
      page->BltZoom(zx, zy, zw, zh, cell.x, cell.y, w, h, 80, 1);
      break;
    case 3:
      page->BltRect(sx, sy, cell.x, cell.y, w, h, 1);
      pictures_.currentFrame->Blt(sx, sy, 1);
      break;
    case 4: {
      page->BltZoom(zx, zy, zw, zh, cell.x, cell.y, w, h, 100, 1);
      CPicture* frame = pictures_.currentFrame.get();
      frame->BltZoom(zx, zy, zw, zh, 0, 0, frame->GetWidth(), frame->GetHeight(), 100, 1);
      break;
    }
    case 5:
      page->BltGray(sx, sy, cell.x, cell.y, w, h, 1);
      break;
    default:
      break;
  }
}

void CChartMap::PrintMarks(int32_t node, const chartmap::NodeLook& look, int32_t sx, int32_t sy) {
  const CChartProgress& p = *progress_;
  const int32_t n = std::min(p.GetGraphOfNode(node)->GetSubSlotCount(node), CChartProgress::kMaxCountedSubSlots);
  // A node with one sub-slot shows its mark once that is seen; one with several shows the whole
  // row as soon as one is seen. With no sub-slots the test passes, but the loop below draws
  // nothing.
  if (n <= 1 ? !p.AreAllSubSlotsSeen(node) : !p.IsAnySubSlotSeen(node)) return;
  int32_t shiftX = 0, shiftY = 0, spread = 100;
  // These states are drawn zoomed, so the marks start further out by half the growth and stand
  // wider apart: with a step of 20 and a spread of 120, the mark with k 2 moves 8 pixels on.
  if (look.state == 1 || look.state == 2 || look.state == 4) {
    shiftX = (look.zoom * grid_.slotX / 100 - grid_.slotX) / 2;
    shiftY = (look.zoom * grid_.slotY / 100 - grid_.slotY) / 2;
    spread = look.state == 2 ? pulseZoom_ : mapSettings_.buttonMulti;
  }
  const Settings& s = mapSettings_;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t x = sx + s.compPrintX + k * s.compNextX - shiftX + k * s.compNextX * (spread - 100) / 100;
    const int32_t y = sy + s.compPrintY + k * s.compNextY - shiftY;
    if (p.IsSubSlotSeen(node, k + 1) || n <= 1)
      pictures_.comp->BltRect(x, y, 0, 0, s.compSizeX, s.compSizeY, 1);
    else
      pictures_.comp->BltTranslucentMasked(x, y, 0, 0, s.compSizeX, s.compSizeY, s.compPercent);
  }
}

void CChartMap::PrintLabels() {
  if (labelNode_ == -1) return;
  const size_t place = size_t(labelUpper_ ? 1 : 0);
  pictures_.labelWindow->Blt(kLabelWindowX, kLabelWindowY[place], 1);
  const CChartGraph* graph = progress_->GetGraph(progress_->GetDisplayedChart());
  if (!graph->IsInChart(labelNode_)) return;
  CTextWriter* writer = game_->GetMessagePrinter();
  if (!writer) return;
  const int32_t list = chartmap::LabelList(progress_->IsSeen(labelNode_), graph->GetLabelCount(labelNode_, 1));
  for (int32_t i = 0; i < graph->GetLabelCount(labelNode_, list); ++i)
    writer->Print(kLabelTextX, kLabelTextY[place] + 28 * i, graph->GetLabel(labelNode_, i, list), 20, 255, 255, 255,
                  0, -1, -1);
}

void CChartMap::PrintEditTexts() {
  CTextWriter* writer = game_->GetMessagePrinter();
  if (!writer) return;
  char text[96];
  if (saveMessageCount_ > 0) {
    std::snprintf(text, sizeof text, enc::GetBuiltInTexts().chartSaved, saveMessageChart_);
    writer->Print(350, 300, text, 16, 255, 255, 255, 0, -1, -1);
  }
  if (drag_.node != -1) {
    // Shows the position stored in the graph, in map pixels, not the place on screen.
    const CChartGraph::Position at = progress_->GetGraph(progress_->GetDisplayedChart())->GetPosition(drag_.node);
    std::snprintf(text, sizeof text, enc::GetBuiltInTexts().chartSlot, drag_.node, at.x, at.y);
    writer->Print(200, 0, text, 16, 255, 255, 255, 0, -1, -1);
  }
}

// The flow-chart map's calc: scrolling, pointing and choosing nodes, the map
// buttons, the dialog, the system keys and the edit mode's node dragging.
#include <algorithm>

#include "core/common_game.h"
#include "core/mode_table.h"
#include "product/chart_map.h"
#include "ui/button_result.h"
#include "ui/menu.h"
#include "ui/mouse_state.h"
#include "ui/warning_dialog.h"

namespace {

constexpr int32_t kLabelLowerY = 428, kLabelUpperY = 24, kLabelHeight = 144;
// Counted down once per CalcEdit call after a chart was written.
constexpr int32_t kSaveMessageFrames = 70;

// True for a click as well as for the animation after it; CalcSystemKeys then ends the frame's
// input there, so that the nodes beneath do not react.
bool IsAnimating(int32_t r) {
  const int32_t code = GetButtonResultCode(r);
  return code == kButtonClicked || code == kButtonAnimating;
}

}  // namespace

// Only y scrolls: a node at y 1000 with scroll 700 is at 300 on the screen, and x is the chart's
// own.
CChartGraph::Position CChartMap::ScreenPositionOf(int32_t node) const {
  const CChartGraph::Position at = progress_->GetGraph(progress_->GetDisplayedChart())->GetPosition(node);
  return {at.x, at.y - scroll_};
}

int CChartMap::IsOnScreen(int32_t node) const {
  const CChartGraph::Position s = ScreenPositionOf(node);
  return chartmap::IsVisible(s.x, s.y, grid_) ? 1 : 0;
}

int CChartMap::IsCurrentChartDisplayed() const {
  return progress_->GetDisplayedChart() == progress_->GetCurrentChart() ? 1 : 0;
}

// Looks in the current chart's graph, whichever chart is displayed, and answers 0 for a node
// outside that chart even if a link leads to it.
int CChartMap::IsLinkOfCurrent(int32_t node) const {
  const CChartProgress& p = *progress_;
  const CChartGraph* graph = p.GetGraph(p.GetCurrentChart());
  if (!graph || !graph->IsInChart(node)) return 0;
  for (int32_t j = 0; j < graph->GetLinkCount(p.GetCurrentNode()); ++j)
    if (graph->GetLink(p.GetCurrentNode(), j) == node) return 1;
  return 0;
}

// Going from last to first gives the later node where buttons overlap. A node the test turns down
// does not block one beneath it, as the search goes on. The right and lower edges are exclusive,
// so buttons that touch share no pixel.
template <class Accept>
int32_t CChartMap::NodeUnderPointer(Accept accept) const {
  const CChartGraph* graph = progress_->GetGraph(progress_->GetDisplayedChart());
  const Point at = mouseState_->GetPosition();
  for (int32_t k = graph->GetNodeCount() - 1; k >= 0; --k) {
    const int32_t node = graph->GetNodeId(k);
    if (!IsOnScreen(node) || !accept(node)) continue;
    const CChartGraph::Position s = ScreenPositionOf(node);
    if (at.x >= s.x && at.x < s.x + grid_.slotX && at.y >= s.y && at.y < s.y + grid_.slotY) return node;
  }
  return -1;
}

int32_t CChartMap::Calc() {
  const int32_t chart = progress_->GetDisplayedChart();
  // Adding a screen width before the remainder keeps the drift from 0 to one less than the width.
  // The default speed of -1 moves it forward by 1 a frame.
  drift_ = (drift_ - mapSettings_.scrollSpeedX[size_t(chart)] + chartmap::kScreenWidth) % chartmap::kScreenWidth;
  // The background goes on drifting behind an open dialog, while the pulse and line counters below
  // stand still.
  if (dialogOpen_) return CalcDialog();
  pulseCounter_ = (pulseCounter_ + 1) % mapSettings_.buttonMultiCount;
  pulseZoom_ = chartmap::PulseZoom(pulseCounter_, mapSettings_.buttonMultiCount, mapSettings_.buttonMulti);
  lineCounter_ = (lineCounter_ + 1) % mapSettings_.lineColorCount;
  if (mapSettings_.editMode == 2) return CalcEdit();
  return CalcNormal();
}

int32_t CChartMap::OpenSystemMenu() { return game_->PrepareSystemScreens(mode::kSystemMenu, mode::kChartMap); }

// Asks the option button first, then the map buttons, then the shortcut keys, and stops at the
// first that acts. *result is set only when 1 is returned, so callers must not read it after a 0.
int CChartMap::CalcSystemKeys(int32_t* result) {
  const int32_t r = game_->CalcOptionButton();
  if (r != kButtonNothing) {
    mapButtons_->Calc(nullptr);
    if (DecodeButtonResult3(r) == 0) {
      *result = OpenSystemMenu();
      return 1;
    }
    if (IsAnimating(r)) {
      *result = -1;
      return 1;
    }
  }
  const int32_t m = mapButtons_->Calc(inputState_);
  const int32_t d = DecodeButtonResult(m);
  if (d >= 0 && d < CChartProgress::kCharts) {
    ChangeChart(d + 1, 1);
    *result = -1;
    return 1;
  }
  if (IsAnimating(m)) {
    *result = -1;
    return 1;
  }
  const int32_t key = game_->CheckShortcutKeys(mode::kChartMap);
  // The system menu needs its screens prepared first, so it does not take the plain EndMode road
  // of the other keys.
  if (key == mode::kSystemMenu) {
    *result = OpenSystemMenu();
    return 1;
  }
  if (key != -1) {
    *result = EndMode(key);
    return 1;
  }
  return 0;
}

// A return of 1 means the minimap or wheel used this frame's input; callers then leave nodes alone
// and return *result, which is always -1.
int CChartMap::CalcMinimapAndWheel(int32_t* result) {
  const Point at = mouseState_->GetPosition();
  *result = -1;
  if (mini_.dragging) {
    // Measured from where the drag began rather than from the last frame, so the window keeps its
    // distance to the pointer. From position 40, a pointer 30 lower gives 70 before the clamp.
    // Here the scroll follows the window, the reverse of ScrollTo.
    mini_.position = std::clamp(mini_.dragStartPosition + at.y - mini_.dragStartY, 0, chartmap::kMiniHeight);
    scroll_ = chartmap::ClampScroll(chartmap::ScrollOfMiniWindow(mini_.position, height_), height_);
    if (!mouseState_->IsDown(CMouseState::kLeft)) mini_.dragging = 0;
    return 1;
  }
  // position is the window's middle: at position 40 and height 60 it reaches from 10 to 70 below
  // the top of the minimap.
  const int32_t windowY = chartmap::kMiniY + mini_.position;
  if (mouseState_->IsDown(CMouseState::kLeft) && at.x - chartmap::kMiniX >= 0 &&
      at.x - chartmap::kMiniX < chartmap::kMiniWidth && at.y >= windowY - mini_.height / 2 &&
      at.y <= windowY + mini_.height / 2) {
    mini_.dragging = 1;
    mini_.dragStartPosition = mini_.position;
    mini_.dragStartY = at.y;
    return 1;
  }
  if (const int32_t wheel = mouseState_->GetWheel(); wheel != 0) {
    // A negative wheel value scrolls down the chart, a positive one up.
    ScrollTo(scroll_ + (wheel < 0 ? mapSettings_.scrollSpeed : -mapSettings_.scrollSpeed));
    return 1;
  }
  return 0;
}

int32_t CChartMap::CalcNormal() {
  CChartProgress& p = *progress_;
  CChartGraph* graph = p.GetGraph(p.GetDisplayedChart());
  const Point at = mouseState_->GetPosition();
  // A drag under way takes the whole frame, so no button, key or node is tried until the right
  // button is released.
  if (drag_.node != -1) {
    if (!mouseState_->IsDown(CMouseState::kRight)) {
      drag_.node = -1;
      return -1;
    }
    graph->SetPosition(drag_.node, std::clamp(drag_.startX + at.x - drag_.mouseX, 150, 700),
                       std::clamp(drag_.startY + at.y - drag_.mouseY, 0, height_ + 290));
    return -1;
  }
  if (mouseState_->IsDown(CMouseState::kRight)) {
    if (const int32_t node = NodeUnderPointer([](int32_t) { return true; }); node != -1) {
      const CChartGraph::Position start = graph->GetPosition(node);
      drag_ = {node, start.x, start.y, at.x, at.y};
      return -1;
    }
  }
  if (int32_t r; CalcSystemKeys(&r)) return r;

  // The two limits lie apart so that the label window does not flicker between places. It goes up
  // at y 364 or more and comes down below 232; from 232 to 363 it stays where it is.
  if (!labelUpper_ && at.y >= kLabelLowerY - 64) labelUpper_ = 1;
  else if (labelUpper_ && at.y < kLabelUpperY + kLabelHeight + 64) labelUpper_ = 0;

  if (int32_t r; CalcMinimapAndWheel(&r)) return r;

  previousPointed_ = pointed_;
  const bool currentShown = IsCurrentChartDisplayed() != 0;
  // The nodes that may be chosen: links of the current node while its chart is shown and, if
  // allClickOk is set, nodes that are on and seen.
  pointed_ = NodeUnderPointer([&](int32_t node) {
    return (currentShown && IsLinkOfCurrent(node)) || (mapSettings_.allClickOk && p.IsOnAndSeen(node));
  });
  // Kept apart from pointed_, since a seen node may show its labels without being open to a
  // choice. An unseen direct link is tried only when no seen node lies under the pointer.
  labelNode_ = NodeUnderPointer([&](int32_t node) { return p.IsSeen(node) != 0; });
  if (labelNode_ == -1)
    labelNode_ = NodeUnderPointer([&](int32_t node) { return IsLinkOfCurrent(node) && p.IsDirectLink(node); });
  // Plays on entering a node, not on each frame the pointer rests there.
  if (pointed_ != -1 && pointed_ != previousPointed_) PlaySoundSetting(mapSettings_.overSound);

  if (!mouseState_->IsTriggered(CMouseState::kLeft) || pointed_ == -1) return -1;
  // A link of the current node is taken at once, also into another chart
  // shown on the map.
  const bool direct = p.IsDirectLink(pointed_) != 0;
  const bool seen = mapSettings_.allClickOk && p.IsOnAndSeen(pointed_);
  if (!direct && !seen) return -1;
  PlaySoundSetting(mapSettings_.selectSound);
  chosen_ = pointed_;
  // A direct link, or a map with warnings off, ends the mode at once. Otherwise chosen_ waits for
  // the dialog and chosenFlag_ stays 0 until OK. The flag is set before EndMode so that OnFinish
  // finds it.
  if (direct || !mapSettings_.warningPrintFlag) {
    chosenFlag_ = 1;
    return EndMode(-1);
  }
  dialogOpen_ = 1;
  dialog_->Open();
  dialog_->GetButtons().Reset();
  return -1;
}

int32_t CChartMap::CalcDialog() {
  const int32_t r = dialog_->Calc(inputState_);
  if (r == kButtonNothing) return -1;
  const int32_t d = DecodeButtonResult3(r);
  if (d == CWarningDialog::kOk) {
    dialogOpen_ = 0;
    dialog_->Close();
    chosenFlag_ = 1;
    return EndMode(-1);
  }
  // chosen_ keeps the refused node, which does no harm because OnFinish acts on chosenFlag_ alone.
  // The full update redraws what the dialog covered.
  if (d == CWarningDialog::kCancel) {
    dialogOpen_ = 0;
    dialog_->Close();
    game_->RequestFullScreenUpdate();
  }
  return -1;
}

// Takes the place of CalcNormal in edit mode, so no node can be chosen and the option button and
// shortcut keys are not asked.
int32_t CChartMap::CalcEdit() {
  CChartProgress& p = *progress_;
  CChartGraph* graph = p.GetGraph(p.GetDisplayedChart());
  const Point at = mouseState_->GetPosition();
  if (saveMessageCount_ > 0) --saveMessageCount_;
  // The message count starts only when the write succeeded. The chart number is kept with it
  // because another chart may be shown before the message has run out.
  if (mouseState_->IsTriggered(CMouseState::kMiddle) && graph->Write()) {
    saveMessageCount_ = kSaveMessageFrames;
    saveMessageChart_ = p.GetDisplayedChart();
  }
  const int32_t m = mapButtons_->Calc(inputState_);
  if (const int32_t d = DecodeButtonResult(m); d >= 0 && d < CChartProgress::kCharts) {
    ChangeChart(d + 1, 0);
    // The old pointer still names the chart left behind; without this, a drag would move nodes
    // there.
    graph = p.GetGraph(p.GetDisplayedChart());
  }
  if (int32_t r; CalcMinimapAndWheel(&r)) return r;
  if (drag_.node != -1) {
    if (mouseState_->IsDown(CMouseState::kLeft))
      graph->SetPosition(drag_.node, drag_.startX + at.x - drag_.mouseX, drag_.startY + at.y - drag_.mouseY);
    else
      drag_.node = -1;
    return -1;
  }
  drift_ = (drift_ + 1) % chartmap::kScreenWidth;
  if (mouseState_->IsDown(CMouseState::kLeft)) {
    if (const int32_t node = NodeUnderPointer([](int32_t) { return true; }); node != -1) {
      const CChartGraph::Position start = graph->GetPosition(node);
      // Keeps both the node's place and the pointer's, so later frames move it by the difference:
      // a node from y 500 grabbed at 200 is at 560 when the pointer reaches 260.
      drag_ = {node, start.x, start.y, at.x, at.y};
    }
  }
  return -1;
}

// The flow-chart map (mode 51): one of the nine charts as a tall scrolling
// map of node buttons over a two-layer background, with link lines,
// completion marks, a minimap with a draggable window, the nine map buttons,
// a label window, the completion panel and an OK/Cancel dialog. The player
// jumps along a link of the current node, or back to a node already seen;
// the map then records the choice, restores the game stored at that node
// when it is no direct link, and lets the script run on. The edit mode
// (editMode 2) drags nodes and writes the chart files back. The map owns the
// chart progress, which the product's script functions reach through it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/common_general.h"
#include "product/chart_map_layout.h"
#include "product/chart_progress.h"

class CMenu;
class CNumberDisplay;
class CPicture;
class CWarningDialog;

class CChartMap : public CCommonGeneral {
 public:
  explicit CChartMap(CCommonGame* game);
  ~CChartMap() override;

  void Init() override;
  int32_t Calc() override;
  int32_t Print() override;
  void OnFinish() override;
  // Shows the displayed chart: its pictures, its map button, its height and
  // the scroll held to it.
  void LoadChart();

  CChartProgress& GetProgress() { return *progress_; }
  const CChartProgress& GetProgress() const { return *progress_; }
  // A saved game's EXT1 payload restores the play's chart state and closes the dialog.
  void LoadExtension(std::span<const uint8_t> payload);

  struct Settings {
    int32_t chartAngouFlag = 0;
    int32_t slotSizeX = 200, slotSizeY = 50;
    std::string fileNameComp = "ta_compmark";
    int32_t compPrintX = 60, compPrintY = 5, compSizeX = 16, compSizeY = 16, compNextX = 16, compNextY = 0;
    int32_t compPercent = 20;
    int32_t basicChartNumber = 8;
    int32_t allClickOk = 1;
    int32_t editMode = 0;
    std::array<chartmap::Colour, 5> lineColors{{{128, 180, 255}, {36, 99, 192}, {62, 85, 101}, {191, 217, 255},
                                               {72, 148, 255}}};
    int32_t miniButtonTime = 10;
    std::array<int32_t, 10> scrollSpeedX{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t miniWindowTime = 30, miniWindowPercent1 = 30, miniWindowPercent2 = 90;
    int32_t scrollSpeed = 20;
    // The current-chart marker of chart c in look l at markerX[c - 1][l - 1].
    std::array<std::array<int32_t, 2>, 9> markerX{}, markerY{};
    int32_t selectSound = -1, overSound = -1;
    int32_t buttonMulti = 140, buttonMultiCount = 40, selectButtonMulti = 140, selectButtonMulti2 = 120;
    int32_t lineColorCount = 20;
    int32_t warningPrintFlag = 1;
  };
  const Settings& GetSettings() const { return mapSettings_; }

  // State the tests and the product read.
  int32_t GetScroll() const { return scroll_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetMiniWindowPosition() const { return mini_.position; }
  int32_t GetMiniWindowHeight() const { return mini_.height; }
  int32_t GetPointedNode() const { return pointed_; }
  int32_t GetLabelNode() const { return labelNode_; }
  int32_t GetChosenNode() const { return chosen_; }
  int32_t GetJumpSource() const { return jumpSource_; }
  int IsDialogOpen() const { return dialogOpen_; }
  CMenu* GetMapButtons() const { return mapButtons_.get(); }
  // The top left of a node's button on the screen.
  CChartGraph::Position ScreenPositionOf(int32_t node) const;
  const chartmap::Grid& GetGrid() const { return grid_; }
  int32_t GetPageCount(int32_t chart) const;
  // Reads and decodes ahead the pictures the map's next opening loads.
  void PreloadChartPictures() const;

 private:
  // A picture the look at a chart loads, with its name; button: the map
  // button it is the picture of, or -1 for a layer's.
  struct PictureToLoad {
    CPicture* picture;
    std::string name;
    int32_t button;
  };
  // The chart the map shows when it opens: the one the variable for it
  // names, else the current place's.
  int32_t ChartToShow() const;
  std::vector<PictureToLoad> ChartPictures(int32_t chart) const;
  Settings ReadSettings();
  int32_t CalcNormal();
  int32_t CalcDialog();
  int32_t CalcEdit();
  // The option button and the shortcut keys: a result when one of them acts.
  int CalcSystemKeys(int32_t* result);
  int32_t OpenSystemMenu();
  int CalcMinimapAndWheel(int32_t* result);
  void ScrollTo(int32_t scroll);
  // The node of the displayed chart under the pointer among those the test
  // accepts, searched from the last node to the first; -1 for none.
  template <class Accept>
  int32_t NodeUnderPointer(Accept accept) const;
  int IsOnScreen(int32_t node) const;
  int IsCurrentChartDisplayed() const;
  // The current node's link to a node of the displayed chart.
  int IsLinkOfCurrent(int32_t node) const;
  void ChangeChart(int32_t chart, int reloadAll);
  void LoadChartPictures();

  void PrintChartBackground();
  void PrintMiddleLayer();
  void PrintLinks();
  void PrintMinimap();
  void RestoreUnderNode(int32_t sx, int32_t sy, int32_t w, int32_t h);
  void PrintNodes();
  void PrintNode(int32_t node, const chartmap::NodeLook& look, int32_t sx, int32_t sy);
  void PrintMarks(int32_t node, const chartmap::NodeLook& look, int32_t sx, int32_t sy);
  void PrintLabels();
  void PrintEditTexts();
  chartmap::NodeLook LookOfNode(int32_t node) const;

  Settings mapSettings_;
  chartmap::Grid grid_;
  std::unique_ptr<CChartProgress> progress_;
  std::array<int32_t, 10> pageCounts_{};
  // Availability of the map buttons.
  std::array<int32_t, 8> mapOnVariables_{};
  int32_t mapOpen9Variable_ = -1;

  struct Pictures {
    std::unique_ptr<CPicture> comp, labelWindow, currentFrame, chartMarker, compPanel, unavailable, miniDots,
        miniFrame, miniWindow;
  };
  Pictures pictures_;
  // The box of the first of the map's pictures that is missing or broken,
  // said when the map is opened: a game that never opens it may leave them out.
  std::string pictureFault_;
  std::unique_ptr<CNumberDisplay> percentDigits_;
  std::unique_ptr<CMenu> mapButtons_;
  std::unique_ptr<CWarningDialog> dialog_;

  int32_t scroll_ = -300, height_ = 1800;
  int32_t drift_ = 0;
  int32_t pointed_ = -1, previousPointed_ = -1, labelNode_ = -1;
  int32_t chosen_ = -1, chosenFlag_ = 0;
  int32_t jumpSource_ = 1001, jumpSourceChart_ = 1;
  struct Minimap {
    int32_t position = 0, height = 60;
    int32_t dragging = 0, dragStartPosition = 0, dragStartY = 0;
    int32_t blinkCount = 0, blinkPhase = 0, pulseCount = 0;
  };
  Minimap mini_;
  int32_t labelUpper_ = 0;
  int32_t pulseCounter_ = 0, pulseZoom_ = 100, lineCounter_ = 0;
  int32_t dialogOpen_ = 0;
  struct Drag {
    int32_t node = -1, startX = 0, startY = 0, mouseX = 0, mouseY = 0;
  };
  Drag drag_;
  int32_t saveMessageCount_ = 0, saveMessageChart_ = 0;
};

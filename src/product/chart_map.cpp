/*
 * Brings a chart on to the map and, when the map closes, turns the player's choice into progress.
 * The constructor reads the settings first, because the grid, the chart progress and the page
 * counts are built from them. Init then picks the chart, sets the scroll and the map buttons and
 * ends in LoadChart, which ChangeChart also uses when another chart is fully loaded. The choice
 * reaches OnFinish through chosen_ and chosenFlag_, and OnFinish compares it with the jumpSource_
 * noted by Init to tell a followed link from a jump. The seen and taken records are written when
 * the map is destroyed.
 */
#include "product/chart_map.h"

#include <algorithm>
#include <cstdio>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "graphics/picture_pack.h"
#include "graphics/picture_preload.h"
#include "graphics/picture_system.h"
#include "host/debug_log.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "product/chart_names.h"
#include "ui/menu.h"
#include "ui/number_display.h"
#include "ui/picture_pool.h"
#include "ui/warning_dialog.h"

namespace {

// Buffer layers from here on hold the node button pages, one layer a page: page index 0 is layer 5
// and page index 2 is layer 7.
constexpr int32_t kFirstPageLayer = 5;
// Only the first three pages of node buttons are drawn.
constexpr int32_t kDrawnPages = 3;

// Loads one of the map's own pictures. One that is missing or broken is
// logged, and the first such is kept in *fault for the map to say (in debug
// mode the loader says a missing picture itself).
void LoadMapPicture(CPicture* picture, const std::string& name, std::string* fault) {
  // The second read is made only after a failed load, to tell a file that is there but cannot be
  // decoded from one that is not there.
  if (picture->LoadDWQ(name.c_str())) return;
  host::FileBytes bytes;
  const bool there = ReadPictureFile("dwq\\" + name + ".dwq", name, &bytes);
  host::DebugLog("[chart] %s: the picture is %s\n", name.c_str(), there ? "broken" : "missing");
  // An earlier fault is never overwritten, so the box names the first picture that failed; later
  // ones appear in the log alone.
  if (!fault->empty() || (!there && IsMissingPictureMessageOn())) return;
  const enc::BuiltInTexts& texts = enc::GetBuiltInTexts();
  *fault = name + (there ? texts.fileDamaged : texts.fileNotFound);
}

// Gives back a picture object even when loading fails, so the members of pictures_ are never null;
// the failure shows only in the log and in *fault.
std::unique_ptr<CPicture> SysPicture(const std::string& name, std::string* fault) {
  auto picture = std::make_unique<CPicture>();
  LoadMapPicture(picture.get(), "sys\\" + name, fault);
  return picture;
}

}  // namespace

// mapSettings_ is declared before grid_ and so is filled before MakeGrid reads the slot sizes.
// Swapping the two members in the class would build the grid from settings not yet constructed.
CChartMap::CChartMap(CCommonGame* game)
    : CCommonGeneral(game), mapSettings_(ReadSettings()), grid_(chartmap::MakeGrid(mapSettings_.slotSizeX, mapSettings_.slotSizeY)) {
  ownMode_ = mode::kChartMap;
  progress_ = std::make_unique<CChartProgress>(game, mapSettings_.basicChartNumber, mapSettings_.chartAngouFlag);
  // Indexed by the chart number itself, so entry 0 stays unused. A chart without a graph keeps a
  // page count of 0, and ChartPictures then lists no button pages for it.
  for (int32_t c = 1; c <= CChartProgress::kCharts; ++c)
    if (const CChartGraph* graph = progress_->GetGraph(c)) pageCounts_[size_t(c)] = chartmap::PageCount(graph->GetHighestId(), c, grid_);
  for (size_t c = 0; c < mapOnVariables_.size(); ++c) mapOnVariables_[c] = FindProductVariable(game, kMapOnNames[c]);
  mapOpen9Variable_ = FindProductVariable(game, kMapOpen9Name);
  // The folder is made before the copies that go into it, and both come before any node can be
  // dragged, so the backups hold the charts as they were when the map was created.
  if (mapSettings_.editMode == 2) {
    host::CreateGameFolder("chart\\bak");
    for (int32_t c = 1; c <= CChartProgress::kCharts; ++c) progress_->GetGraph(c)->Backup();
  }

  pictures_.comp = SysPicture(mapSettings_.fileNameComp, &pictureFault_);
  pictures_.labelWindow = SysPicture("ta_chart_meswin1", &pictureFault_);
  pictures_.currentFrame = SysPicture("ta_chart_buttoncur", &pictureFault_);
  pictures_.chartMarker = SysPicture("ta_chartmap_cur01", &pictureFault_);
  pictures_.compPanel = SysPicture("ta_chart_comp", &pictureFault_);
  pictures_.unavailable = SysPicture("ta_chart_button0", &pictureFault_);
  pictures_.miniDots = SysPicture("ta_chart_minimap01", &pictureFault_);
  pictures_.miniFrame = SysPicture("ta_chart_minimap02", &pictureFault_);
  pictures_.miniWindow = SysPicture("ta_chart_minimap03", &pictureFault_);
  percentDigits_ = std::make_unique<CNumberDisplay>(game->GetCachedPicture("ta_chart_font01", 0), 11, 18, 3, 10, 0, 1, 0);
  mapButtons_ = std::make_unique<CMenu>(settings_.GetTable(), "grow", backgroundPicture_, 9, nullptr);
  CWarningDialog::Defaults defaults;
  // The dialog takes pool pictures 0 and 1; ChartPictures therefore starts the map buttons at pool
  // picture 2.
  defaults.okPool = 0;
  defaults.cancelPool = 1;
  dialog_ = std::make_unique<CWarningDialog>(settings_.GetTable(), backgroundPicture_, sparePicture_, defaults);
}

// The body runs before the members are destroyed, so progress_ is still alive for both writes.
CChartMap::~CChartMap() {
  progress_->WriteSeenFile();
  progress_->WriteTakenFile();
}

// Runs while mapSettings_, the first member, is being initialised. Only the base class is ready by
// then, so nothing here may touch progress_, grid_ or another member of the map.
CChartMap::Settings CChartMap::ReadSettings() {
  LoadSettings("chart", 64);
  LoadFadeSettings();
  LoadMusicSettings();
  Settings s;
  // The limits apply only to a value that was found. The pair INT32_MIN, INT32_MAX takes the
  // number as it stands, as for flags and sound numbers.
  const auto read = [this](const char* key, int32_t* value, int32_t lo, int32_t hi) {
    if (GetSettingInt(value, key)) *value = std::clamp(*value, lo, hi);
  };
  read("chartAngouFlag", &s.chartAngouFlag, INT32_MIN, INT32_MAX);
  read("slotSizeX", &s.slotSizeX, 1, chartmap::kScreenWidth);
  read("slotSizeY", &s.slotSizeY, 1, chartmap::kScreenHeight);
  if (const char* name = nullptr; GetSettingString(&name, "fileNameComp") && name) s.fileNameComp = name;
  read("compPrintX", &s.compPrintX, -1000, 1000);
  read("compPrintY", &s.compPrintY, -1000, 1000);
  read("compSizeX", &s.compSizeX, 0, 1000);
  read("compSizeY", &s.compSizeY, 0, 1000);
  // The step from mark to mark starts as the mark's width, so a setting with compSizeX 24 and no
  // compNextX uses 24 and not the built-in 16.
  s.compNextX = s.compSizeX;
  read("compNextX", &s.compNextX, -1000, 1000);
  read("compNextY", &s.compNextY, -1000, 1000);
  read("compPercent", &s.compPercent, 0, 100);
  // Held to 8 because this number governs the first eight map buttons only; the ninth follows its
  // own variable in Init.
  read("basicChartNumber", &s.basicChartNumber, 0, 8);
  read("allClickOk", &s.allClickOk, INT32_MIN, INT32_MAX);
  read("editMode", &s.editMode, INT32_MIN, INT32_MAX);
  char key[48];
  for (int32_t i = 0; i < 5; ++i) {
    chartmap::Colour& c = s.lineColors[size_t(i)];
    std::snprintf(key, sizeof key, "lineColorR%d", i + 1);
    read(key, &c.r, 0, 255);
    std::snprintf(key, sizeof key, "lineColorG%d", i + 1);
    read(key, &c.g, 0, 255);
    std::snprintf(key, sizeof key, "lineColorB%d", i + 1);
    read(key, &c.b, 0, 255);
  }
  read("miniButtonTime", &s.miniButtonTime, 1, 100000);
  // These keys count from 0 and are indexed by chart number in Calc, unlike the line colours
  // above, whose keys count from 1. The limit of one screen width either way keeps the sum in Calc
  // from going below 0 before its remainder is taken.
  for (int32_t i = 0; i < 10; ++i) {
    std::snprintf(key, sizeof key, "scrollSpeedX%d", i);
    read(key, &s.scrollSpeedX[size_t(i)], -chartmap::kScreenWidth, chartmap::kScreenWidth);
  }
  read("miniWindowTime", &s.miniWindowTime, 1, 100000);
  read("miniWindowPercent1", &s.miniWindowPercent1, 0, 100);
  read("miniWindowPercent2", &s.miniWindowPercent2, 0, 100);
  read("scrollSpeed", &s.scrollSpeed, 0, 100000);
  // Keys count from 1 and the arrays from 0: grow3Button2PrintX goes to markerX[2][1].
  for (int32_t c = 1; c <= 9; ++c) {
    for (int32_t look = 1; look <= 2; ++look) {
      std::snprintf(key, sizeof key, "grow%dButton%dPrintX", c, look);
      read(key, &s.markerX[size_t(c - 1)][size_t(look - 1)], -10000, 10000);
      std::snprintf(key, sizeof key, "grow%dButton%dPrintY", c, look);
      read(key, &s.markerY[size_t(c - 1)][size_t(look - 1)], -10000, 10000);
    }
  }
  read("selectSound", &s.selectSound, INT32_MIN, INT32_MAX);
  read("overSound", &s.overSound, INT32_MIN, INT32_MAX);
  read("buttonMulti", &s.buttonMulti, 1, 1000);
  // At least 1, since Calc takes a remainder by this count; lineColorCount below has the same
  // lower limit for the same reason.
  read("buttonMultiCount", &s.buttonMultiCount, 1, 100000);
  read("selectButtonMulti", &s.selectButtonMulti, 1, 1000);
  read("selectButtonMulti2", &s.selectButtonMulti2, 1, 1000);
  read("lineColorCount", &s.lineColorCount, 1, 100000);
  read("warningPrintFlag", &s.warningPrintFlag, INT32_MIN, INT32_MAX);
  return s;
}

int32_t CChartMap::GetPageCount(int32_t chart) const {
  return chart >= 1 && chart <= CChartProgress::kCharts ? pageCounts_[size_t(chart)] : 0;
}

void CChartMap::Init() {
  drag_.node = -1;
  dialogOpen_ = 0;
  chosenFlag_ = 0;
  mini_.dragging = 0;
  // The dialog is opened only when this flag is set, so its pictures are left out otherwise.
  if (mapSettings_.warningPrintFlag) dialog_->LoadPictures();

  CChartProgress& p = *progress_;
  const CChartProgress::Variables& vars = p.GetVariables();
  const int32_t current = p.ReadVariable(vars.currentPlace);
  // A node or chart that no chart holds (a fresh variable is 0) keeps the
  // map where it was.
  if (CChartProgress::IsNodeId(current)) p.SetCurrent(current);
  // Must follow SetCurrent, because ChartToShow falls back on the current chart when the variables
  // name none.
  p.SetDisplayedChart(ChartToShow());
  // Noted now because OnFinish moves the current node to the chosen one before it looks for the
  // link that led there.
  jumpSource_ = p.GetCurrentNode();
  jumpSourceChart_ = p.GetCurrentChart();

  game_->ResetOptionButton();
  // Puts the current node 300 below the top of the screen where the limits allow: a node at y 1000
  // asks for scroll 700. The height is set first because the clamp depends on it. When another
  // chart is shown, the old scroll stays and LoadChart holds it to that chart's height.
  if (IsCurrentChartDisplayed()) {
    height_ = p.GetGraph(p.GetDisplayedChart())->GetHeight();
    scroll_ = chartmap::ClampScroll(p.GetGraph(jumpSourceChart_)->GetPosition(jumpSource_).y - 300, height_);
  }
  // OnFinish left this node id when it was chosen; it is marked seen at the next opening and the
  // variable cleared so that it counts once. This has to come before LoadChart, which computes the
  // seen state of the whole.
  if (const int32_t reserved = p.ReadVariable(vars.seenReserve); reserved != 0) {
    p.MarkSeen(reserved, 1);
    p.WriteVariable(vars.seenReserve, 0);
  }
  // A button is active by the settings but enabled only if its variable is set too. With
  // basicChartNumber 5, buttons 0 to 4 are active and 5 to 7 are neither active nor enabled.
  for (int32_t i = 0; i < 8; ++i) {
    const bool active = i + 1 <= mapSettings_.basicChartNumber;
    mapButtons_->SetItemActive(i, active);
    const int32_t on = mapOnVariables_[size_t(i)];
    mapButtons_->SetItemEnabled(i, active && p.ReadVariable(on) != 0);
  }
  const bool open9 = p.ReadVariable(mapOpen9Variable_) != 0;
  mapButtons_->SetItemActive(8, open9);
  mapButtons_->SetItemEnabled(8, open9);
  LoadChart();
  pointed_ = -1;
  labelNode_ = -1;
}

// Changes nothing, so PreloadChartPictures can ask before Init has run. With no valid shown map
// and the current place at node 3012, the answer is 3; if that place belongs to no chart either,
// the progress's current chart is used.
int32_t CChartMap::ChartToShow() const {
  const CChartProgress& p = *progress_;
  const int32_t shown = p.ReadVariable(p.GetVariables().shownMap);
  if (shown >= 1 && shown <= CChartProgress::kCharts) return shown;
  const int32_t current = ChartOfNode(p.ReadVariable(p.GetVariables().currentPlace));
  return current != 0 ? current : p.GetCurrentChart();
}

// The one list of what a chart needs, shared by loading and reading ahead so that the two agree on
// names and targets. A target picture that is null, or a button without a file name, is left out.
std::vector<CChartMap::PictureToLoad> CChartMap::ChartPictures(int32_t chart) const {
  std::vector<PictureToLoad> pictures;
  char name[48];
  for (int32_t layer = 0; layer < 2; ++layer) {
    std::snprintf(name, sizeof name, "sys\\chart_back%d_%d", chart, layer + 1);
    if (CPicture* picture = game_->GetBufferPicture(layer)) pictures.push_back({picture, name, -1});
  }
  std::snprintf(name, sizeof name, "sys\\ta_chart_center%d", chart);
  if (CPicture* picture = game_->GetBufferPicture(4)) pictures.push_back({picture, name, -1});
  for (int32_t page = 0; page < std::min(GetPageCount(chart), kDrawnPages); ++page) {
    std::snprintf(name, sizeof name, "sys\\ta_chart_button%d_%d", chart, page + 1);
    if (CPicture* picture = game_->GetBufferPicture(kFirstPageLayer + page)) pictures.push_back({picture, name, -1});
  }
  for (int32_t j = 0; j < mapButtons_->GetCount(); ++j) {
    CPicture* picture = GetPoolPicture(j + 2);
    const char* file = mapButtons_->GetFileName(j, 0);
    if (!picture || !file || !file[0]) continue;
    pictures.push_back({picture, "sys\\" + std::string(file), j});
  }
  return pictures;
}

void CChartMap::PreloadChartPictures() const {
  // Only for pictures that hold no storage yet: those the map will give
  // storage anyway, so that what is read ahead adds nothing to what the
  // program holds once the map is open (and little before: the layers the
  // story still shows are left to be loaded as the map opens).
  std::vector<std::string> names;
  for (const PictureToLoad& p : ChartPictures(ChartToShow()))
    if (!p.picture->HasPixels()) names.push_back(p.name);
  PreloadPictures(names);
}

void CChartMap::LoadChartPictures() {
  const std::vector<PictureToLoad> pictures = ChartPictures(progress_->GetDisplayedChart());
  for (const PictureToLoad& p : pictures) {
    if (p.button >= 0) continue;
    LoadMapPicture(p.picture, p.name, &pictureFault_);
  }
  // Button numbers count from 0 and charts from 1.
  mapButtons_->SetSelected(progress_->GetDisplayedChart() - 1);
  for (const PictureToLoad& p : pictures) {
    if (p.button < 0) continue;
    LoadMapPicture(p.picture, p.name, &pictureFault_);
    mapButtons_->SetPicture(p.picture, p.button, -1);
  }
  // Said once a run, at the first look at the map that misses a picture.
  if (!pictureFault_.empty()) host::ShowMessageBoxOnce("chart map pictures", pictureFault_, "ERROR", host::kMbOk);
}

// The height comes before ScrollTo, which clamps against it. The drag is dropped because its node
// id belongs to the chart shown before.
void CChartMap::LoadChart() {
  LoadChartPictures();
  height_ = progress_->GetGraph(progress_->GetDisplayedChart())->GetHeight();
  ScrollTo(scroll_);
  mini_.height = chartmap::MiniWindowHeight(height_);
  previousPointed_ = -1;
  drag_.node = -1;
  saveMessageCount_ = 0;
  progress_->ComputeAllSeen();
}

// The variable is written so that the next opening shows the same chart again. With reloadAll 0,
// as the edit mode calls it, the pictures and the seen state are renewed while scroll_ and height_
// are kept.
void CChartMap::ChangeChart(int32_t chart, int reloadAll) {
  progress_->SetDisplayedChart(chart);
  progress_->WriteVariable(progress_->GetVariables().shownMap, chart);
  if (reloadAll) {
    LoadChart();
    return;
  }
  LoadChartPictures();
  progress_->ComputeAllSeen();
}

// Moves scroll_ and the minimap window together; setting scroll_ alone would leave the window at
// the old place.
void CChartMap::ScrollTo(int32_t scroll) {
  scroll_ = chartmap::ClampScroll(scroll, height_);
  mini_.position = chartmap::MiniWindowPosition(scroll_, height_);
}

void CChartMap::LoadExtension(std::span<const uint8_t> payload) {
  progress_->LoadExtension(payload);
  dialogOpen_ = 0;
}

void CChartMap::OnFinish() {
  // Set only by a confirmed choice, so leaving for the system menu or by a shortcut key records
  // nothing. Clearing it keeps the same choice from being applied twice.
  if (!chosenFlag_) return;
  chosenFlag_ = 0;
  CChartProgress& p = *progress_;
  const CChartProgress::Variables& vars = p.GetVariables();
  const int32_t a = chosen_;
  p.SetCurrent(a);
  p.WriteVariable(vars.slotNumber, a);
  p.WriteVariable(vars.lastChosen, a);
  const CChartGraph* graph = p.GetGraphOfNode(a);
  // Only a node with at most one sub-slot is reserved here for being marked seen at the next
  // opening.
  if (vars.seenReserve >= 0 && graph && graph->GetSubSlotCount(a) <= 1) p.WriteVariable(vars.seenReserve, a);
  // The jump source's links are looked up in the chart shown: a link into
  // another chart counts as a jump there, which restores that node's game.
  bool linked = false;
  if (const CChartGraph* source = p.GetGraph(p.GetDisplayedChart()); source && source->IsInChart(jumpSource_)) {
    // The first link that matches wins, should two lead to the same node. The choice is stored
    // counting from 1 and the taken link from 0: the third link gives choice 3 and link 2.
    for (int32_t j = 0; j < source->GetLinkCount(jumpSource_); ++j) {
      if (source->GetLink(jumpSource_, j) != a) continue;
      p.SetLastChoice(jumpSource_, j + 1);
      p.MarkLinkTaken(jumpSource_, j);
      linked = true;
      break;
    }
  }
  p.WriteVariable(vars.currentPlace, a);
  // A followed link stores the game for the node just made current; a jump reads back the game
  // stored at the chosen node.
  if (linked)
    p.WriteNodeSlotFile();
  else
    p.ReadNodeSlotFile(a);
  game_->SetScriptRunFlag(1);
}

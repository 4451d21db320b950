#include "demo/demo_chart_map.h"

#include <algorithm>
#include <memory>
#include <string>

#include "demo/demo_drawing.h"
#include "demo/demo_pictures.h"
#include "demo/demo_sounds.h"
#include "demo/demo_words.h"
#include "support/chart_file_writer.h"
#include "support/dwq_writer.h"
#include "support/table_writer.h"

namespace demo {
namespace {

using testsupport::DwqPicture;

constexpr int kSlotW = 200, kSlotH = 50;

// A background layer: a gradient of deep blues, darker on the second layer.
DwqPicture Background(int layer) {
  DwqPicture p = Blank(800, 600, false);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      p.pixels[size_t(y) * 800 + size_t(x)] = Rgb(10 + y / 30, 20 + y / 20 - layer * 8, 60 + y / 12 - layer * 20);
  return p;
}

// The middle layer: faint bands of light that drift sideways.
DwqPicture Middle() {
  DwqPicture p = Blank(800, 600, true);
  for (int band = 0; band < 6; ++band) Box(p, band * 140, 0, band * 140 + 30, 600, Rgb(120, 160, 220), 40);
  return p;
}

// The node buttons of chart 1: node n's cell at ((n % 4) x 200, (n / 4) x 50),
// each a panel in the colour of its scene with the scene's name on its left.
DwqPicture ButtonPage(const DemoText& text) {
  DwqPicture p = Blank(800, 600, true);
  const uint32_t colours[4] = {Rgb(90, 90, 90), Rgb(240, 200, 120), Rgb(240, 140, 90), Rgb(90, 110, 200)};
  const std::unique_ptr<Words> words = Words::Open(text.language, 20, true);
  for (int n = 1; n <= 3; ++n) {
    const int x = (n % 4) * kSlotW, y = (n / 4) * kSlotH;
    Box(p, x + 2, y + 2, x + kSlotW - 2, y + kSlotH - 2, Rgb(250, 250, 250));
    Box(p, x + 5, y + 5, x + kSlotW - 5, y + kSlotH - 5, colours[n]);
    if (words) words->DrawCentred(p, text.sceneWords[n - 1], x + 8, y + 5, x + 112, y + kSlotH - 5, Rgb(20, 20, 40));
    // A small picture of the scene: the sun, the river, the stars; the
    // completion mark stands right of it.
    for (int i = 0; i < n; ++i) Box(p, x + 116 + i * 20, y + 14, x + 132 + i * 20, y + 36, Rgb(255, 255, 230));
  }
  return p;
}

DwqPicture Unavailable() {
  DwqPicture p = Blank(kSlotW, kSlotH, true);
  Box(p, 2, 2, kSlotW - 2, kSlotH - 2, Rgb(70, 70, 80), 200);
  return p;
}

DwqPicture CurrentFrame() {
  DwqPicture p = Blank(kSlotW, kSlotH, true);
  Box(p, 0, 0, kSlotW, 4, Rgb(255, 240, 80));
  Box(p, 0, kSlotH - 4, kSlotW, kSlotH, Rgb(255, 240, 80));
  Box(p, 0, 0, 4, kSlotH, Rgb(255, 240, 80));
  Box(p, kSlotW - 4, 0, kSlotW, kSlotH, Rgb(255, 240, 80));
  return p;
}

DwqPicture CompletionMark() {
  DwqPicture p = Blank(16, 16, true);
  Box(p, 3, 3, 13, 13, Rgb(120, 255, 140));
  return p;
}

// The four minimap dots (not available, seen, current, link) side by side.
DwqPicture MinimapDots() {
  DwqPicture p = Blank(48, 3, true);
  const uint32_t colours[4] = {Rgb(120, 120, 130), Rgb(120, 255, 140), Rgb(255, 240, 80), Rgb(255, 120, 120)};
  for (int k = 0; k < 4; ++k) Box(p, k * 12, 0, k * 12 + 12, 3, colours[k]);
  return p;
}

DwqPicture MinimapFrame() {
  DwqPicture p = Blank(88, 188, true);
  Box(p, 0, 0, 88, 188, Rgb(200, 210, 255), 255);
  Box(p, 3, 3, 85, 185, Rgb(10, 15, 40), 150);
  return p;
}

// The minimap window: top 15 rows, a middle that stretches, the bottom 14.
DwqPicture MinimapWindow() {
  DwqPicture p = Blank(88, 89, true);
  Box(p, 0, 0, 88, 89, Rgb(255, 255, 255), 255);
  Box(p, 3, 3, 85, 86, Rgb(160, 200, 255), 90);
  return p;
}

DwqPicture ChartMarker() {
  DwqPicture p = Blank(99, 27, true);
  Box(p, 0, 0, 99, 27, Rgb(255, 240, 80), 120);
  return p;
}

// The completion panel at the screen's top left: the total's figure stands
// at (80, 20) and the shown chart's at (80, 34), three digit cells 10 apart;
// the percent signs after them are the panel's own. The panel is opaque, so
// that the map drifting under it does not blur the figures.
constexpr int kFigureX = 80, kFigureY[2] = {20, 34}, kFigureStep = 10, kFigureDigits = 3;
constexpr int kDigitW = 11, kDigitH = 18, kGlyphH = 12;
constexpr uint32_t kFigureInk = 0xFFFFFF;

DwqPicture CompletionPanel() {
  DwqPicture p = Blank(138, 60, true);
  Box(p, 0, 0, 138, 60, Rgb(20, 30, 70), 255);
  Box(p, 10, 22, 70, 36, Rgb(120, 255, 140), 255);
  Box(p, 10, 38, 70, 50, Rgb(160, 200, 255), 255);
  for (const int y : kFigureY)
    DigitGlyph(p, kFigureX + kFigureDigits * kFigureStep + 1, y, kDigitW - 2, kGlyphH, kPercentCell, kFigureInk);
  return p;
}

// The label window, drawn at (44, 428) or, while the pointer is low, at
// (44, 24) over the completion panel: its top left corner is cut away so
// that the panel's figures stay in sight under it.
constexpr int kLabelW = 712, kLabelH = 144, kLabelX = 44, kLabelUpperY = 24;
constexpr int kNotchW = 140 - kLabelX, kNotchH = 50 - kLabelUpperY;

DwqPicture LabelWindow() {
  DwqPicture p = MessageWindow(kLabelW, kLabelH);
  const uint32_t rim = p.pixels[0];
  Box(p, 0, 0, kNotchW, kNotchH, 0, 0);
  Box(p, 0, kNotchH, kNotchW + 3, kNotchH + 3, rim);
  Box(p, kNotchW, 0, kNotchW + 3, kNotchH + 3, rim);
  return p;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> ChartMapFiles(const DemoText& text) {
  using testsupport::ChartNode;
  using testsupport::WriteDwq;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  // The scenes' labels, and a hint for the scenes not yet seen.
  const std::string park = text.park, river = text.river, night = text.night, hint = std::string("!") + text.hint;
  files.push_back({"chart/chart1.xtx", Bytes(testsupport::ChartText(
                                           1800, {{kParkNode, 1, kNodeButtonX, kParkY, {kRiverNode}, {park}},
                                                  {kRiverNode, 1, kNodeButtonX, kRiverY, {kNightNode}, {river, hint}},
                                                  {kNightNode, 1, kNodeButtonX, kNightY, {}, {night, hint}}}))});
  for (int c = 2; c <= 9; ++c) files.push_back({"chart/chart" + std::to_string(c) + ".xtx", Bytes("1800\r\n")});
  files.push_back({"init/chart.xtx",
                   Bytes(testsupport::XtxFromPairs({{"basicChartNumber", "1"},
                                                    // The morning music plays on the map: it goes
                                                    // on from the story (the walk to the river) or
                                                    // comes in over a second after the movie.
                                                    {"bgmNumber", std::to_string(kMusicMorning)}, {"bgmFadeInTime", "10"},
                                                    {"scrollSpeedX1", "1"},
                                                    // The completion mark at the button's right end.
                                                    {"compPrintX", "176"}, {"compPrintY", "17"},
                                                    // The map button of chart 1, where the current-chart marker stands too.
                                                    {"grow1Button1PrintX", "650"}, {"grow1Button1PrintY", "10"},
                                                    {"grow1Button1SizeX", "60"}, {"grow1Button1SizeY", "40"},
                                                    {"grow1Button1Filename", "ta_sl_up"},
                                                    {"grow1Button2PrintX", "650"}, {"grow1Button2PrintY", "10"},
                                                    {"fileNameDialog", "ta_dialog_jump"},
                                                    {"dialogOkPrintX", "60"}, {"dialogOkPrintY", "85"},
                                                    {"dialogOkSizeX", "60"}, {"dialogOkSizeY", "40"},
                                                    {"dialogOkFilename", "ta_sl_ok"},
                                                    {"dialogCancelPrintX", "220"}, {"dialogCancelPrintY", "85"},
                                                    {"dialogCancelSizeX", "60"}, {"dialogCancelSizeY", "40"},
                                                    {"dialogCancelFilename", "ta_sl_cancel"}}))});
  const std::vector<std::pair<std::string, DwqPicture>> pictures = {
      {"chart_back1_1", Background(0)},     {"chart_back1_2", Background(1)},
      {"ta_chart_center1", Middle()},       {"ta_chart_button1_1", ButtonPage(text)},
      {"ta_chart_button0", Unavailable()},  {"ta_chart_buttoncur", CurrentFrame()},
      {"ta_compmark", CompletionMark()},    {"ta_chart_minimap01", MinimapDots()},
      {"ta_chart_minimap02", MinimapFrame()}, {"ta_chart_minimap03", MinimapWindow()},
      {"ta_chartmap_cur01", ChartMarker()}, {"ta_chart_comp", CompletionPanel()},
      {"ta_chart_meswin1", LabelWindow()},
      {"ta_chart_font01", DigitCells(kDigitW, kDigitH, kFigureInk, kGlyphH)}};
  for (const auto& [name, picture] : pictures) files.push_back({"dwq/sys/" + name + ".dwq", WriteDwq(picture)});
  return files;
}

}  // namespace demo

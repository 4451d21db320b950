#include "demo/demo_galleries.h"

#include <algorithm>
#include <memory>

#include "demo/demo_pictures.h"
#include "demo/demo_sounds.h"
#include "demo/demo_words.h"
#include "support/dwq_writer.h"
#include "support/scene_table_writer.h"
#include "support/table_writer.h"

namespace demo {
namespace {

using testsupport::DwqPicture;
using testsupport::WriteDwq;
using testsupport::XtxFromPairs;
using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
using Keys = std::vector<std::pair<std::string, std::string>>;

constexpr int kThumbW = 133, kThumbH = 100;
// The character buttons: a column of name cards in the middle of the screen.
constexpr int kCardW = 300, kCardH = 80, kCardX = 250, kCardY = 200, kCardStep = 120;
constexpr uint32_t kHaruCoat = 0x3060B0, kYukiCoat = 0xD06080;

std::string Int(int v) { return std::to_string(v); }
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The picture cut down to w x h by taking every n-th pixel.
DwqPicture Thumbnail(const DwqPicture& big) {
  DwqPicture p;
  p.width = kThumbW, p.height = kThumbH;
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x)
      p.pixels.push_back(big.pixels[size_t(y * big.height / kThumbH) * size_t(big.width) +
                                    size_t(x * big.width / kThumbW)]);
  return p;
}

// A name card per speaker side by side: a light border round the coat
// colour, the speaker's name on its left (the share stands on its right).
DwqPicture NameCards(const DemoText& text) {
  DwqPicture p;
  p.width = 2 * kCardW, p.height = kCardH;
  const uint32_t coats[2] = {kHaruCoat, kYukiCoat};
  for (int y = 0; y < kCardH; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int cx = x % kCardW;
      const bool border = cx < 4 || cx >= kCardW - 4 || y < 4 || y >= kCardH - 4;
      p.pixels.push_back(border ? 0xF0F0FF : coats[x / kCardW]);
    }
  p.mask.assign(p.pixels.size(), 255);
  const std::unique_ptr<Words> words = Words::Open(text.language, 30, true);
  const char* const names[2] = {WordsOf(text.language).haru, WordsOf(text.language).yuki};
  for (int card = 0; card < 2 && words; ++card)
    words->DrawCentred(p, names[card], card * kCardW + 16, 4, card * kCardW + 180, kCardH - 4, 0xFFFFFF);
  return p;
}

// The keys both character screens share: cards in a column with their
// percentages, the total at the top right, the back button at the bottom right.
Keys CharaKeys() {
  return {{"pictureMode", "1"},          {"cursorMode", "1"},
          {"cursorColorR", "255"},       {"cursorColorG", "230"},
          {"cursorColorB", "120"},       {"cursorPercent", "30"},
          {"sizeX", Int(kCardW)},        {"sizeY", Int(kCardH)},
          {"numberX", "1"},              {"baseX", Int(kCardX)},
          {"baseY", Int(kCardY)},        {"baseNextY", Int(kCardStep)},
          {"percentPrintX", "200"},      {"percentPrintY", "28"},
          {"percentSizeX", "16"},        {"percentSizeY", "24"},
          {"fileNamePercentPic", "ta_gallery_digits"},
          {"totalPercentPrintX", "660"}, {"totalPercentPrintY", "40"},
          {"totalPercentSizeX", "16"},   {"totalPercentSizeY", "24"},
          {"fileNameTotalPercentPic", "ta_gallery_digits"},
          {"backPrintX", "710"},         {"backPrintY", "550"},
          {"backSizeX", "60"},           {"backSizeY", "40"},
          {"BackFileName", "ta_sl_back"}};
}

// The keys both grids share: 4 x 3 cells, the page and back buttons at the
// bottom right, the list's percentage at the top right.
Keys GridKeys() {
  return {{"futaPrintFlag", "1"},         {"fileNameFuta", "ta_gallery_lid"},
          {"selectPrintMode", "1"},       {"selectPercent", "30"},
          {"cursorColorR", "255"},        {"cursorColorG", "230"},
          {"cursorColorB", "120"},        {"fileNameTotalPercent", "ta_gallery_digits"},
          {"totalPercentFontSizeX", "16"}, {"totalPercentFontSizeY", "24"},
          {"totalPercentPrintX", "660"},  {"totalPercentPrintY", "40"},
          {"upPrintX", "600"},            {"upPrintY", "550"},
          {"downPrintX", "648"},          {"downPrintY", "550"},
          {"upSizeX", "40"},              {"upSizeY", "40"},
          {"UpFileName", "ta_sl_up"},     {"DownFileName", "ta_sl_down"},
          {"backPrintX", "710"},          {"backPrintY", "550"},
          {"backSizeX", "60"},            {"backSizeY", "40"},
          {"BackFileName", "ta_sl_back"}, {"pagePrintFlag", "1"},
          {"pageFontSizeX", "16"},        {"pageFontSizeY", "24"},
          {"fileNamePageFont", "ta_gallery_digits"},
          {"pagePrintX", "40"},           {"pagePrintY", "40"},
          {"pageMaxPrintFlag", "1"},      {"slashPrintFlag", "1"}};
}

}  // namespace

Files GalleryFiles(const GalleryScenes& scenes, const DemoText& text) {
  Files files;
  auto add = [&](const std::string& path, std::vector<uint8_t> bytes) { files.push_back({path, std::move(bytes)}); };
  auto picture = [&](const std::string& name, const DwqPicture& p) { add("dwq/sys/" + name + ".dwq", WriteDwq(p)); };

  // The CGs are the story's backgrounds. Their names start with "ta", which
  // keeps them out of the minigames: those play over the puzzle's own
  // picture, whose tiles are told apart at a glance.
  const std::pair<const char*, DwqPicture> cgs[] = {
      {"ta_cg001", MorningPark()}, {"ta_cg002", EveningRiver()}, {"ta_cg003", NightRoad()}};
  add("spt/cglist01.xtx", Bytes("ta_cg001\r\n@ta_cg002\r\n"));
  add("spt/cglist02.xtx", Bytes("ta_cg003\r\n"));
  for (const auto& [name, cg] : cgs) {
    add(std::string("dwq/ta/") + name + ".dwq", WriteDwq(cg));
    picture(std::string("sm/sm") + name, Thumbnail(cg));
  }

  // A scene of each speaker: the morning greeting and the walk to the river.
  add("spt/scene.dat", testsupport::SceneTableBytes({{{0, {scenes.morning + 1}}}, {{0, {scenes.river + 1}}}}));
  add("kel/sceneVoice.xtx", Bytes(std::string("[haru]\r\n@sc_morning,") + HaruVoice(1) + "," + text.morningScene + "," +
                                  text.morningWord + "\r\n[yuki]\r\n@sc_river," + YukiVoice(2) + "," + text.riverScene +
                                  "," + text.riverWord + "\r\n"));
  picture("sc/sc_morning", Thumbnail(MorningPark()));
  picture("sc/sc_river", Thumbnail(EveningRiver()));

  add("init/selectcgchara.xtx", Bytes(XtxFromPairs(CharaKeys())));
  Keys sceneChara = CharaKeys();
  sceneChara.push_back({"filenameButton", "ta_scenem_bt"});
  add("init/SelectSceneChara.xtx", Bytes(XtxFromPairs(sceneChara)));
  Keys cg = GridKeys();
  cg.insert(cg.end(), {{"differencePrintFlag", "1"}, {"differenceFontSizeX", "16"}, {"differenceFontSizeY", "24"},
                       {"fileNameDifferenceFont", "ta_gallery_digits"}, {"differencePrintX", "4"},
                       {"differencePrintY", "72"}});
  add("init/SelectCG.xtx", Bytes(XtxFromPairs(cg)));
  add("init/SelectScene.xtx", Bytes(XtxFromPairs(GridKeys())));
  add("init/PrintCG.xtx", Bytes(""));

  picture("cgm_bg", SaveLoadBackground(0x305070, 0x101828));
  picture("scenem_bg", SaveLoadBackground(0x703050, 0x281018));
  picture("cg_bg", SaveLoadBackground(0x284870, 0x101830));
  picture("scene_bg", SaveLoadBackground(0x702848, 0x301018));
  picture("ta_cgm_bt", NameCards(text));
  picture("ta_scenem_bt", NameCards(text));
  picture("ta_gallery_lid", SlotFrame(kThumbW, kThumbH));
  picture("ta_gallery_digits", DigitCells(16, 24));
  return files;
}

}  // namespace demo

/*
 * Builds the configuration screen as pairs of path and bytes held in memory; nothing is written to
 * disk here. Settings turns the layout constants into key and value pairs, and ConfigFiles adds
 * the samples and pictures those keys refer to. The two halves meet only through shared constants
 * and through file names spelled out in both, so a position or picture name changed in one must be
 * changed in the other. The order of the sample calls matters as well, because the settings
 * address the samples by number.
 */
#include "demo/demo_config.h"

#include "demo/demo_pictures.h"
#include "demo/demo_word_buttons.h"
#include "support/dwq_writer.h"
#include "support/sound_writer.h"
#include "support/table_writer.h"

namespace demo {
namespace {

using testsupport::DwqPicture;

// The six rows start at y 90, 146, 202, 258, 314 and 370, which leaves room for the menu headings
// at kMenuY - 20 = 420. Another row would start at 426 and run into the menus.
constexpr int kMarkX = 60, kNameX = 128, kButtonX = 250, kSliderX = 330, kRowY = 90, kRowStep = 56, kRows = 6;
constexpr int kBarW = 338, kBarH = 20, kSwitchW = 64, kSwitchH = 28;
constexpr int kMenuY = 440, kEntryW = 100, kEntryH = 40;
constexpr int kVoiceY = 510, kVoiceW = 100, kVoiceH = 36;
// These are key prefixes, so their spelling is part of the settings format. The index is also the
// row on the screen and the index into words.rows, so both lists need the same order.
constexpr const char* kRowNames[kRows] = {"messageSpeed", "music", "sound", "voice", "movie", "soundvoice"};
// The samples in the order of kel\configSe.xtx: eleven voice-volume samples,
// five message-speed samples, then the sound, movie and sound-voice samples.
constexpr int kVoiceSamples = 11, kSpeedSamples = 5;

std::string Int(int v) { return std::to_string(v); }
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<std::pair<std::string, std::string>> Settings() {
  // The sample numbers count from 1 through the table that ConfigFiles builds: voice starts at 1,
  // message speed at 11 + 1 = 12, and sound, movie and sound-voice are 17, 18 and 19.
  std::vector<std::pair<std::string, std::string>> keys = {
      {"filenameBG", "cf_bg"}, {"volumeMin", "0"}, {"volumeMax", "100"},
      {"volumeSizeX", Int(kBarW)}, {"volumeSizeY", Int(kBarH)},
      {"backPrintX", "700"}, {"backPrintY", "540"}, {"backSizeX", "60"}, {"backSizeY", "40"},
      {"backClickTime", "4"}, {"BackFileName", "ta_sl_back"},
      {"voiceCutButtonNumber", "2"}, {"voiceAutoLineSetFlag", "1"}, {"voiceAutoLinePrintX", Int(kMarkX)},
      {"voiceAutoLinePrintY", Int(kVoiceY)}, {"voiceAutoLineNextX", Int(kVoiceW + 20)},
      {"voice1Button1SizeX", Int(kVoiceW)}, {"voice1Button1SizeY", Int(kVoiceH)}, {"voice1Button1ClickTime", "4"},
      {"voice1Button1Filename", "cf_haru_off"}, {"voice1Button2Filename", "cf_haru_on"},
      {"voice2Button1Filename", "cf_yuki_off"}, {"voice2Button2Filename", "cf_yuki_on"},
      {"extSeFlag", "1"}, {"voiceSeNumber", "1"}, {"messageSeNumber", Int(kVoiceSamples + 1)},
      {"soundSeNumber", Int(kVoiceSamples + kSpeedSamples + 1)},
      {"movieSeNumber", Int(kVoiceSamples + kSpeedSamples + 2)},
      {"soundVoiceSeNumber", Int(kVoiceSamples + kSpeedSamples + 3)}};
  for (int r = 0; r < kRows; ++r) {
    const std::string n = kRowNames[r], y = Int(kRowY + r * kRowStep);
    keys.insert(keys.end(), {{n + "VolumePrintX", Int(kSliderX)}, {n + "VolumePrintY", y},
                             {n + "BarFileName", "cf_bar"}});
    // The message speed has a slider but no on/off switch.
    if (r == 0) continue;
    // The switch is 28 high and the bar 20, so starting 4 higher centres the switch on its bar.
    keys.insert(keys.end(), {{n + "ButtonPrintX", Int(kButtonX)}, {n + "ButtonPrintY", Int(kRowY + r * kRowStep - 4)},
                             {n + "Button1SizeX", Int(kSwitchW)}, {n + "Button1SizeY", Int(kSwitchH)},
                             {n + "Button1ClickTime", "4"}, {n + "Button1Filename", "cf_off"},
                             {n + "Button2Filename", "cf_on"}});
  }
  // The screen, skip and auto menus side by side, two entries each.
  const char* const menus[3][2] = {{"cf_window", "cf_full"}, {"cf_read", "cf_all"}, {"cf_autooff", "cf_autoon"}};
  const char* const prefixes[3] = {"screen", "skip", "auto"};
  for (int m = 0; m < 3; ++m) {
    const std::string p = prefixes[m];
    // The menus start at x 60, 300 and 540. ConfigFiles repeats the step of 240 for their
    // headings. Position and size are given for the first entry only.
    keys.insert(keys.end(), {{p + "1Button1PrintX", Int(kMarkX + m * 240)}, {p + "1Button1PrintY", Int(kMenuY)},
                             {p + "1Button1SizeX", Int(kEntryW)}, {p + "1Button1SizeY", Int(kEntryH)},
                             {p + "1Button1ClickTime", "4"}});
    for (int e = 0; e < 2; ++e) {
      const std::string entry = p + Int(e + 1);
      // Button1 is the plain picture and Button2 the selected one: for m = 1, e = 1 the keys are
      // skip2Button1Filename = cf_all and skip2Button2Filename = cf_all_s.
      keys.insert(keys.end(), {{entry + "Button1Filename", menus[m][e]},
                               {entry + "Button2Filename", std::string(menus[m][e]) + "_s"}});
    }
  }
  return keys;
}

}  // namespace

// The faces must be open already, as all three sizes are dereferenced without a check.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ConfigFiles(WordFaces& faces, const ScreenWords& words) {
  using testsupport::WriteDwq;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  files.emplace_back("init/Config.xtx", Bytes(testsupport::XtxFromPairs(Settings())));
  // Samples: the voice samples rise in pitch with the volume, the speed
  // samples get shorter with the speed.
  std::string table;
  // Adds the table line and the sound file together, so the list and the files stay in step. The
  // order of the calls gives each sample its number.
  auto sample = [&](const std::string& name, int milliseconds, double frequency) {
    table += name + ",0\r\n";
    files.emplace_back("vaw/sys/" + name + ".vaw", testsupport::ToneVaw(milliseconds, frequency));
  };
  // From 330 Hz at k = 0 to 730 Hz at k = 10.
  for (int k = 0; k < kVoiceSamples; ++k) sample("cf_voice" + Int(k), 300, 330 + 40 * k);
  // 500, 420, 340, 260 and 180 ms; with a step of 80, more than seven samples would bring the
  // length below zero.
  for (int k = 0; k < kSpeedSamples; ++k) sample("cf_speed" + Int(k), 500 - 80 * k, 660);
  sample("cf_sound", 250, 880);
  sample("cf_movie", 250, 523);
  sample("cf_sndvoice", 250, 392);
  // Written only after the last sample call, when the table is complete.
  files.emplace_back("kel/configSe.xtx", Bytes(table));
  // The background names the screen in its band, each row beside its mark
  // and each menu and the voices above their buttons.
  DwqPicture background = ConfigBackground(kMarkX, kRowY, kRowStep, kRows);
  const uint32_t ink = 0xF0F0FA, heading = 0xFFE8A0;
  faces.large->DrawCentred(background, words.config, 0, 0, 800, 56, ink);
  for (int r = 0; r < kRows; ++r) faces.medium->Draw(background, words.rows[r], kNameX, kRowY + r * kRowStep + 1, ink);
  const char* const menuNames[3] = {words.screenMenu, words.skipMenu, words.autoMenu};
  for (int m = 0; m < 3; ++m) faces.small->Draw(background, menuNames[m], kMarkX + m * 240, kMenuY - 20, heading);
  faces.small->Draw(background, words.voices, kMarkX, kVoiceY - 20, heading);
  // Encoded after the last word is drawn, since the file holds the picture as it is at this
  // moment.
  files.emplace_back("dwq/sys/cf_bg.dwq", WriteDwq(background));
  files.emplace_back("dwq/sys/cf_bar.dwq", WriteDwq(SliderBar(kBarW, kBarH)));
  files.emplace_back("dwq/sys/cf_off.dwq", WriteDwq(SwitchButton(kSwitchW, kSwitchH, false)));
  files.emplace_back("dwq/sys/cf_on.dwq", WriteDwq(SwitchButton(kSwitchW, kSwitchH, true)));
  // The names must match the menus table in Settings, which also expects the _s picture of each.
  const std::pair<const char*, const char*> entries[] = {
      {"cf_window", words.window},   {"cf_full", words.fullScreen}, {"cf_read", words.skipRead},
      {"cf_all", words.skipAll},     {"cf_autooff", words.autoOff}, {"cf_autoon", words.autoOn}};
  for (const auto& [name, label] : entries) {
    files.emplace_back(std::string("dwq/sys/") + name + ".dwq", WriteDwq(ModeEntry(kEntryW, kEntryH, *faces.small, label, false)));
    files.emplace_back(std::string("dwq/sys/") + name + "_s.dwq", WriteDwq(ModeEntry(kEntryW, kEntryH, *faces.small, label, true)));
  }
  // The speakers' coat colours.
  const struct {
    const char* name;
    uint32_t colour;
    const char* speaker;
  } speakers[] = {{"cf_haru", 0x3060B0, words.haru}, {"cf_yuki", 0xD06080, words.yuki}};
  // Settings names these files in its voice1 and voice2 keys, the _off picture as Button1 and the
  // _on picture as Button2.
  for (const auto& [name, colour, speaker] : speakers) {
    files.emplace_back(std::string("dwq/sys/") + name + "_off.dwq",
                       WriteDwq(VoiceSwitch(kVoiceW, kVoiceH, colour, false, *faces.medium, speaker)));
    files.emplace_back(std::string("dwq/sys/") + name + "_on.dwq",
                       WriteDwq(VoiceSwitch(kVoiceW, kVoiceH, colour, true, *faces.medium, speaker)));
  }
  return files;
}

}  // namespace demo

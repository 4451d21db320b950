// The pictures of a part that has several looks: a name table indexed by the
// look chosen in the configuration and the look chosen by the script, read
// from the part's settings, and a picture that follows the current look and is
// reloaded from the sys folder only when the look changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/picture.h"

class CConfigFile;

// The two look numbers of a part with their counts (each 1..kMaxLookCount,
// so that their product indexes a table that fits in memory). A number outside
// its count, whatever sets it, is taken as look 0.
class LookNumbers {
 public:
  static constexpr int32_t kMaxLookCount = 256;
  static int32_t ClampCount(int32_t count) { return count < 1 ? 1 : count > kMaxLookCount ? kMaxLookCount : count; }
  void SetCounts(int32_t configCount, int32_t scriptCount);
  void SetConfig(int32_t look) { config_ = InRange(look, configCount_); }
  void SetScript(int32_t look) { script_ = InRange(look, scriptCount_); }
  int32_t Config() const { return config_; }
  int32_t Script() const { return script_; }
  int32_t ConfigCount() const { return configCount_; }
  int32_t ScriptCount() const { return scriptCount_; }
  // config + config count x script: the index into a name table.
  int32_t Index() const { return config_ + configCount_ * script_; }

 private:
  static int32_t InRange(int32_t look, int32_t count) { return look >= 0 && look < count ? look : 0; }
  int32_t configCount_ = 1, scriptCount_ = 1;
  int32_t config_ = 0, script_ = 0;
};

// One name per (script look, config look), entry config + config count x
// script. Every entry starts as the base name; with both counts above 1 the
// keys <prefix><script>_<config> are read, with one of them above 1 the keys
// <prefix><look> (the script look when the script count is above 1), looks
// counted from 1. Without a holder every entry is the base name.
std::vector<std::string> ReadLookNames(const CConfigFile* config, const std::string& keyPrefix, const char* base,
                                       int32_t configCount, int32_t scriptCount);

// A picture loaded from "sys\<name>" for the look it was loaded for.
class LookPicture {
 public:
  // Loads names[index] unless the picture already holds the look (config,
  // script). An index outside the table, or a name that cannot be loaded,
  // leaves the picture empty.
  void Follow(const std::vector<std::string>& names, const LookNumbers& looks);
  CPicture& Picture() { return picture_; }
  int32_t LoadedConfig() const { return loadedConfig_; }
  int32_t LoadedScript() const { return loadedScript_; }

 private:
  CPicture picture_;
  int32_t loadedConfig_ = -1, loadedScript_ = -1;
};

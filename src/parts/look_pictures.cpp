/*
 * Turns a pair of look numbers into a picture name and keeps the matching picture loaded.
 * SetCounts comes first, because the counts fix both the valid numbers and the layout of the table
 * from ReadLookNames; Follow then indexes that table.
 */
#include "parts/look_pictures.h"

#include <cstdio>

#include "parts/system_picture_cache.h"
#include "text/config_file.h"

void LookNumbers::SetCounts(int32_t configCount, int32_t scriptCount) {
  configCount_ = ClampCount(configCount);
  scriptCount_ = ClampCount(scriptCount);
  // A number chosen under a larger count may no longer fit, so both are checked again.
  config_ = InRange(config_, configCount_);
  script_ = InRange(script_, scriptCount_);
}

std::vector<std::string> ReadLookNames(const CConfigFile* config, const std::string& keyPrefix, const char* base,
                                       int32_t configCount, int32_t scriptCount) {
  configCount = LookNumbers::ClampCount(configCount);
  scriptCount = LookNumbers::ClampCount(scriptCount);
  std::vector<std::string> names(size_t(configCount) * size_t(scriptCount), base ? base : "");
  if (!config || (configCount <= 1 && scriptCount <= 1)) return names;
  for (int32_t script = 0; script < scriptCount; ++script) {
    for (int32_t look = 0; look < configCount; ++look) {
      char suffix[32];
      if (configCount > 1 && scriptCount > 1)
        std::snprintf(suffix, sizeof suffix, "%d_%d", script + 1, look + 1);
      else
        std::snprintf(suffix, sizeof suffix, "%d", (scriptCount > 1 ? script : look) + 1);
      const char* value = nullptr;
      // With 4 config looks, script 1 and look 2 read the key ending in "2_3" and fill entry 2 + 4
      // x 1 = 6. A missing key leaves the base name.
      if (config->GetString(&value, (keyPrefix + suffix).c_str()) && value)
        names[size_t(look) + size_t(configCount) * size_t(script)] = value;
    }
  }
  return names;
}

void LookPicture::Follow(const std::vector<std::string>& names, const LookNumbers& looks) {
  if (looks.Config() == loadedConfig_ && looks.Script() == loadedScript_) return;
  // Recorded before the load, so a failed picture is not tried again on every draw.
  loadedConfig_ = looks.Config();
  loadedScript_ = looks.Script();
  picture_.Release();
  const size_t index = size_t(looks.Index());
  // Loaded only when the look changes, so a broken picture is said once.
  if (index < names.size() && !LoadSystemPicture(&picture_, names[index].c_str()))
    ReportBrokenSystemPicture(names[index].c_str());
}

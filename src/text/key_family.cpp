/*
 * Both readers carry one running value through the loop, from the given default on, so a run of
 * missing keys repeats the last value found.
 */
#include "text/key_family.h"

#include <algorithm>
#include <cstdio>

#include "text/config_file.h"

namespace {
std::string KeyOf(const char* format, int32_t number) {
  char key[256];
  std::snprintf(key, sizeof key, format, number);
  return key;
}
}  // namespace

std::vector<int32_t> ReadIntFamily(const CConfigFile& config, const char* format, int32_t first, int32_t count,
                                   int32_t firstDefault) {
  // A negative count gives an empty vector; cast straight to size_t it would ask for a huge one.
  std::vector<int32_t> values(size_t(std::max(count, 0)));
  int32_t value = firstDefault;
  for (size_t i = 0; i < values.size(); ++i) {
    // The result is not looked at: filling a gap depends on GetInt leaving value as it was when
    // the key is missing.
    config.GetInt(&value, KeyOf(format, first + int32_t(i)).c_str());
    values[i] = value;
  }
  return values;
}

std::vector<std::string> ReadStringFamily(const CConfigFile& config, const char* format, int32_t first,
                                          int32_t count, const std::string& firstDefault) {
  std::vector<std::string> values(size_t(std::max(count, 0)));
  std::string value = firstDefault;
  for (size_t i = 0; i < values.size(); ++i) {
    const char* text = nullptr;
    if (config.GetString(&text, KeyOf(format, first + int32_t(i)).c_str()) && text) value = text;
    values[i] = value;
  }
  return values;
}

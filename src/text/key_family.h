// Numbered families of settings keys ("filenameBG%d", "dataPrintX%d"): each
// entry's key is the format with its number, and an entry without its key
// takes the value of the entry before it (the first one the given default).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CConfigFile;

// Entries 0..count-1 with the numbers first..first+count-1.
std::vector<int32_t> ReadIntFamily(const CConfigFile& config, const char* format, int32_t first, int32_t count,
                                   int32_t firstDefault);
std::vector<std::string> ReadStringFamily(const CConfigFile& config, const char* format, int32_t first,
                                          int32_t count, const std::string& firstDefault);

/*
 * A linear scan over one constant table turns a mode number into its name or a name back into its
 * number, so both directions stay in step when an entry changes.
 */
#include "core/mode_table.h"

#include <strings.h>

namespace {

struct ModeName {
  int32_t mode;
  const char* name;
};

constexpr ModeName kModeNames[] = {
    {1, "nothing"},        {2, "logo"},           {3, "opening"},        {4, "title"},
    {5, "load"},           {6, "save"},           {7, "backlog"},        {8, "listenbgm"},
    {9, "selectmessage"},  {10, "printmessage"},  {11, "draw"},          {12, "config"},
    {13, "systemmenu"},    {14, "printoverrap"},  {15, "omake"},         {16, "selectcgchara"},
    {17, "selectcg"},      {18, "selectscene"},   {20, "selectscenechara"}, {22, "selectplace"},
    {23, "printcg"},       {25, "selectmoviechara"}, {26, "selectmovie"}, {27, "printmovie"},
    {29, "nameinput"},     {30, "printcalendar"}, {31, "selectheroin"},  {32, "codecerror"},
    {40, "minigame"},
};

}  // namespace

// Gaps in the numbering, such as 19 or 51, fall through to null, so a caller must test before
// formatting the name.
const char* GetModeName(int32_t mode) {
  for (const ModeName& m : kModeNames)
    if (m.mode == mode) return m.name;
  return nullptr;
}

int32_t FindModeByName(const char* name) {
  if (name == nullptr) return 0;
  // The bound keeps names above 50 unreachable from here even if the table gains them.
  for (const ModeName& m : kModeNames)
    if (m.mode <= 50 && strcasecmp(m.name, name) == 0) return m.mode;
  return 0;
}

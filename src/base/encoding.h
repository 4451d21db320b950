// What differs between the two programs: the text encoding of the build.
// The engine is built once; each program links one encoding unit
// (src/encoding/sjis.cpp or src/encoding/gb.cpp) that defines these.
#pragma once

#include <cstdint>

namespace enc {

// True when b starts a two-byte character in the build's encoding.
bool IsLeadByte(uint8_t b);
// The built-in gothic and mincho face names, in the build's encoding.
const char* GothicFaceName();
const char* MinchoFaceName();
// The font character set the build asks for (128 Shift-JIS, 134 GB2312).
int FontCharset();
// The iconv name of the build's encoding ("CP932" or "CP936").
const char* IconvName();
// Installed font families used when the named faces are not installed,
// gothic first, then mincho.
const char* FallbackGothicFamily();
const char* FallbackMinchoFamily();
// The two-byte character that the one-byte character b is shown as, given
// its form in the shared Shift-JIS table (0: none). The GB2312 build gives
// the GB2312 full-width forms of the ASCII characters instead.
uint16_t WidenOneByte(uint8_t b, uint16_t shiftJisForm);
// A short name of the build for titles and logs ("sjis" or "gb").
const char* BuildName();

// The message history's own texts, in the build's encoding: the history
// screen's defaults and the lines that the choice screen writes into the
// history. A '#' markup code keeps its Shift-JIS pair in both builds, as the
// text writer reads it.
struct HistoryTexts {
  const char* title;            // "#橙回想・・・・"
  const char* bar;              // a row of 23 "―", the store's second line
  const char* firstLine;        // "#赤#猫#白　過去、それは単なる通過点の集まり・・・　#赤#猫"
  const char* upArrow;          // "#水▲"
  const char* downArrow;        // "#水▼"
  const char* voiceMark;        // "♪"
  const char* choiceHeader;     // "#足選択肢", the line before a choice's texts
  const char* choiceGap;        // "　", the line before the header
  const char* choiceSeparator;  // twelve "　" and a "・", the lines after the answer
  const char* timeOver;         // "制限時間オーバー", the answer when the time ran out
};
const HistoryTexts& GetHistoryTexts();

}  // namespace enc

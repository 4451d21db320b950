// GB2312 build: every byte from 0x80 up starts a two-byte character.
#include "base/encoding.h"

namespace enc {

bool IsLeadByte(uint8_t b) { return b >= 0x80; }
const char* GothicFaceName() { return "SIMHEI"; }
const char* MinchoFaceName() { return "SIMSUN"; }
int FontCharset() { return 134; }
const char* IconvName() { return "CP936"; }
const char* FallbackGothicFamily() { return "WenQuanYi Zen Hei"; }
const char* FallbackMinchoFamily() { return "AR PL UMing CN"; }
const char* BuildName() { return "gb"; }

uint16_t WidenOneByte(uint8_t b, uint16_t) {
  // Row 3 of GB2312 holds "！" .. "～" at 0xA3A1 .. 0xA3FE; the full-width
  // space is 0xA1A1. Bytes from 0x80 up are lead bytes here and never come.
  if (b == 0x20) return 0xA1A1;
  if (b > 0x20 && b < 0x7F) return uint16_t(0xA300 | (b + 0x80));
  if (b == 0x7F) return 0xA1F6;  // "■", as the Shift-JIS table shows it
  return 0;
}

// The same texts in the code page the build decodes by (GB2312 and its
// extension, where 過, 単, 選, 択, 時, 間, "―", "▼" and "ー" stand). It has
// no "・", which becomes the middle dot "·", and no "♪", which becomes "★".
const HistoryTexts& GetHistoryTexts() {
  static const HistoryTexts texts = {
      .title = "\x23\x9E\xF2\xBB\xD8\xCF\xEB\xA1\xA4\xA1\xA4\xA1\xA4\xA1\xA4",
      .bar = "\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44"
             "\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44\xA8\x44",
      .firstLine = "\x23\x90\xD4\x23\x94\x4C\x23\x94\x92\xA1\xA1\xDF\x5E\xC8\xA5\xA1\xA2\xA4\xBD\xA4\xEC\xA4\xCF"
                   "\x85\x67\xA4\xCA\xA4\xEB\xCD\xA8\xDF\x5E\xB5\xE3\xA4\xCE\xBC\xAF\xA4\xDE\xA4\xEA\xA1\xA4\xA1\xA4"
                   "\xA1\xA4\xA1\xA1\x23\x90\xD4\x23\x94\x4C",
      .upArrow = "\x23\x90\x85\xA1\xF8",
      .downArrow = "\x23\x90\x85\xA8\x8B",
      .voiceMark = "\xA1\xEF",
      .choiceHeader = "\x23\x91\xAB\xDF\x78\x92\x6B\xD6\xAB",
      .choiceGap = "\xA1\xA1",
      .choiceSeparator = "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1"
                         "\xA1\xA1\xA1\xA4",
      .timeOver = "\xD6\xC6\xCF\xDE\x95\x72\xE9\x67\xA5\xAA\xA9\x60\xA5\xD0\xA9\x60",
  };
  return texts;
}

}  // namespace enc

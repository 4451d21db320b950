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

}  // namespace enc

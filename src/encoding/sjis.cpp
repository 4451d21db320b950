// Shift-JIS build: 0xA0-0xDF are one-byte characters, 0x80-0x9F and 0xE0-0xFF
// start a two-byte character.
#include "base/encoding.h"

namespace enc {

bool IsLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }
// "ＭＳ ゴシック"
const char* GothicFaceName() { return "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"; }
// "ＭＳ 明朝"
const char* MinchoFaceName() { return "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9"; }
int FontCharset() { return 128; }
const char* IconvName() { return "CP932"; }
const char* FallbackGothicFamily() { return "IPAGothic"; }
const char* FallbackMinchoFamily() { return "IPAMincho"; }
const char* BuildName() { return "sjis"; }

uint16_t WidenOneByte(uint8_t, uint16_t shiftJisForm) { return shiftJisForm; }

}  // namespace enc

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

}  // namespace enc

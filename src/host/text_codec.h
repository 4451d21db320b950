// Conversion between the build's multi-byte encoding and UTF-8, for file
// names, message boxes and the glyph rasterizer. Text inside the engine stays
// in the build's encoding; only the host layer converts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Converts bytes in the build's encoding to UTF-8. Bytes that do not decode
// become U+FFFD; the result is always valid UTF-8.
std::string ToUtf8(std::string_view text);
// Decodes one character (one or two bytes) of the build's encoding to a code
// point; 0xFFFD when it does not decode.
uint32_t DecodeChar(uint16_t code);
// Reads the code point of UTF-8 text at *pos and moves *pos past it. A
// malformed or cut-off sequence reads as 0xFFFD and moves one byte on.
uint32_t NextCodePoint(std::string_view utf8, size_t* pos);

}  // namespace host

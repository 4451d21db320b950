/*
 * Converts text through one shared iconv descriptor, a character at a time, so that a bad
 * character costs one replacement mark and not the whole string. DecodeChar goes the same way and
 * then reads its result back with NextCodePoint. The descriptor carries state between calls, so
 * conversions must not overlap.
 */
#include "host/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "base/encoding.h"

namespace host {
namespace {

class Converter {
 public:
  Converter() : cd_(iconv_open("UTF-8", enc::IconvName())) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one complete unit (a character or a run); false when it does not decode.
  bool Convert(std::string_view in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    // Returns the descriptor to its initial state, so nothing left by a failed call affects this
    // one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Room for a single character; a result of more than 16 bytes fails.
    char buf[16];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    // A cut-off character also fails here, and out is still untouched, so the caller can append a
    // replacement.
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0) return false;
    out.append(buf, size_t(dst - buf));
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& Shared() {
  static Converter c;
  return c;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For example 0xFFFD becomes EF BF BD.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string ToUtf8(std::string_view text) {
  std::string out;
  // Two bytes often become three in UTF-8, hence half as much again; this is only a first guess at
  // the size.
  out.reserve(text.size() * 3 / 2);
  size_t i = 0;
  while (i < text.size()) {
    auto b = uint8_t(text[i]);
    // A lead byte at the very end has no partner and is tried alone.
    size_t n = (enc::IsLeadByte(b) && i + 1 < text.size()) ? 2 : 1;
    if (b < 0x80) {
      out += char(b);
    } else if (!Shared().Convert(text.substr(i, n), out)) {
      // One mark stands for the whole unit, even when it was two bytes.
      AppendUtf8(out, 0xFFFD);
    }
    i += n;
  }
  return out;
}

uint32_t DecodeChar(uint16_t code) {
  char in[2];
  size_t n = 0;
  // The high half is the lead byte and goes first: 0x8140 is passed on as 81 40.
  if (code > 0xFF) in[n++] = char(code >> 8);
  in[n++] = char(code & 0xFF);
  if (n == 1 && uint8_t(in[0]) < 0x80) return uint8_t(in[0]);
  std::string out;
  if (!Shared().Convert(std::string_view(in, n), out)) return 0xFFFD;
  size_t first = 0;
  return NextCodePoint(out, &first);
}

// The position moves one byte on before any check, so each failure below leaves it there and a
// loop gets past bad bytes.
uint32_t NextCodePoint(std::string_view utf8, size_t* pos) {
  const size_t at = *pos;
  // At the end the position does not move, so a loop must test for the end itself.
  if (at >= utf8.size()) return 0xFFFD;
  const auto lead = uint8_t(utf8[at]);
  *pos = at + 1;
  if (lead < 0x80) return lead;
  // The length and the smallest code point each length may carry (longer
  // forms than needed are malformed).
  struct Form {
    uint8_t leadMask, leadBits;
    size_t length;
    uint32_t least;
  };
  static constexpr Form kForms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if ((lead & f.leadMask) == f.leadBits) form = &f;
  if (!form) return 0xFFFD;
  const size_t length = form->length;
  const uint32_t least = form->least;
  // Keeps the payload bits of the lead byte. For C3 A9 that is 3, and the loop makes it 3 * 64 +
  // 0x29 = 0xE9.
  uint32_t cp = lead & uint8_t(~form->leadMask);
  if (utf8.size() - at < length) return 0xFFFD;
  for (size_t k = 1; k < length; ++k) {
    const auto b = uint8_t(utf8[at + k]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (b & 0x3Fu);
  }
  // Refuses overlong forms (C0 80 gives 0, below 0x80), values past the Unicode range and
  // surrogates.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  *pos = at + length;
  return cp;
}

}  // namespace host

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
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf;
    size_t dstLeft = sizeof buf;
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

uint32_t FirstCodePoint(const std::string& s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  if (s.empty()) return 0xFFFD;
  if (p[0] < 0x80) return p[0];
  if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
  if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3)
    return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
  if ((p[0] & 0xF8) == 0xF0 && s.size() >= 4)
    return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
  return 0xFFFD;
}

}  // namespace

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  size_t i = 0;
  while (i < text.size()) {
    auto b = uint8_t(text[i]);
    size_t n = (enc::IsLeadByte(b) && i + 1 < text.size()) ? 2 : 1;
    if (b < 0x80) {
      out += char(b);
    } else if (!Shared().Convert(text.substr(i, n), out)) {
      AppendUtf8(out, 0xFFFD);
    }
    i += n;
  }
  return out;
}

uint32_t DecodeChar(uint16_t code) {
  char in[2];
  size_t n = 0;
  if (code > 0xFF) in[n++] = char(code >> 8);
  in[n++] = char(code & 0xFF);
  if (n == 1 && uint8_t(in[0]) < 0x80) return uint8_t(in[0]);
  std::string out;
  if (!Shared().Convert(std::string_view(in, n), out)) return 0xFFFD;
  return FirstCodePoint(out);
}

}  // namespace host

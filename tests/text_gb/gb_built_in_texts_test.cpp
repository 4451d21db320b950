// The engine's own texts in the GB2312 build: every one is GB2312 (each
// two-byte character in rows 0xA1-0xF7, columns 0xA1-0xFE) and reads as the
// Japanese text does, with the simplified forms GB2312 has.
#include <gtest/gtest.h>

#include <string>

#include "host/text_codec.h"
#include "support/built_in_texts.h"

namespace {

// The first byte that does not belong to a GB2312 character, or npos.
size_t FirstOutsideGb2312(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t lead = uint8_t(text[i]);
    if (lead < 0x80) continue;
    const uint8_t trail = i + 1 < text.size() ? uint8_t(text[i + 1]) : 0;
    if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return i;
    ++i;
  }
  return std::string::npos;
}

TEST(Gb2312BuiltInTexts, EveryTextIsGb2312AndReadsAsTheJapaneseDoes) {
  for (const auto& c : testsupport::kBuiltInTextCases) {
    const std::string text = enc::GetBuiltInTexts().*c.text;
    EXPECT_EQ(FirstOutsideGb2312(text), std::string::npos) << c.japanese;
    EXPECT_EQ(host::ToUtf8(text), c.gb) << c.japanese;
  }
}

}  // namespace

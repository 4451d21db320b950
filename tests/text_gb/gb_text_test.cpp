// The GB2312 build: every byte from 0x80 up starts a two-byte character, codes
// decode as CP936, and Chinese text renders with the build's installed faces.
#include <gtest/gtest.h>

#include <string>

#include "base/encoding.h"
#include "host/text_codec.h"
#include "support/recording_line_renderer.h"
#include "support/text_render_fixture.h"
#include "text/text_writer.h"

using testsupport::CodeText;

TEST(Gb2312Build, EveryHighByteIsALeadByte) {
  struct {
    uint8_t byte;
    bool lead;
  } cases[] = {{0x00, false}, {0x7F, false}, {0x80, true}, {0x9F, true}, {0xA0, true},
               {0xB0, true},  {0xDF, true},  {0xE0, true}, {0xFF, true}};
  for (const auto& c : cases) EXPECT_EQ(enc::IsLeadByte(c.byte), c.lead) << int(c.byte);
  EXPECT_EQ(enc::FontCharset(), 134);
  EXPECT_STREQ(enc::IconvName(), "CP936");
}

TEST(Gb2312Build, DecodesCodesOfTheWriter) {
  struct {
    uint16_t code;
    uint32_t cp;
  } cases[] = {{0x41, 'A'},      {0xB0A1, 0x554A}, {0xD6D0, 0x4E2D}, {0xCEC4, 0x6587}, {0xA1A1, 0x3000},
               {0xA3C1, 0xFF21}, {0xF7FE, 0x9F44}, {0x8140, 0x4E02}};
  for (const auto& c : cases) EXPECT_EQ(host::DecodeChar(c.code), c.cp) << std::hex << c.code;
}

TEST(Gb2312Build, HighBytesPairUpAndOneByteCharactersTakeGbFullWidthForms) {
  testsupport::RecordingLineRenderer r;
  CTextWriter w(&r);
  // 0xB0 0xA1 is one glyph; "A" widens to GB2312's full-width 0xA3C1; 0xB1 is
  // a lead byte here, so it takes the next byte with it.
  w.Print(0, 0, "\xB0\xA1" "A\xB1\xA2", 16, -1, -1, -1, 0, -1, -1);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].codes, (std::vector<uint16_t>{0xB0A1, 0xA3C1, 0xB1A2}));
  // The space, the digits, the punctuation and the last printable byte.
  r.lines.clear();
  w.Print(0, 0, " 0z!~", 16, -1, -1, -1, 0, -1, -1);
  EXPECT_EQ(r.lines[0].codes, (std::vector<uint16_t>{0xA1A1, 0xA3B0, 0xA3FA, 0xA3A1, 0xA3FE}));
  // A lone lead byte before the terminator is dropped.
  r.lines.clear();
  w.Print(0, 0, "\xD6\xD0\xB0", 16, -1, -1, -1, 0, -1, -1);
  EXPECT_EQ(r.lines[0].codes, (std::vector<uint16_t>{0xD6D0}));
}

TEST(Gb2312Build, AsciiLettersDrawAsTheirFullWidthForms) {
  testsupport::TextRenderFixture f;
  // "Game 12" once in ASCII and once as GB2312 full-width input.
  ASSERT_EQ(f.Render("Game 12", 24), (7 * 24) | 24 << 16);
  const uint64_t ascii = f.StripChecksum(7 * 24, 24);
  int ink = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 7 * 24; ++x) ink += f.renderer->GetStripAlpha()[size_t(y * f.renderer->GetStripStride() + x)] != 0;
  EXPECT_GT(ink, 6 * 30);
  f.Render("\xA3\xC7\xA3\xE1\xA3\xED\xA3\xE5\xA1\xA1\xA3\xB1\xA3\xB2", 24);
  EXPECT_EQ(f.StripChecksum(7 * 24, 24), ascii);
}

TEST(Gb2312Build, RendersChineseTextWithTheInstalledFaces) {
  testsupport::TextRenderFixture f;
  EXPECT_STREQ(f.renderer->GetFontFamily(24), "WenQuanYi Zen Hei");
  // "我们的游戏，中文显示正常。" and "汉字测试"
  const std::string sample = "\xce\xd2\xc3\xc7\xb5\xc4\xd3\xce\xcf\xb7\xa3\xac\xd6\xd0\xce\xc4\xcf\xd4\xca\xbe\xd5\xfd"
                             "\xb3\xa3\xa1\xa3";
  ASSERT_EQ(f.Render(sample, 20, 255, 255, 255, 2, 0x000000), (13 * 22) | 20 << 16);
  // Pinned to fonts-wqy-zenhei 0.9.45 and FreeType 2.12; the Shift-JIS build's
  // sample line has another sum.
  const uint64_t sum = f.StripChecksum(13 * 22, 20);
  EXPECT_EQ(sum, 0x7ba68a4af31efc2dull) << std::hex << sum;
  EXPECT_NE(sum, 0x3bbc32553e205d05ull);
  int ink = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 13 * 22; ++x) ink += f.renderer->GetStripAlpha()[size_t(y * f.renderer->GetStripStride() + x)] != 0;
  EXPECT_GT(ink, 13 * 40);

  std::fill_n(GetScreenPixels(), 800 * 600, 0x203060u);
  const int sizes[] = {32, 24, 20, 16, 10};
  int y = 10;
  for (int size : sizes) {
    f.writer->Print(10, y, sample.c_str(), size, 255, 255, 255, 1, -1, 0x000000);
    f.writer->Print(10, y + size + 4, "\xba\xba\xd7\xd6\xb2\xe2\xca\xd4 #\x90\xd4" "ABC 123", size, 255, 255, 255, 1,
                    -1, 0x000000);
    y += 2 * (size + 4);
  }
  f.WriteSampleIfAsked("GAME_TEXT_SAMPLE_DIR", "text_sample_gb.png", 800, 300);
}

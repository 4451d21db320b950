#include "text/glyph_codes.h"

#include <array>

namespace glyphs {
namespace {

constexpr std::array<uint16_t, 256> BuildFullWidth() {
  std::array<uint16_t, 256> t{};
  // " !"#$%&'()*+,-./" in full width; the quote marks, the hyphen and the
  // others noted here take the forms the game has always shown.
  constexpr uint16_t punct[16] = {0x8140, 0x8149, 0x8168 /* ” */, 0x8194, 0x8190, 0x8193, 0x8195,
                                  0x8166 /* ’ */, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143,
                                  0x817C /* − */, 0x8144, 0x815E};
  for (int i = 0; i < 16; ++i) t[0x20 + i] = punct[i];
  for (int i = 0; i < 10; ++i) t['0' + i] = uint16_t(0x824F + i);
  constexpr uint16_t mid[7] = {0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197};  // ":;<=>?@"
  for (int i = 0; i < 7; ++i) t[':' + i] = mid[i];
  for (int i = 0; i < 26; ++i) t['A' + i] = uint16_t(0x8260 + i);
  // "[\]^_`": the backslash is the yen sign, the grave accent ‘.
  constexpr uint16_t brackets[6] = {0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165};
  for (int i = 0; i < 6; ++i) t['[' + i] = brackets[i];
  for (int i = 0; i < 26; ++i) t['a' + i] = uint16_t(0x8281 + i);
  // "{|}~": the tilde is the wave dash; 0x7F the black square.
  constexpr uint16_t braces[5] = {0x816F, 0x8162, 0x8170, 0x8160, 0x81A1};
  for (int i = 0; i < 5; ++i) t['{' + i] = braces[i];
  // Half-width katakana and punctuation 0xA0..0xDF ("｡｢｣､･ｦｧ..ﾝﾞﾟ").
  constexpr uint16_t kana[64] = {
      0x8341, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,  // A0 ｡ ｢ ｣ ､ ･ ｦ ｧ
      0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,  // A8 ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ
      0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,  // B0 ｰ ｱ ｲ ｳ ｴ ｵ ｶ ｷ
      0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,  // B8 ｸ ｹ ｺ ｻ ｼ ｽ ｾ ｿ
      0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,  // C0 ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ
      0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,  // C8 ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ ﾎ ﾏ
      0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,  // D0 ﾐ ﾑ ﾒ ﾓ ﾔ ﾕ ﾖ ﾗ
      0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,  // D8 ﾘ ﾙ ﾚ ﾛ ﾜ ﾝ ﾞ ﾟ
  };
  for (int i = 0; i < 64; ++i) t[0xA0 + i] = kana[i];
  return t;
}

constexpr auto kFullWidthTable = BuildFullWidth();

// Each table ends at "終" (0x8F49), which is not a code itself.
constexpr uint16_t kTableEnd = 0x8F49;
constexpr uint16_t kColourNames[kColourCount + 1] = {
    0x8D95, 0x90C2, 0x90D4, 0x8E87, 0x97CE, 0x9085, 0x89A9, 0x9492,  // 黒 青 赤 紫 緑 水 黄 白
    0x9EF2, 0x8DF7, 0x938D, 0x8A60, 0x8EE9, 0x8CCF, 0x8A44, 0xE9F2,  // 橙 桜 桃 柿 朱 狐 灰 鶯
    0x91DB, 0x9563, 0x927C, 0x95C9, 0x9353, 0x9795, 0x8BF3, 0x8DAE,  // 苔 苗 竹 碧 鉄 藍 空 紺
    0x93A1, 0x947E, 0x8D67, 0xE495, 0x88C7, 0x88B9, 0x8CCD, 0x8C49,  // 藤 梅 紅 苺 杏 飴 枯 栗
    0x8BE0, 0x9774, 0x8994, 0x94A7, kTableEnd,                        // 金 葉 鉛 肌
};
constexpr uint16_t kPictureNames[kPictureGlyphCount + 1] = {
    0x9053, 0x8ABE, 0x937B, 0x91AB, 0x944C, 0x91A7, 0xE54B, kTableEnd,  // 心 汗 怒 足 猫 息 薔
};
// Codes 0..5: 姓 名 改 花 〔 〕
constexpr uint16_t kFixedCodes[6] = {0x90A9, 0x96BC, 0x89FC, 0x89D4, 0x816B, 0x816C};

int Search(const uint16_t* table, uint16_t code) {
  for (int i = 0; table[i] != kTableEnd; ++i)
    if (table[i] == code) return i;
  return -1;
}

}  // namespace

uint16_t FullWidthOf(uint8_t b) { return kFullWidthTable[b]; }

const Rgb kColours[kColourCount] = {
    {0, 0, 0},       {0, 0, 255},     {255, 0, 0},     {255, 0, 255},   {0, 255, 0},
    {0, 255, 255},   {255, 255, 0},   {255, 255, 255}, {255, 128, 0},   {252, 210, 196},
    {246, 138, 147}, {218, 96, 71},   {255, 138, 100}, {167, 104, 57},  {144, 125, 111},
    {118, 104, 85},  {154, 142, 76},  {156, 189, 103}, {125, 162, 116}, {75, 123, 114},
    {59, 72, 68},    {53, 85, 90},    {95, 158, 185},  {37, 48, 72},    {153, 131, 172},
    {159, 83, 104},  {188, 58, 83},   {197, 0, 79},    {226, 151, 103}, {158, 113, 61},
    {234, 195, 150}, {68, 21, 11},    {168, 129, 0},   {188, 207, 164}, {249, 251, 249},
    {242, 198, 172},
};

int ClassifyCode(uint16_t code) {
  for (int i = 0; i < 6; ++i)
    if (kFixedCodes[i] == code) return i;
  if (code >= 0x824F && code <= 0x8258) return kCodeFirstReplacement + (code - 0x824F);
  if (int i = Search(kColourNames, code); i >= 0) return kCodeFirstColour + i;
  if (int i = Search(kPictureNames, code); i >= 0) return kCodeFirstPicture + i;
  return -1;
}

}  // namespace glyphs

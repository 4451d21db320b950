#include "host/glyph_rasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "host/text_codec.h"

namespace host {
namespace {

// The FreeType library and every face opened so far, one per font file and
// face index, kept for the life of the program (fonts of each size share them).
class FontLibrary {
 public:
  FontLibrary() {
    if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
    fontconfigReady_ = FcInit() == FcTrue;
  }
  ~FontLibrary() {
    for (auto& [key, face] : faces_) FT_Done_Face(face);
    if (lib_) FT_Done_FreeType(lib_);
    if (fontconfigReady_) FcFini();
  }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool Ready() const { return lib_ && fontconfigReady_; }

  FT_Face Face(const std::string& file, int index) {
    auto key = std::make_pair(file, index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(lib_, file.c_str(), index, &face) != 0) return nullptr;
    faces_.emplace(key, face);
    return face;
  }

 private:
  FT_Library lib_ = nullptr;
  bool fontconfigReady_ = false;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
};

FontLibrary& Library() {
  static FontLibrary library;
  return library;
}

struct FoundFont {
  std::string family, file;
  int index = 0;
  bool needsEmbolden = false;  // bold asked for and the font has no bold of its own
};

// Asks fontconfig for a scalable font of exactly this family (fontconfig
// always answers with something; only a font carrying the family counts).
bool FindFamily(const std::string& family, bool bold, FoundFont* out) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  const auto* name = reinterpret_cast<const FcChar8*>(family.c_str());
  FcPatternAddString(pattern, FC_FAMILY, name);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool found = false;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(value, name) == 0) {
      found = true;
      break;
    }
  }
  FcChar8* file = nullptr;
  if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    out->family = family;
    out->file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &out->index) != FcResultMatch) out->index = 0;
    // fontconfig marks a regular font matched for bold as to be emboldened;
    // without that rule the font's own weight tells.
    FcBool embolden = FcFalse;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    out->needsEmbolden = bold && (embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD);
  } else {
    found = false;
  }
  FcPatternDestroy(match);
  return found;
}

// FindFamily once for each family and weight: every font size of a face
// asks the same question, and fontconfig takes a while to answer it.
bool FindFamilyOnce(const std::string& family, bool bold, FoundFont* out) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, bool>, std::pair<bool, FoundFont>> answers;
  std::lock_guard<std::mutex> lock(mutex);
  auto key = std::make_pair(family, bold);
  auto it = answers.find(key);
  if (it == answers.end()) {
    FoundFont found;
    const bool ok = FindFamily(family, bold, &found);
    it = answers.emplace(std::move(key), std::make_pair(ok, std::move(found))).first;
  }
  if (it->second.first) *out = it->second.second;
  return it->second.first;
}

}  // namespace

// A character's on/off ink as FreeType drew it, as runs of ink pixels, kept so
// that a character is rasterised once per font (the shadow and the text draw
// it twice a line).
struct InkRun {
  int16_t row, begin, end;  // relative to the cell's top-left and the pen
};
using InkRuns = std::vector<InkRun>;

struct GlyphFont::Impl {
  // Bounds the kept characters of each set; a set starts over when it is full.
  static constexpr size_t kMaxKeptGlyphs = 4096;

  // The ink of a character of the build's encoding, and of a code point.
  const InkRuns& Ink(uint16_t code);
  const InkRuns& CodePointInk(uint32_t cp);
  void Rasterize(uint32_t cp, InkRuns& runs) const;
  void Stamp(const InkRuns& runs, uint32_t pixel, uint32_t* surface, int width, int height, int x, int y) const;
  int Advance(uint32_t cp) const { return cp < 0x80 ? cellWidth : 2 * cellWidth; }

  std::unordered_map<uint16_t, InkRuns> kept;
  std::unordered_map<uint32_t, InkRuns> keptCodePoints;
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  std::string family;
  int cellWidth = 0;
  int baseline = 0;        // rows from the cell top to the baseline
  FT_Pos embolden = 0;     // 26.6 strength, 0 for none
};

std::unique_ptr<GlyphFont> GlyphFont::Open(const char* faceName, int cellHeight, int cellWidth, int weight) {
  if (!faceName || cellHeight <= 0 || cellWidth <= 0 || !Library().Ready()) return nullptr;
  bool bold = weight >= 600;
  FoundFont found;
  std::string family = ToUtf8(faceName);
  if (!FindFamilyOnce(family, bold, &found)) {
    // The build's own face names are not installed here; they stand for the
    // families the set-up installs.
    const char* standIn = nullptr;
    if (std::strcmp(faceName, enc::GothicFaceName()) == 0) standIn = enc::FallbackGothicFamily();
    if (std::strcmp(faceName, enc::MinchoFaceName()) == 0) standIn = enc::FallbackMinchoFamily();
    if (!standIn || !FindFamilyOnce(standIn, bold, &found)) return nullptr;
  }
  FT_Face face = Library().Face(found.file, found.index);
  if (!face || !FT_IS_SCALABLE(face)) return nullptr;

  auto impl = std::make_unique<Impl>();
  impl->face = face;
  impl->family = found.family;
  impl->cellWidth = cellWidth;
  if (FT_New_Size(face, &impl->size) != 0) return nullptr;
  std::unique_ptr<GlyphFont> font(new GlyphFont(std::move(impl)));
  Impl& f = *font->impl_;

  // The cell height is the font's ascent plus descent (the Windows metrics
  // when the face has them), and a full-width character spans two cell widths.
  const FT_Long upm = face->units_per_EM;
  FT_Long ascent = face->ascender, descent = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  if (ascent + descent <= 0) {
    ascent = upm;
    descent = 0;
  }
  FT_Long fullAdvance = upm;
  if (FT_UInt ideographicSpace = FT_Get_Char_Index(face, 0x3000);
      ideographicSpace && FT_Load_Glyph(face, ideographicSpace, FT_LOAD_NO_SCALE) == 0 &&
      face->glyph->advance.x > 0) {
    fullAdvance = face->glyph->advance.x;
  }
  const FT_F26Dot6 emY = FT_F26Dot6(int64_t(cellHeight) * 64 * upm / (ascent + descent));
  const FT_F26Dot6 emX = FT_F26Dot6(int64_t(cellWidth) * 2 * 64 * upm / fullAdvance);
  FT_Activate_Size(f.size);
  if (emX <= 0 || emY <= 0 || FT_Set_Char_Size(face, emX, emY, 72, 72) != 0) return nullptr;
  f.baseline = int((int64_t(ascent) * emY + int64_t(upm) * 32) / (int64_t(upm) * 64));
  if (found.needsEmbolden) f.embolden = emY / 24;
  return font;
}

GlyphFont::GlyphFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlyphFont::~GlyphFont() {
  if (impl_ && impl_->size) FT_Done_Size(impl_->size);
}

const std::string& GlyphFont::Family() const { return impl_->family; }

namespace {

// The kept ink of `key` in `kept`, rasterised on first use.
template <typename Key>
const InkRuns& KeptInk(std::unordered_map<Key, InkRuns>& kept, Key key, const GlyphFont::Impl& font,
                       uint32_t (*codePoint)(Key)) {
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  if (kept.size() >= GlyphFont::Impl::kMaxKeptGlyphs) kept.clear();
  InkRuns& runs = kept[key];
  font.Rasterize(codePoint(key), runs);
  return runs;
}

uint32_t Same(uint32_t cp) { return cp; }

}  // namespace

const InkRuns& GlyphFont::Impl::Ink(uint16_t code) { return KeptInk(kept, code, *this, &DecodeChar); }

const InkRuns& GlyphFont::Impl::CodePointInk(uint32_t cp) { return KeptInk(keptCodePoints, cp, *this, &Same); }

void GlyphFont::Impl::Rasterize(uint32_t cp, InkRuns& runs) const {
  const FT_UInt index = (cp >= 0x20 && cp != 0xFFFD) ? FT_Get_Char_Index(face, cp) : 0;
  FT_Activate_Size(size);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_EmboldenXY(&slot->outline, embolden, embolden);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0 || slot->bitmap.pitch < 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  const int top = baseline - slot->bitmap_top;
  for (int row = 0; row < int(bm.rows); ++row) {
    const uint8_t* bits = bm.buffer + size_t(row) * size_t(bm.pitch);
    auto ink = [bits](int col) { return (bits[col >> 3] & (0x80 >> (col & 7))) != 0; };
    for (int col = 0; col < int(bm.width);) {
      if (!ink(col)) {
        ++col;
        continue;
      }
      const int begin = col;
      while (col < int(bm.width) && ink(col)) ++col;
      runs.push_back({int16_t(top + row), int16_t(slot->bitmap_left + begin), int16_t(slot->bitmap_left + col)});
    }
  }
}

void GlyphFont::Impl::Stamp(const InkRuns& runs, uint32_t pixel, uint32_t* surface, int width, int height, int x,
                            int y) const {
  for (const InkRun& run : runs) {
    const int sy = y + run.row;
    const int begin = std::max(0, x + run.begin), end = std::min(width, x + run.end);
    if (sy < 0 || sy >= height || begin >= end) continue;
    std::fill(surface + size_t(sy) * size_t(width) + size_t(begin),
              surface + size_t(sy) * size_t(width) + size_t(end), pixel);
  }
}

void GlyphFont::DrawText(const uint8_t* text, size_t length, uint32_t pixel, uint32_t* surface, int width,
                         int height, int x, int y) {
  Impl& f = *impl_;
  int penX = x;
  for (size_t i = 0; i < length;) {
    uint16_t code = text[i];
    int advance = f.cellWidth;
    if (enc::IsLeadByte(text[i]) && i + 1 < length) {
      code = uint16_t(text[i] << 8 | text[i + 1]);
      advance = 2 * f.cellWidth;
      i += 2;
    } else {
      i += 1;
    }
    f.Stamp(f.Ink(code), pixel, surface, width, height, penX, y);
    penX += advance;
  }
}

void GlyphFont::DrawUtf8(std::string_view text, uint32_t pixel, uint32_t* surface, int width, int height, int x,
                         int y) {
  Impl& f = *impl_;
  int penX = x;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, &i);
    f.Stamp(f.CodePointInk(cp), pixel, surface, width, height, penX, y);
    penX += f.Advance(cp);
  }
}

int GlyphFont::Utf8Width(std::string_view text) const {
  int64_t width = 0;
  for (size_t i = 0; i < text.size();) width += impl_->Advance(NextCodePoint(text, &i));
  return int(std::min<int64_t>(width, INT32_MAX));
}

}  // namespace host

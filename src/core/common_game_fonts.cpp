// The game's fonts: the face chosen by the game section or the system file,
// the one font renderer every text of the game is drawn with, the game's own
// text writer on it, and the bitmap fonts the game section names.
#include <string>

#include "base/encoding.h"
#include "core/common_game.h"
#include "sysdata/system_file.h"
#include "sysdata/system_file_layout.h"
#include "text/font_renderer.h"
#include "text/text_writer.h"

namespace {

// The configured face of defaultFont: every '?' that starts a character
// becomes a blank (two-byte characters are stepped over whole).
std::string FaceFromSetting(const std::string& value) {
  std::string face = value.substr(0, 255);
  for (size_t i = 0; i < face.size(); ++i) {
    if (enc::IsLeadByte(uint8_t(face[i]))) {
      ++i;
      continue;
    }
    if (face[i] == '?') face[i] = ' ';
  }
  return face;
}

}  // namespace

void CCommonGame::CreateFonts() {
  const bool hasDefault = !config_.defaultFont.empty();
  if (hasDefault) {
    CFontRenderer::SetConfiguredFace(FaceFromSetting(config_.defaultFont).c_str());
    CFontRenderer::UseConfiguredFace(true);
  }
  if (systemFile_) {
    CFontRenderer::SetMinchoChoice(systemFile_->GetSystemInt(sysfile::SystemField::kFontChoice) != 0);
    const int32_t useStored = systemFile_->GetSystemInt(sysfile::SystemField::kUseStoredFontFace);
    if (!hasDefault || useStored) {
      CFontRenderer::UseConfiguredFace(useStored != 0);
      CFontRenderer::SetConfiguredFace(std::string(systemFile_->GetFontFace()).c_str());
    }
  }
  fontRenderer_ = std::make_unique<CFontRenderer>();
  textWriter_ = std::make_unique<CTextWriter>(fontRenderer_.get());
  // The user font files are bitmap fonts (kel\<name>.mft); the last one loaded is used.
  for (const std::string& name : config_.userFontFileNames) fontRenderer_->LoadBitmapFont(name.c_str());
}

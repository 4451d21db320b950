/*
 * Reads the layout of the save and load entries from one settings table, loads the pictures it
 * names and builds the number displays that draw with them. The constructor does all of this once;
 * afterwards the getters only look pictures up. Pictures are owned by a map keyed by name, so
 * settings that give the same name share one object. As in a chain, many values take their default
 * from one read earlier, so the order of the reads is part of the format.
 */
#include "ui/data_file.h"

#include <algorithm>

#include "graphics/picture.h"
#include "ui/number_display.h"

namespace {

constexpr const char* kDigitFont = "ta_sl_font";
constexpr const char* kAnimeKeys[3] = {"save", "load", "overwrite"};

}  // namespace

CDataFile::CDataFile() {
  config_.Load("dataFile", 64);
  ReadSettings();
}

// Defined here because unique_ptr needs the complete CPicture and CNumberDisplay types to delete
// them.
CDataFile::~CDataFile() = default;

// Returns 0 and leaves the default untouched when the key is missing. Values read are held to
// -16384..16384, so a key of 20000 gives 16384, and the product of two held values still fits in
// 32 bits.
int CDataFile::Int(const char* key, int32_t* value) const {
  constexpr int32_t kHold = 1 << 14;
  if (!config_.GetInt(value, key)) return 0;
  *value = std::clamp(*value, -kHold, kHold);
  return 1;
}

// A missing key keeps the name already in *value, which is how callers supply a default.
void CDataFile::Name(const char* key, std::string* value) const {
  const char* text = nullptr;
  if (config_.GetString(&text, key) && text) *value = text;
}

// Loads a name at most once. After a failed load the picture object is still stored once the
// report returns, so the name is not tried again and Find gives that object, not null. The objects
// are on the heap, so pointers to them stay valid as the map grows.
void CDataFile::Picture(const std::string& name) {
  if (name.empty() || pictures_.count(name)) return;
  auto picture = std::make_unique<CPicture>();
  if (!LoadSystemPicture(picture.get(), name.c_str())) ReportBrokenSystemPicture(name.c_str());
  pictures_.emplace(name, std::move(picture));
}

// Null for an empty name and for one that was never given to Picture.
CPicture* CDataFile::Find(const std::string& name) const {
  auto it = name.empty() ? pictures_.end() : pictures_.find(name);
  return it == pictures_.end() ? nullptr : it->second.get();
}

void CDataFile::ReadSettings() {
  Settings& s = settings_;
  Int("areaSizeX", &s.areaSizeX);
  Int("areaSizeY", &s.areaSizeY);
  // The picture fills the area unless its own keys say otherwise, so this copy must stand between
  // the two pairs of reads.
  s.picSizeX = s.areaSizeX;
  s.picSizeY = s.areaSizeY;
  Int("picSizeX", &s.picSizeX);
  Int("picSizeY", &s.picSizeY);
  Int("picPrintX", &s.picPrintX);
  Int("picPrintY", &s.picPrintY);

  Int("saveTimePrintFlag", &s.saveTimePrintFlag);
  if (s.saveTimePrintFlag) {
    Int("saveTimePrintX", &s.saveTimePrintX);
    Int("saveTimePrintY", &s.saveTimePrintY);
    Int("saveTimeFontSizeX", &s.saveTimeFontSizeX);
    Int("saveTimeFontSizeY", &s.saveTimeFontSizeY);
    // The step from digit to digit defaults to the digit width, which must have been read by now.
    s.saveTimeFontNextX = s.saveTimeFontSizeX;
    Int("saveTimeFontNextX", &s.saveTimeFontNextX);
    saveTimeFontName_ = kDigitFont;
    Name("fileNameSaveTimeFont", &saveTimeFontName_);
    // Must come before Find, which would give the displays a null font for a name not yet loaded.
    Picture(saveTimeFontName_);
    CPicture* font = Find(saveTimeFontName_);
    saveTime4_ = std::make_unique<CNumberDisplay>(font, s.saveTimeFontSizeX, s.saveTimeFontSizeY, 4,
                                                  s.saveTimeFontNextX, 1, 1, 0);
    saveTime2_ = std::make_unique<CNumberDisplay>(font, s.saveTimeFontSizeX, s.saveTimeFontSizeY, 2,
                                                  s.saveTimeFontNextX, 1, 1, 0);
  }

  Int("gameYearPrintFlag", &s.gameYearPrintFlag);
  Int("gameDatePrintFlag", &s.gameDatePrintFlag);
  // Either flag builds both displays, so their existence does not tell which of the two is to be
  // printed; the flags do.
  if (s.gameYearPrintFlag || s.gameDatePrintFlag) {
    gameTimeFontName_ = kDigitFont;
    Name("fileNameGameTimeFont", &gameTimeFontName_);
    Int("gameTimePrintX", &s.gameTimePrintX);
    Int("gameTimePrintY", &s.gameTimePrintY);
    Int("gameTimeFontSizeX", &s.gameTimeFontSizeX);
    Int("gameTimeFontSizeY", &s.gameTimeFontSizeY);
    s.gameTimeFontNextX = s.gameTimeFontSizeX;
    Int("gameTimeFontNextX", &s.gameTimeFontNextX);
    Picture(gameTimeFontName_);
    CPicture* font = Find(gameTimeFontName_);
    gameYear_ = std::make_unique<CNumberDisplay>(font, s.gameTimeFontSizeX, s.gameTimeFontSizeY, 4,
                                                 s.gameTimeFontNextX, 1, 1, 0);
    gameDate_ = std::make_unique<CNumberDisplay>(font, s.gameTimeFontSizeX, s.gameTimeFontSizeY, 2,
                                                 s.gameTimeFontNextX, 1, 1, 0);
  }

  Int("addPicPrintFlag", &s.addPicPrintFlag);
  if (s.addPicPrintFlag) {
    Int("addPicPrintX", &s.addPicPrintX);
    Int("addPicPrintY", &s.addPicPrintY);
    Int("addPicSizeX", &s.addPicSizeX);
    Int("addPicSizeY", &s.addPicSizeY);
    addPicName_ = kDigitFont;
    Name("fileNameAddPic", &addPicName_);
    Int("addPicWithSpecialFlag", &s.addPicWithSpecialFlag);
    Int("addPicMultiFlag", &s.addPicMultiFlag);
    Int("addPicMultiNumberX", &s.addPicMultiNumberX);
    Picture(addPicName_);
  }

  Int("specialNumberPrintFlag", &s.specialNumberPrintFlag);
  // Read outside the flag's block, so the limit is set even when the number is not printed.
  Int("specialNumberPrintLimit", &s.specialNumberPrintLimit);
  if (s.specialNumberPrintFlag) {
    Int("specialNumberPrintX", &s.specialNumberPrintX);
    Int("specialNumberPrintY", &s.specialNumberPrintY);
    Int("specialNumberFontSizeX", &s.specialNumberFontSizeX);
    Int("specialNumberFontSizeY", &s.specialNumberFontSizeY);
    s.specialNumberFontNextX = s.specialNumberFontSizeX;
    Int("specialNumberFontNextX", &s.specialNumberFontNextX);
    Int("specialNumberKeta", &s.specialNumberKeta);
    specialFontName_ = kDigitFont;
    Name("fileNameSpecialNumberFont", &specialFontName_);
    Picture(specialFontName_);
    special_ = std::make_unique<CNumberDisplay>(Find(specialFontName_), s.specialNumberFontSizeX,
                                                s.specialNumberFontSizeY, s.specialNumberKeta,
                                                s.specialNumberFontNextX, 0, 1, 0);
  }

  Int("commentPrintFlag", &s.commentPrintFlag);
  if (s.commentPrintFlag) {
    Int("commentPrintX", &s.commentPrintX);
    Int("commentPrintY", &s.commentPrintY);
    Int("commentFontSize", &s.commentFontSize);
    Int("commentSpaceX", &s.commentSpaceX);
    Int("commentColorR", &s.commentColorR);
    Int("commentColorG", &s.commentColorG);
    Int("commentColorB", &s.commentColorB);
    Int("commentColorShade", &s.commentColorShade);
  }

  Int("errorPrintX", &s.errorPrintX);
  Int("errorPrintY", &s.errorPrintY);
  Int("oldPrintX", &s.oldPrintX);
  Int("oldPrintY", &s.oldPrintY);
  Int("badPrintX", &s.badPrintX);
  Int("badPrintY", &s.badPrintY);
  Name("fileNameError", &errorName_);
  Name("fileNameBad", &badName_);
  Name("fileNameOld", &oldName_);
  Picture(errorName_);
  Picture(badName_);
  Picture(oldName_);

  Int("selectColorR", &s.selectColorR);
  Int("selectColorG", &s.selectColorG);
  Int("selectColorB", &s.selectColorB);
  Int("selectPercent", &s.selectPercent);
  Int("selectPrintMode", &s.selectPrintMode);
  if (s.selectPrintMode == 1 || s.selectPrintMode == 2) {
    Name("fileNameSelectPic", &selectName_);
    Picture(selectName_);
  }
  // Must follow the read of fileNameSelectPic, because ReadCursors uses that name as the default
  // for the first cursor.
  if (s.selectPrintMode == 2) ReadCursors();

  Int("basePrintFlag", &s.basePrintFlag);
  if (s.basePrintFlag) {
    Int("baseChangeLoadSave", &s.baseChangeLoadSave);
    Name("filenameLoadBase", &loadBaseName_);
    if (s.baseChangeLoadSave) Name("filenameSaveBase", &saveBaseName_);
    Picture(loadBaseName_);
    // Needs no test of baseChangeLoadSave, since Picture returns at once for an empty name.
    Picture(saveBaseName_);
  }

  // The selection covers the picture by default. With areaSizeX 200 and neither picSizeX nor
  // selectSizeX given, picSizeX becomes 200 and then selectSizeX does too. Copying before the
  // picture keys are read would miss their values.
  s.selectPrintX = s.picPrintX;
  s.selectPrintY = s.picPrintY;
  s.selectSizeX = s.picSizeX;
  s.selectSizeY = s.picSizeY;
  Int("selectPrintX", &s.selectPrintX);
  Int("selectPrintY", &s.selectPrintY);
  Int("selectSizeX", &s.selectSizeX);
  Int("selectSizeY", &s.selectSizeY);
}

// Each cursor's second animation starts from its first; each cursor picture
// from the one before it in the chain select, save, load, overwrite.
void CDataFile::ReadCursors() {
  std::string* names[3] = {&saveCursorName_, &loadCursorName_, &overwriteCursorName_};
  std::string previous = selectName_;
  for (int k = 0; k < 3; ++k) {
    Settings::Anime& first = settings_.anime[k];
    const std::string base = kAnimeKeys[k];
    Int((base + "AnimePattern").c_str(), &first.pattern);
    Int((base + "AnimeType").c_str(), &first.type);
    Int((base + "AnimeSpeed").c_str(), &first.speed);
    // The six entries hold the first animations at 0 to 2 and the second ones at 3 to 5. The copy
    // waits until the first is complete: saveAnimeSpeed alone sets the speed of entries 0 and 3.
    Settings::Anime& second = settings_.anime[k + 3];
    second = first;
    Int((base + "AnimePattern2").c_str(), &second.pattern);
    Int((base + "AnimeType2").c_str(), &second.type);
    Int((base + "AnimeSpeed2").c_str(), &second.speed);
    static constexpr const char* kCursorKeys[3] = {"fileNameSaveCursor", "fileNameLoadCursor",
                                                   "fileNameOverwriteCursor"};
    *names[k] = previous;
    Name(kCursorKeys[k], names[k]);
    Picture(*names[k]);
    // Passes on the name as resolved, not just as read. If only fileNameLoadCursor is given, save
    // uses the select picture, while load and overwrite both use the load picture.
    previous = *names[k];
  }
}

// The fallbacks matter when ReadCursors has not run, as with a selectPrintMode other than 2:
// cursor names that are still empty find nothing, and the request ends at the select picture.
CPicture* CDataFile::GetSaveCursorPicture() const {
  CPicture* p = Find(saveCursorName_);
  return p ? p : GetSelectPicture();
}

CPicture* CDataFile::GetLoadCursorPicture() const {
  CPicture* p = Find(loadCursorName_);
  return p ? p : GetSaveCursorPicture();
}

// Falls back to the save cursor, not to the load cursor, unlike the order in which ReadCursors
// hands names on.
CPicture* CDataFile::GetOverwriteCursorPicture() const {
  CPicture* p = Find(overwriteCursorName_);
  return p ? p : GetSaveCursorPicture();
}

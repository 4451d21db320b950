// CDataFile: how a save slot is drawn on the save and load screens, read once
// from the section "dataFile" with the pictures and number displays it
// names: the slot and thumbnail, the save time and game date digits, the
// extra picture, the special number, the comment, the version marks, the
// highlight and the three cursors, and the base pictures. The game also
// asks it for further keys of the section (GetInt, GetString).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "text/config_file.h"

class CPicture;
class CNumberDisplay;

class CDataFile {
 public:
  struct Settings {
    int32_t areaSizeX = 132, areaSizeY = 100;
    int32_t picSizeX = 132, picSizeY = 100, picPrintX = 0, picPrintY = 0;
    int32_t saveTimePrintFlag = 1, saveTimePrintX = 0, saveTimePrintY = 0;
    int32_t saveTimeFontSizeX = 10, saveTimeFontSizeY = 10, saveTimeFontNextX = 10;
    int32_t gameYearPrintFlag = 0, gameDatePrintFlag = 0, gameTimePrintX = 0, gameTimePrintY = 0;
    int32_t gameTimeFontSizeX = 10, gameTimeFontSizeY = 10, gameTimeFontNextX = 10;
    int32_t addPicPrintFlag = 0, addPicPrintX = 0, addPicPrintY = 0, addPicSizeX = 16, addPicSizeY = 16;
    int32_t addPicWithSpecialFlag = 0, addPicMultiFlag = 0, addPicMultiNumberX = 1;
    int32_t specialNumberPrintFlag = 0, specialNumberPrintLimit = -1;
    int32_t specialNumberPrintX = 0, specialNumberPrintY = 0;
    int32_t specialNumberFontSizeX = 16, specialNumberFontSizeY = 16, specialNumberFontNextX = 16;
    int32_t specialNumberKeta = 2;
    int32_t commentPrintFlag = 0, commentPrintX = 0, commentPrintY = 0, commentFontSize = 12, commentSpaceX = 1;
    int32_t commentColorR = 255, commentColorG = 255, commentColorB = 255, commentColorShade = 0;
    int32_t errorPrintX = 0, errorPrintY = 0, oldPrintX = 0, oldPrintY = 0, badPrintX = 0, badPrintY = 0;
    int32_t selectColorR = 230, selectColorG = 0, selectColorB = 255, selectPercent = 50;
    int32_t selectPrintMode = 0;
    // The cursors' pattern count, type and speed: save, load, overwrite, then
    // the same three for their second ("2") animation.
    struct Anime {
      int32_t pattern = 0, type = 1, speed = 1;
    };
    Anime anime[6];
    int32_t basePrintFlag = 0, baseChangeLoadSave = 1;
    int32_t selectPrintX = 0, selectPrintY = 0, selectSizeX = 132, selectSizeY = 100;
  };

  // Loads the section and reads the settings and pictures.
  CDataFile();
  ~CDataFile();
  CDataFile(const CDataFile&) = delete;
  CDataFile& operator=(const CDataFile&) = delete;

  int GetInt(int32_t* out, const char* key) const { return config_.GetInt(out, key); }
  int GetString(const char** out, const char* key) const { return config_.GetString(out, key); }
  const Settings& GetSettings() const { return settings_; }

  // The pictures of the settings; null when the key named none. A picture
  // that could not be loaded is an empty one.
  CPicture* GetSaveCursorPicture() const;
  CPicture* GetLoadCursorPicture() const;
  CPicture* GetOverwriteCursorPicture() const;
  CPicture* GetSelectPicture() const { return Find(selectName_); }
  CPicture* GetErrorPicture() const { return Find(errorName_); }
  CPicture* GetBadPicture() const { return Find(badName_); }
  CPicture* GetOldPicture() const { return Find(oldName_); }
  CPicture* GetAddPicture() const { return Find(addPicName_); }
  CPicture* GetSaveTimeFont() const { return Find(saveTimeFontName_); }
  CPicture* GetGameTimeFont() const { return Find(gameTimeFontName_); }
  CPicture* GetLoadBasePicture() const { return Find(loadBaseName_); }
  CPicture* GetSaveBasePicture() const { return Find(settings_.baseChangeLoadSave ? saveBaseName_ : loadBaseName_); }

  // The digit displays (null when their group is off): the save time's four
  // and two digits, the game year and date, the special number.
  CNumberDisplay* GetSaveTime4() const { return saveTime4_.get(); }
  CNumberDisplay* GetSaveTime2() const { return saveTime2_.get(); }
  CNumberDisplay* GetGameYear() const { return gameYear_.get(); }
  CNumberDisplay* GetGameDate() const { return gameDate_.get(); }
  CNumberDisplay* GetSpecialNumber() const { return special_.get(); }

 private:
  void ReadSettings();
  void ReadCursors();
  // Loads "sys\<name>" once per name; the name is kept for the look-ups.
  void Picture(const std::string& name);
  CPicture* Find(const std::string& name) const;
  // Every number of the section is a place, a size, a count, a colour or a
  // switch: held to ±16384, so that the product of two and a few sums of
  // such products stay inside int.
  int Int(const char* key, int32_t* value) const;
  void Name(const char* key, std::string* value) const;

  CConfigFile config_;
  Settings settings_;
  std::map<std::string, std::unique_ptr<CPicture>> pictures_;
  std::string saveTimeFontName_, gameTimeFontName_, addPicName_, specialFontName_;
  std::string errorName_, badName_, oldName_, selectName_;
  std::string saveCursorName_, loadCursorName_, overwriteCursorName_;
  std::string loadBaseName_, saveBaseName_;
  std::unique_ptr<CNumberDisplay> saveTime4_, saveTime2_, gameYear_, gameDate_, special_;
};

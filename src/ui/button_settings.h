// One button's configuration read from a settings table by key prefix
// ("<prefix>SizeX", "<prefix>AnimePattern2", ...). A record may start from the
// previous button's record, so a row of buttons needs keys only where its
// buttons differ: they copy the previous one and stand one step further on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/config_file.h"
#include "ui/point.h"

class CButton;
class CTextTable;

// The animation of one button state: pattern count, frames per pattern,
// animation type and the picture point of its first pattern.
struct ButtonLook {
  int32_t patterns = 1, speed = 1, type = 1;
  int32_t srcX = 0, srcY = 0;
};

class CButtonSettings {
 public:
  static constexpr int kStates = 4;      // normal, pointed, clicked, disabled
  static constexpr int kAccelKeys = 3;
  static constexpr size_t kMaxPrefix = 254;

  // Reads the keys of the prefix from the table (borrowed). With a previous
  // record its values are the defaults and the position moves on by the
  // offset, or by the previous size when no offset is given.
  CButtonSettings(CTextTable* table, const char* prefix, const CButtonSettings* previous, const Point* offset);
  CButtonSettings(const CButtonSettings&) = delete;
  CButtonSettings& operator=(const CButtonSettings&) = delete;

  // Copies the record into the button.
  void Apply(CButton* button) const;
  // Reads "<prefix>PrintX" and "<prefix>PrintY" again with these defaults.
  void ReadPosition(int32_t defaultX, int32_t defaultY);
  void Release() { config_.Release(); }

  const char* GetPrefix() const { return prefix_.c_str(); }
  // The "<prefix>Filename" text, or null when neither this record nor one it
  // copied had one.
  const char* GetFileName() const { return hasFileName_ ? fileName_.c_str() : nullptr; }

  int32_t clickTime = 8;
  int32_t sizeX = 16, sizeY = 16;
  int32_t printX = 0, printY = 0;
  int32_t checkDeltaX = 0, checkDeltaY = 0;
  int32_t checkPicX = 0, checkPicY = 0;
  int32_t checkSizeX = 16, checkSizeY = 16;
  int32_t printMode = 2;
  int32_t cancelButton = 0, upButton = 0, downButton = 0, upDownReverse = 0;
  std::array<int32_t, kAccelKeys> accelKeys{};
  std::array<ButtonLook, kStates> looks{};
  int32_t tateYoko = 0;
  int32_t clickSound = 0, badSound = 0, enterSound = 0, exitSound = 0;
  int32_t volumeType = 0;
  int32_t enterWait = 0, exitWait = 0;

 private:
  void ReadKeys(bool hasPrevious);
  void ReadInt(const char* key, int32_t* value) const;
  // "<prefix><key><n>".
  void ReadInt(const char* key, int n, int32_t* value) const;
  void ReadAccelKey(int n, int32_t* value) const;

  CConfigFile config_;
  std::string prefix_;
  std::string fileName_;
  bool hasFileName_ = false;
};

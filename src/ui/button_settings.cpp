/*
 * Fills a button's record from a settings table and hands it to a CButton. The constructor first
 * copies the previous record, if there is one, then ReadKeys lets the table's keys override single
 * values. This relies on GetInt leaving its target alone when a key is missing, so whatever a
 * field holds before its read is its default. The order of reads matters for that reason: sizes
 * come before the hit area and the picture points that are derived from them.
 */
#include "ui/button_settings.h"

#include <cstdio>

#include "ui/button.h"

CButtonSettings::CButtonSettings(CTextTable* table, const char* prefix, const CButtonSettings* previous,
                                 const Point* offset) {
  config_.SetTable(table);
  prefix_ = prefix ? prefix : "";
  // The key buffers hold kMaxPrefix + 32 bytes, so the cut leaves 31 characters for the key name
  // and its number; a longer key would be truncated by snprintf and looked up under a wrong name.
  if (prefix_.size() > kMaxPrefix) prefix_.resize(kMaxPrefix);
  // The cancel, up and down flags and upDownReverse are left out of the copy, so a row does not
  // repeat these roles: each button needs its own keys for them.
  if (previous) {
    clickTime = previous->clickTime;
    sizeX = previous->sizeX, sizeY = previous->sizeY;
    fileName_ = previous->fileName_, hasFileName_ = previous->hasFileName_;
    checkPicX = previous->checkPicX, checkPicY = previous->checkPicY;
    checkDeltaX = previous->checkDeltaX, checkDeltaY = previous->checkDeltaY;
    checkSizeX = previous->checkSizeX, checkSizeY = previous->checkSizeY;
    looks = previous->looks;
    accelKeys = previous->accelKeys;
    clickSound = previous->clickSound, badSound = previous->badSound;
    enterSound = previous->enterSound, exitSound = previous->exitSound;
    enterWait = previous->enterWait, exitWait = previous->exitWait;
    printMode = previous->printMode;
    volumeType = previous->volumeType;
    tateYoko = previous->tateYoko;
    const Point step = offset ? *offset : Point{previous->sizeX, previous->sizeY};
    // The step starts from the previous button's final position, its own keys included: at 100
    // with width 40 the next stands at 140. Unsigned addition wraps where signed overflow would be
    // undefined.
    printX = int32_t(uint32_t(previous->printX) + uint32_t(step.x));
    printY = int32_t(uint32_t(previous->printY) + uint32_t(step.y));
  }
  ReadKeys(previous != nullptr);
}

void CButtonSettings::ReadKeys(bool hasPrevious) {
  ReadInt("ClickTime", &clickTime);
  ReadInt("SizeX", &sizeX);
  ReadInt("SizeY", &sizeY);
  ReadInt("PrintX", &printX);
  ReadInt("PrintY", &printY);
  ReadInt("checkDeltaX", &checkDeltaX);
  ReadInt("checkDeltaY", &checkDeltaY);
  ReadInt("checkPicX", &checkPicX);
  ReadInt("checkPicY", &checkPicY);
  // Only a first record takes its hit size from SizeX and SizeY. A following one keeps the copied
  // hit size, even if its own size keys differ.
  if (!hasPrevious) checkSizeX = sizeX, checkSizeY = sizeY;
  ReadInt("checkSizeX", &checkSizeX);
  ReadInt("checkSizeY", &checkSizeY);
  ReadInt("PrintMode", &printMode);
  ReadInt("IsCancelButton", &cancelButton);
  ReadInt("IsUpButton", &upButton);
  ReadInt("IsDownButton", &downButton);
  ReadInt("UpDownReverse", &upDownReverse);
  for (int k = 0; k < kAccelKeys; ++k) ReadAccelKey(k + 1, &accelKeys[size_t(k)]);
  for (int s = 0; s < kStates; ++s) {
    ButtonLook& look = looks[size_t(s)];
    if (!hasPrevious) {
      // Later states animate like the state before unless their keys say otherwise.
      if (s > 0) {
        const ButtonLook& before = looks[size_t(s - 1)];
        look.patterns = before.patterns, look.speed = before.speed, look.type = before.type;
      }
      // The states lie side by side in the picture by default: with sizeX 40 they start at 0, 40,
      // 80 and 120. A following record keeps the copied points instead.
      look.srcX = int32_t(uint32_t(s) * uint32_t(sizeX));
      look.srcY = 0;
    }
    ReadInt("AnimePattern", s + 1, &look.patterns);
    ReadInt("AnimeSpeed", s + 1, &look.speed);
    ReadInt("AnimeType", s + 1, &look.type);
    ReadInt("PicSrcX", s + 1, &look.srcX);
    ReadInt("PicSrcY", s + 1, &look.srcY);
  }
  ReadInt("TateYoko", &tateYoko);
  ReadInt("ClickSound", &clickSound);
  ReadInt("BadSound", &badSound);
  ReadInt("EnterSound", &enterSound);
  ReadInt("ExitSound", &exitSound);
  ReadInt("VolumeType", &volumeType);
  ReadInt("EnterWait", &enterWait);
  ReadInt("ExitWait", &exitWait);
  char key[kMaxPrefix + 32];
  std::snprintf(key, sizeof key, "%sFilename", prefix_.c_str());
  const char* name = nullptr;
  // Without the key a copied name stays in force, so a row can share one picture file.
  if (config_.GetString(&name, key) && name) fileName_ = name, hasFileName_ = true;
}

void CButtonSettings::ReadInt(const char* key, int32_t* value) const {
  char full[kMaxPrefix + 32];
  std::snprintf(full, sizeof full, "%s%s", prefix_.c_str(), key);
  config_.GetInt(value, full);
}

void CButtonSettings::ReadInt(const char* key, int n, int32_t* value) const {
  char full[kMaxPrefix + 32];
  std::snprintf(full, sizeof full, "%s%s%d", prefix_.c_str(), key, n);
  config_.GetInt(value, full);
}

// A missing key returns early and keeps the copied or default key code.
void CButtonSettings::ReadAccelKey(int n, int32_t* value) const {
  char full[kMaxPrefix + 32];
  std::snprintf(full, sizeof full, "%sAccelKey%d", prefix_.c_str(), n);
  const char* text = nullptr;
  if (!config_.GetString(&text, full) || !text) return;
  // A letter stands for its own key code ("A" is the A key); "0" is key 0.
  *value = ParseSettingInt(text);
  // The cast keeps bytes above 127 from becoming negative codes. Case counts: "A" gives 65, "a"
  // gives 97.
  if (*value == 0 && text[0] != '0') *value = int32_t(static_cast<unsigned char>(text[0]));
}

// Drops the position found by the constructor, stepped or read, and looks the keys up again, so
// the borrowed table must still be alive.
void CButtonSettings::ReadPosition(int32_t defaultX, int32_t defaultY) {
  printX = defaultX, printY = defaultY;
  ReadInt("PrintX", &printX);
  ReadInt("PrintY", &printY);
}

// Passes on the whole record, defaults included, with a null file name when none was read or
// copied.
void CButtonSettings::Apply(CButton* button) const {
  button->SetPosition(printX, printY);
  button->SetSize(sizeX, sizeY);
  button->SetClickTime(clickTime);
  button->SetPrintMode(printMode);
  button->SetCancelButton(cancelButton);
  button->SetUpDownButton(upButton, downButton, upDownReverse);
  for (int k = 0; k < kAccelKeys; ++k) button->SetAccelKey(k, accelKeys[size_t(k)]);
  for (int s = 0; s < kStates; ++s) button->SetLook(s, looks[size_t(s)]);
  button->SetTateYoko(tateYoko);
  button->SetHitArea(checkDeltaX, checkDeltaY, checkSizeX, checkSizeY, checkPicX, checkPicY);
  button->SetSounds(clickSound, badSound, enterSound, exitSound, volumeType);
  button->SetSoundWaits(enterWait, exitWait);
  button->SetFileName(GetFileName());
}

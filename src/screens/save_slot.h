// CSaveSlot: one cell of the save and load screens and the owner of one save
// file. It writes the running game into the file (the whole file built in
// memory and put in place of the old one only once it is safely on disk),
// reads back what the slot shows (thumbnail, save time, game date, comment,
// special number), judges by the data versions whether the file may be
// loaded, loads it all or nothing, and draws itself with its highlight.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/save_records.h"
#include "host/write_answer.h"
#include "screens/save_file.h"
#include "ui/cursor_animation.h"

class CCommonGame;
class CDataFile;
class CPicture;
class CTextWriter;

class CSaveSlot {
 public:
  // The slot's corner on the screen and the picture its area is restored
  // from before it is drawn (may be null).
  CSaveSlot(CCommonGame* game, int32_t x, int32_t y, CPicture* backPicture);
  CSaveSlot(const CSaveSlot&) = delete;
  CSaveSlot& operator=(const CSaveSlot&) = delete;
  virtual ~CSaveSlot();
  virtual void Release();

  // The header view: 1 when the file exists (has data), 0 when it does not.
  int ReadHeader(int32_t fileNumber);
  int HasData() const { return hasData_; }
  // The full load: the saved mode, or -1 (nothing changed) when the file
  // cannot be read, is damaged, is not this game's or may not be loaded.
  int Load(int32_t fileNumber);
  // Hands the file to the queued writes, behind those handed over before it:
  // the answer tells when it is written, the old file kept until then and
  // when the write fails. Null when the file cannot be made (nothing written).
  std::shared_ptr<const host::WriteAnswer> Write(int32_t fileNumber);
  // -1 newer program, 0 same, 1 older but loadable, 2 too old or damaged.
  int CheckVersion() const;
  int IsLoadable() const;
  int32_t GetSavedMode() const;
  int Contains(int32_t x, int32_t y) const;
  // kind: 0 none, 1 save, 2 load, 3 overwrite; phase: the click counter + 1
  // during a click, else 0.
  void Print(int32_t kind, int32_t phase);
  void UpdateCursorFrame(int32_t variant);
  void AdvanceCursor(int32_t variant);
  void ResetAnimation();
  // The slots of the save screen draw the save base picture.
  void SetSaveScreen(int32_t flag) { saveScreen_ = flag; }

  // Size and number, zeros up to the name, then the first 15 bytes of the
  // name zero-padded (byte 31 stays zero).
  static void FillRecordHeader(uint8_t* record, int32_t size, int32_t number, const char* name);
  // Record 2 (GAMESTATUS, 5024 zeroed bytes): the game's status, the local
  // time, the save counter one up and the header.
  static void FillGameStatusRecord(CCommonGame* game, uint8_t* record);

  // What the last header view read, for the screens and tests.
  const uint8_t* GetGameStatus() const { return gameStatus_.data(); }
  const uint8_t* GetInfo() const { return info_.data(); }
  const CPicture* GetThumbnail() const { return thumbnail_.get(); }
  // The result of the last UpdateCursorFrame.
  int32_t GetCursorFrame() const { return cursorFrame_; }
  int32_t GetCursorNextFrame() const { return nextFrame_; }
  int32_t GetCursorPercent() const { return cursorPercent_; }

 private:
  savefile::Layout ExpectedLayout() const;
  std::vector<uint8_t> BuildFile();
  void PrintContents();
  void PrintSaveTime(int32_t x, int32_t y);
  void PrintGameDate(int32_t x, int32_t y);
  void PrintVersionMark(int32_t x, int32_t y);
  void PrintHighlight(int32_t kind, int32_t phase);
  // Cell c (10 colon, 11 slash) of a digit picture, masked.
  static void PrintCell(CPicture* font, int32_t x, int32_t y, int32_t cell, int32_t w, int32_t h);

  CCommonGame* game_;
  CDataFile* settings_;
  CTextWriter* writer_;
  CPicture* back_;
  int32_t x_, y_;
  std::unique_ptr<CPicture> thumbnail_;
  std::array<uint8_t, saverec::kGameStatusBytes> gameStatus_{};
  std::array<uint8_t, saverec::kInfoBytes> info_{};
  std::vector<uint8_t> gameDate_;  // GAMEVAR, only when a game date is shown
  int32_t yearVar_ = -1, dateVar_ = -1;
  int32_t hasData_ = 0;
  int32_t damaged_ = 0;
  int32_t saveScreen_ = 0;
  int32_t picPrintType_ = 0;
  int32_t version_ = 0;
  std::array<CCursorAnimation, 6> cursors_;
  int32_t cursorPercent_ = 100, cursorFrame_ = 0, nextFrame_ = 0;
};

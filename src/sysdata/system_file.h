// The system file: what survives from one game to the next (settings, the
// scripts' system variables, and which messages, CG pictures, films, movies,
// voices and music were seen or heard), kept in memory as the byte image of
// sav\<name>.sav and saved by replacing that file as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sysdata/system_file_layout.h"

namespace sysfile {

// The counts that size the flag sets, kept for the whole program. The shell
// sets them before it creates the system file.
void SetScriptCount(int32_t n);   // held to 2..256 (default 64)
void SetCGListCount(int32_t n);   // held to 1..256 (default 20); sets the movie rows the same way
void SetCGListTotal(int32_t n);   // the number of CG list files found at start
int32_t GetCGListTotal();

struct FlagDimensions {
  int32_t messageRows, messageColumns;
  int32_t filmRows, filmColumns;
  int32_t cgRows, cgColumns;
  int32_t movieRows, movieColumns;
};

}  // namespace sysfile

class CSystemFile {
 public:
  explicit CSystemFile(std::string_view baseName = "sysfile");
  virtual ~CSystemFile();
  CSystemFile(const CSystemFile&) = delete;
  CSystemFile& operator=(const CSystemFile&) = delete;

  // Reads sav\<name>.sav (sav\<name>.org when it is missing) over the
  // defaults. 1 when a file was read and it checked out; 0 when there was no
  // file (the defaults are then written at once), or when it could not be
  // read or did not check out: it is then renamed to sav\<name>.bad (or
  // .bad1 .. .bad9 when that name is taken) and what could be read is kept.
  virtual int Load(int showError);
  // Replaces sav\<name>.sav with the image; 1 on success. On failure the old
  // file and the in-memory state are left as they were. A file that could not
  // be read nor set aside is never replaced.
  virtual int Save(int showError);
  // The same save handed to the queued writes (host/game_folder.h), so that
  // the frame does not wait for the disk: 1 when it was queued. A failure
  // later shows the box of Save when showError is set (on the game's thread,
  // at the next report of failed writes) and is logged otherwise; the save
  // time and the save counter then stay counted.
  virtual int QueueSave(int showError);
  virtual int GetWindowPosition(int32_t* x, int32_t* y) const;

  virtual void SetCGFlag(int32_t list, int32_t index);
  virtual int CheckCGFlag(int32_t list, int32_t index) const;
  virtual void SetFilmFlag(int32_t script, int32_t label);
  virtual int CheckFilmFlag(int32_t script, int32_t label) const;
  virtual void SetMessageFlag(int32_t script, int32_t message);
  virtual int CheckMessageFlag(int32_t script, int32_t message) const;
  virtual void SetMovieFlag(int32_t row, int32_t index);
  virtual int CheckMovieFlag(int32_t row, int32_t index) const;
  virtual int32_t SetVoiceFlag(int32_t index);
  virtual int CheckVoiceFlag(int32_t index) const;
  virtual void CountMusicPlay(int32_t index);
  virtual int CheckMusicFlag(int32_t index) const;
  virtual void SetFlagDimensions();
  virtual void SetDefault();

  // Takes the blocks of a file image over the defaults (Load without the
  // file access): 1 when the image is ten blocks in order, or fewer as its
  // block count says; 0 (with the damaged-file box when asked) otherwise.
  // Each block found is read as far as the stored one and this build's agree.
  int LoadImage(std::span<const uint8_t> file, int showError);
  // The image that Save writes (apart from the save time and counter).
  std::span<const uint8_t> GetImage() const { return image_; }
  const sysfile::FlagDimensions& GetFlagDimensions() const { return dims_; }

  // SYSTEM DATA.
  int32_t GetSystemInt(sysfile::SystemField field) const;
  void SetSystemInt(sysfile::SystemField field, int32_t value);
  // Any word of the block by its offset (4-aligned, 32..2044), for the
  // fields whose meaning belongs to the product; 0 and ignored otherwise.
  int32_t GetSystemDataWord(int32_t offset) const;
  void SetSystemDataWord(int32_t offset, int32_t value);
  void SetWindowPosition(int32_t x, int32_t y);
  // Voice switch of character k (0..63): 1 = that character's voices are off.
  int32_t GetVoiceSwitch(int32_t character) const;
  void SetVoiceSwitch(int32_t character, int32_t value);
  // The product's extra settings 300 + i and 400 + i (i 0..15).
  int32_t GetExpModeSetting(int32_t i) const;
  void SetExpModeSetting(int32_t i, int32_t value);
  int32_t GetExpCheckSetting(int32_t i) const;
  void SetExpCheckSetting(int32_t i, int32_t value);
  // Text fields: the bytes up to the first zero, at most size - 1 of them.
  std::string_view GetHeroFamilyName() const;
  std::string_view GetHeroGivenName() const;
  std::string_view GetFontFace() const;
  // Stores at most size - 1 bytes and zero-fills the rest of the field.
  void SetHeroFamilyName(std::string_view name);
  void SetHeroGivenName(std::string_view name);
  void SetFontFace(std::string_view face);

  // SYSTEMVAR: 128 words, the first 100 the scripts' variables 200-299.
  int32_t GetSystemVariable(int32_t i) const;
  void SetSystemVariable(int32_t i, int32_t value);
  // Play count of a music entry (0..255).
  int32_t GetMusicPlayCount(int32_t index) const;

 private:
  uint8_t* Block(int block) { return image_.data() + sysfile::BlockOffset(block); }
  const uint8_t* Block(int block) const { return image_.data() + sysfile::BlockOffset(block); }
  // Word i of a block's payload.
  int32_t PayloadWord(int block, int32_t i) const;
  void SetPayloadWord(int block, int32_t i, int32_t value);
  // Bit (row, column) of a flag block; false when outside rows x columns.
  static bool FlagBit(int32_t rows, int32_t columns, int32_t row, int32_t column, uint32_t* bit);
  void SetFlag(int block, int32_t rows, int32_t columns, int32_t row, int32_t column);
  int CheckFlag(int block, int32_t rows, int32_t columns, int32_t row, int32_t column) const;
  std::string_view Text(int32_t offset, int32_t size) const;
  void SetText(int32_t offset, int32_t size, std::string_view text);
  void StampSaveTime();
  // The save time and the save counter of a save.
  void StampSave();
  static void ReportNotSaved(const std::string& path, int showError);
  std::string FilePath(const char* extension) const;
  // Renames the file on disk aside so that nothing is written over it.
  void SetAside();

  std::array<uint8_t, sysfile::kFileSize> image_{};
  sysfile::FlagDimensions dims_{};
  std::string baseName_;
  bool keepOnDisk_ = false;  // the file on disk could not be read nor set aside
};

/*
 * Turns the running game into one save file, and a save file back into the running game or into
 * the fields a slot shows. BuildFile and both readers take their record sizes from ExpectedLayout,
 * which keeps what is written and what is accepted in step. ReadHeader leaves its result in
 * hasData_, damaged_, info_ and gameStatus_, and CheckVersion and IsLoadable judge those alone, so
 * it has to run first. Load reads the file anew and touches the game only after its checks have
 * passed.
 */
#include "screens/save_slot.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/encoding.h"
#include "core/common_game.h"
#include "graphics/picture.h"
#include "host/debug_log.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "host/system_info.h"
#include "sysdata/save_record_header.h"
#include "ui/data_file.h"

using namespace saverec;

namespace {

// The kinds of fault of the saves read for the slots, each said once a run:
// the screens read every slot at every visit.
constexpr char kUnreadableSaves[] = "unreadable saves";
constexpr char kUnusableSaves[] = "unusable saves";

// "year" and "date", the variables a game date is shown from.
constexpr const char* kYearVariable = "year";
constexpr const char* kDateVariable = "date";

int32_t Get(const uint8_t* record, size_t offset) { return base::LoadI32(record + offset); }
void Put(uint8_t* record, size_t offset, int32_t value) { base::StoreI32(record + offset, value); }

// Stands in when there is no settings object; being static, it outlives the references handed out.
const CDataFile::Settings& DefaultSettings() {
  static const CDataFile::Settings settings;
  return settings;
}

}  // namespace

CSaveSlot::CSaveSlot(CCommonGame* game, int32_t x, int32_t y, CPicture* backPicture)
    : game_(game),
      settings_(game ? game->GetSaveHeaderSettings() : nullptr),
      writer_(game ? game->GetMessagePrinter() : nullptr),
      back_(backPicture),
      x_(x),
      y_(y) {
  const CDataFile::Settings& s = settings_ ? settings_->GetSettings() : DefaultSettings();
  if (s.gameYearPrintFlag || s.gameDatePrintFlag) {
    yearVar_ = game_ ? game_->GetVariableNumber(kYearVariable) : -1;
    dateVar_ = game_ ? game_->GetVariableNumber(kDateVariable) : -1;
    // An empty gameDate_ means that no game date is shown: ReadHeader then skips the copy of
    // GAMEVAR and PrintGameDate returns at once.
    gameDate_.assign(kGameVarBytes, 0);
  }
  // A size of zero or less in the settings still gives a picture of at least 1 by 1.
  thumbnail_ = std::make_unique<CPicture>(std::max(s.picSizeX, 1), std::max(s.picSizeY, 1), 0);
  if (settings_) settings_->GetInt(&picPrintType_, "picPrintType");
  version_ = game_ ? game_->GetVersion() : 0;
  for (size_t v = 0; v < cursors_.size(); ++v)
    cursors_[v].Set(s.anime[v].pattern, s.anime[v].speed, s.anime[v].type);
}

CSaveSlot::~CSaveSlot() { CSaveSlot::Release(); }

void CSaveSlot::Release() {
  gameDate_.clear();
  thumbnail_.reset();
}

void CSaveSlot::FillRecordHeader(uint8_t* record, int32_t size, int32_t number, const char* name) {
  SaveRecordHeader::Write(record, size, number, name ? name : "", 0);
}

void CSaveSlot::FillGameStatusRecord(CCommonGame* game, uint8_t* p) {
  // The game fills the record first; the time, the counter and the header are then laid over it.
  // The other way round, the fill could overwrite them.
  game->FillGameStatus(p);
  const host::LocalTime t = host::GetLocalTime();
  // Eight 4-byte values in this order; PrintSaveTime finds the day at +8 and the hour at +16, so
  // the order is part of the file format.
  const int32_t time[8] = {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
  for (size_t i = 0; i < 8; ++i) Put(p, kSaveTime + i * 4, time[i]);
  // Raises the count that FillGameStatus has just stored, in the record only: a stored 4 goes into
  // the file as 5.
  Put(p, kSaveMark, Get(p, kSaveMark) + 1);
  FillRecordHeader(p, int32_t(kGameStatusBytes), 2, "GAMESTATUS");
}

savefile::Layout CSaveSlot::ExpectedLayout() const {
  savefile::Layout layout;
  const CDataFile::Settings& s = settings_ ? settings_->GetSettings() : DefaultSettings();
  layout.picSizeX = s.picSizeX;
  layout.picSizeY = s.picSizeY;
  // Without a game the layout holds the picture size alone and recordLimit stays 0.
  if (!game_) return layout;
  layout.headerName = game_->GetSaveHeaderName();
  layout.omakeClass = game_->IsUseExtClass() ? 1 : 0;
  for (int32_t i = 0; i < game_->GetExtSaveDataCount(); ++i) layout.extSizes.push_back(game_->GetExtSaveDataSize(i));
  // Four bytes for each screen pixel: 800 by 600 allows records of up to 1,920,000 bytes. The
  // factors are widened before they are multiplied.
  layout.recordLimit = size_t(game_->GetScreenWidth()) * size_t(game_->GetScreenHeight()) * 4;
  return layout;
}

// ---- Writing ----

std::vector<uint8_t> CSaveSlot::BuildFile() {
  const savefile::Layout layout = ExpectedLayout();
  const int32_t extCount = int32_t(layout.extSizes.size());
  // These sizes must match, record by record, the steps p takes below. A record added in one place
  // only would make the writing run past the buffer or leave a gap that Parse refuses.
  std::vector<size_t> sizes = {kHeaderBytes,   kInfoBytes,           kGameStatusBytes, layout.MiniCGBytes(),
                               kGameVarBytes, kEffectBytes,          kEffectFileNameBytes, kMessageBytes};
  if (layout.omakeClass) sizes.push_back(kOmakeClassBytes);
  for (int32_t payload : layout.extSizes) {
    // Tested before the conversion to size_t, which would turn a negative size into a huge one.
    // The empty result makes Write give up before anything is queued.
    if (payload < 0) return {};
    sizes.push_back(kHeaderBytes + size_t(payload));
  }
  size_t total = 0;
  for (size_t size : sizes) {
    if (size > layout.recordLimit) return {};
    total += size;
  }
  // Zeroed, because bytes that no fill routine sets go into the file as they are, and
  // FillGameStatusRecord expects a zeroed record.
  std::vector<uint8_t> file(total, 0);
  uint8_t* p = file.data();

  FillRecordHeader(p, int32_t(kHeaderBytes), 0, layout.headerName.c_str());
  p += kHeaderBytes;

  FillRecordHeader(p, int32_t(kInfoBytes), 1, "INFO");
  Put(p, kInfoExtCount, extCount);
  Put(p, kInfoOmakeFlag, layout.omakeClass);
  // Eight records are always written: with OMAKECLASS and three extension blocks the count is 3 +
  // 1 + 8 = 12.
  Put(p, kInfoRecordCount, extCount + layout.omakeClass + 8);
  Put(p, kInfoVersion, version_);
  p += kInfoBytes;

  FillGameStatusRecord(game_, p);
  p += kGameStatusBytes;

  const size_t miniCGBytes = layout.MiniCGBytes();
  FillRecordHeader(p, int32_t(miniCGBytes), 3, "MINICG");
  Put(p, 32, layout.picSizeX);
  Put(p, 36, layout.picSizeY);
  game_->FillMiniCG(p, miniCGBytes, -2, 132, 100);
  p += miniCGBytes;

  struct Whole {
    size_t size;
    int32_t number;
    const char* name;
    int (CCommonGame::*fill)(uint8_t*);
  };
  // These fill routines get the start of the record, header included, and must leave the header as
  // it was just written. OMAKECLASS and the extension blocks get a pointer behind theirs.
  const Whole wholes[] = {{kGameVarBytes, 4, "GAMEVAR", &CCommonGame::FillGameVar},
                          {kEffectBytes, 5, "EFFECT", &CCommonGame::FillEffect},
                          {kEffectFileNameBytes, 6, "EFFECTFILENAME", &CCommonGame::FillEffectFileName},
                          {kMessageBytes, 7, "MESSAGE", &CCommonGame::FillMessage}};
  for (const Whole& w : wholes) {
    FillRecordHeader(p, int32_t(w.size), w.number, w.name);
    (game_->*w.fill)(p);
    p += w.size;
  }
  if (layout.omakeClass) {
    FillRecordHeader(p, int32_t(kOmakeClassBytes), 8, "OMAKECLASS");
    game_->FillOmakeClass(p + kHeaderBytes);
    p += kOmakeClassBytes;
  }
  for (int32_t i = 0; i < extCount; ++i) {
    const size_t size = kHeaderBytes + size_t(layout.extSizes[size_t(i)]);
    // Number 8 stays reserved for OMAKECLASS even when that record is absent: the first extension
    // is always record 9, named EXT1.
    FillRecordHeader(p, int32_t(size), 9 + i, ("EXT" + std::to_string(i + 1)).c_str());
    game_->SaveExtensionBlock(p + kHeaderBytes, i);
    p += size;
  }
  return file;
}

std::shared_ptr<const host::WriteAnswer> CSaveSlot::Write(int32_t fileNumber) {
  if (!game_) return nullptr;
  std::vector<uint8_t> file = BuildFile();
  if (file.empty()) {
    host::DebugLog("save %d: a record does not fit the settings\n", fileNumber);
    return nullptr;
  }
  auto answer = std::make_shared<host::WriteAnswer>();
  // Takes the number by value, as a queued write may fail after this method has returned.
  const auto failed = [fileNumber] {
    host::DebugLog("save %d: the file could not be written; the previous one is kept\n", fileNumber);
  };
  if (!host::QueueGameFileReplacing(savefile::FileName(fileNumber), std::move(file), failed, answer)) return nullptr;
  return answer;
}

// ---- Reading ----

int CSaveSlot::ReadHeader(int32_t fileNumber) {
  std::vector<uint8_t> file;
  // Everything is cleared first, so that a missing or damaged file does not show the fields of the
  // file read before.
  hasData_ = 0;
  damaged_ = 0;
  info_.fill(0);
  gameStatus_.fill(0);
  std::fill(gameDate_.begin(), gameDate_.end(), 0);
  const std::string name = savefile::FileName(fileNumber);
  const host::ReadResult read = host::ReadGameFileLimited(name, host::kDefaultReadLimit, &file);
  if (read == host::ReadResult::kMissing) return 0;
  hasData_ = 1;
  if (read != host::ReadResult::kRead) {
    // Something is there that cannot be read (a folder, a file too large or
    // one that may not be read): the slot is taken, not empty, and cannot be
    // loaded.
    damaged_ = 1;
    host::DebugLog("save %d: the file cannot be read\n", fileNumber);
    host::ShowMessageBoxOnce(kUnreadableSaves, name + enc::GetBuiltInTexts().fileUnreadable, "ERROR", host::kMbOk);
    return 1;
  }
  const savefile::Parsed parsed = savefile::Parse(file, ExpectedLayout());
  // INFO is kept even if a later record is damaged: its version lets CheckVersion still tell a
  // newer program's file from a broken one.
  if (parsed.infoValid) std::memcpy(info_.data(), parsed.info, kInfoBytes);
  // The records are complete only when the whole file agrees, so the game's own check comes second
  // and is skipped otherwise.
  damaged_ = !parsed.whole || !game_->CheckLoadRecords(parsed.records);
  if (damaged_) {
    const char* why = parsed.fault.empty() ? "values out of range" : parsed.fault.c_str();
    host::DebugLog("save %d: damaged or another game's (%s)\n", fileNumber, why);
    host::ShowMessageBoxOnce(kUnusableSaves, name + enc::GetBuiltInTexts().saveFileUnusable, "ERROR", host::kMbOk);
    return 1;
  }
  std::memcpy(gameStatus_.data(), parsed.records.gameStatus, kGameStatusBytes);
  // The text comes from the file and may lack its end; this zero keeps PrintContents from reading
  // past the comment.
  gameStatus_[kComment + kCommentBytes - 1] = 0;
  if (!gameDate_.empty()) std::memcpy(gameDate_.data(), parsed.records.gameVar, kGameVarBytes);
  if (thumbnail_) {
    const size_t pixels = size_t(thumbnail_->GetWidth()) * size_t(thumbnail_->GetHeight());
    uint32_t* out = thumbnail_->GetPixels();
    for (size_t i = 0; out && i < pixels; ++i) out[i] = base::LoadU32(parsed.miniCG + kMiniCGHeaderBytes + i * 4);
  }
  return 1;
}

// Leaves hasData_ and damaged_ as the last ReadHeader set them; the fields copied from the file
// change only on success.
int CSaveSlot::Load(int32_t fileNumber) {
  std::vector<uint8_t> file;
  if (!game_ || !host::ReadGameFile(savefile::FileName(fileNumber), &file)) return -1;
  const savefile::Parsed parsed = savefile::Parse(file, ExpectedLayout());
  if (!parsed.whole) {
    host::DebugLog("load %d: %s\n", fileNumber, parsed.fault.c_str());
    return -1;
  }
  const RecordSet& r = parsed.records;
  const int32_t loadable = savefile::CompareVersion(Get(r.info, kInfoVersion), version_, Get(r.gameStatus, kSavedMode),
                                                    Get(r.gameStatus, kScriptLevel));
  // The last point at which the load can be refused: the restores below have no way back.
  if ((loadable != 0 && loadable != 1) || !game_->CheckLoadRecords(r)) {
    host::DebugLog("load %d: not loadable by this program\n", fileNumber);
    return -1;
  }
  std::memcpy(info_.data(), r.info, kInfoBytes);
  std::memcpy(gameStatus_.data(), r.gameStatus, kGameStatusBytes);
  gameStatus_[kComment + kCommentBytes - 1] = 0;
  // The records point into the local file buffer, so the restores must finish before this method
  // returns.
  game_->RestoreInfo(r.info);
  game_->RestoreGameStatus(r.gameStatus);
  if (thumbnail_ && thumbnail_->GetPixels()) {
    const size_t pixels = size_t(thumbnail_->GetWidth()) * size_t(thumbnail_->GetHeight());
    for (size_t i = 0; i < pixels; ++i)
      thumbnail_->GetPixels()[i] = base::LoadU32(parsed.miniCG + kMiniCGHeaderBytes + i * 4);
  }
  game_->RestoreGameVar(r.gameVar);
  game_->RestoreEffect(r.effect);
  game_->RestoreEffectFileName(r.effectFileName);
  game_->RestoreMessage(r.message);
  // Null when the file has no such record. As in BuildFile, the game gets the payload behind the
  // header.
  if (r.omakeClass) game_->RestoreOmakeClass(r.omakeClass + kHeaderBytes);
  for (size_t i = 0; i < r.extensions.size(); ++i) game_->LoadExtensionBlock(r.extensions[i] + kHeaderBytes, int32_t(i));
  return Get(r.gameStatus, kSavedMode);
}

int CSaveSlot::CheckVersion() const {
  if (!hasData_) return 0;
  // The first value of a record header is its size, so zero here means nothing was copied since
  // ReadHeader cleared info_.
  if (!Get(info_.data(), 0)) return 2;  // no INFO of this game could be read
  const int32_t result = savefile::CompareVersion(Get(info_.data(), kInfoVersion), version_,
                                                  Get(gameStatus_.data(), kSavedMode),
                                                  Get(gameStatus_.data(), kScriptLevel));
  // Damage turns 0 or 1 into 2, but -1 stands, so a newer program's file is marked as such even
  // when this build cannot parse it.
  return result == -1 || !damaged_ ? result : 2;
}

int CSaveSlot::IsLoadable() const {
  if (!hasData_) return 0;
  const int32_t v = CheckVersion();
  return v == 0 || v == 1 ? 1 : 0;
}

int32_t CSaveSlot::GetSavedMode() const { return Get(gameStatus_.data(), kSavedMode); }

int CSaveSlot::Contains(int32_t x, int32_t y) const {
  const CDataFile::Settings& s = settings_ ? settings_->GetSettings() : DefaultSettings();
  // Widened so that the subtraction cannot overflow. The right and bottom edges are outside: a
  // slot at x 85 that is 100 wide covers 85 to 184.
  const int64_t dx = int64_t(x) - x_, dy = int64_t(y) - y_;
  return dx >= 0 && dx < s.areaSizeX && dy >= 0 && dy < s.areaSizeY ? 1 : 0;
}

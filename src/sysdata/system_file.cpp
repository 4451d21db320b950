/*
 * Builds the default image of the system file, writes it to disk and gives typed access to its
 * SYSTEM DATA block. The setters store straight into image_, which is already in file format, so
 * saving needs no conversion step. Word access by offset passes one range check in
 * GetSystemDataWord and SetSystemDataWord, while the payload and text helpers rely on their
 * callers for valid positions. Save stamps the time and counter into the image before writing and
 * takes them back if the write fails.
 */
#include "sysdata/system_file.h"

#include <cstring>
#include <vector>

#include "base/bytes.h"
#include "base/encoding.h"
#include "host/game_folder.h"
#include "host/message_box.h"
#include "host/system_info.h"
#include "sysdata/save_record_header.h"
#include "sysdata/system_file_messages.h"

using sysfile::kBlocks;
using sysfile::SystemField;

namespace {

// "《◆姓》" and "《◆名》": the text writer's stand-ins for the hero's names.
constexpr char kDefaultFamilyName[] = "\x81\x73\x81\x9F\x90\xA9\x81\x74";
constexpr char kDefaultGivenName[] = "\x81\x73\x81\x9F\x96\xBC\x81\x74";

// SYSTEM DATA defaults that are not zero, by offset.
struct DefaultWord {
  int32_t offset, value;
};
// Offsets here must pass IsSystemDataWord, or SetDefault silently drops the value.
constexpr DefaultWord kSystemDefaults[] = {
    {72, 800},  {76, 600},  {80, 16},  {96, 30},   {100, 70},  {104, 60},  {108, 80},  {112, 60},
    {116, 80},  {120, 70},  {124, 80}, {128, 1},   {132, 1},   {136, 2},   {176, 90},  {180, 90},
    {184, 90},  {188, 90},  {192, 1},  {196, 1},   {200, 1},   {204, 1},   {212, 90},  {216, 1},
    {1936, 2},  {1940, 2},  {1944, 2},
};

constexpr int32_t kSaveTimeOffset = 32;
// 64 bytes, from offset 32 through the counter word at 92. The window and screen words in between
// are copied along; Save does not change them, so restoring the range leaves them as they were.
constexpr int32_t kSaveTimeBytes = 92 + 4 - kSaveTimeOffset;  // the save time and the save counter

}  // namespace

// The dimensions come from the counts set at this moment. Virtual calls in a constructor run this
// class's own versions, not an override.
CSystemFile::CSystemFile(std::string_view baseName) : baseName_(baseName) {
  SetFlagDimensions();
  SetDefault();
}

CSystemFile::~CSystemFile() = default;

std::string CSystemFile::FilePath(const char* extension) const {
  return "sav\\" + baseName_ + "." + extension;
}

// Resets settings, flags, system variables and play counts alike, since they all live in image_.
// The flag dimensions and keepOnDisk_ are not touched.
void CSystemFile::SetDefault() {
  image_.fill(0);
  // Must follow the fill, which would wipe the headers. The stored number is not the index: block
  // 2 carries number 5.
  for (int b = 0; b < sysfile::kBlockCount; ++b)
    SaveRecordHeader::Write(Block(b), kBlocks[b].size, kBlocks[b].number, kBlocks[b].name, sysfile::kNamePad);
  SetPayloadWord(sysfile::kFileInfo, 0, sysfile::kBlockCount);
  for (const auto& d : kSystemDefaults) SetSystemDataWord(d.offset, d.value);
  SetHeroFamilyName(kDefaultFamilyName);
  SetHeroGivenName(kDefaultGivenName);
  SetFontFace(enc::GothicFaceName());
  StampSaveTime();
}

// Fills the eight words at offsets 32 to 60 in the order of the SystemField time entries, so the
// order of parts is part of the file format.
void CSystemFile::StampSaveTime() {
  host::LocalTime t = host::GetLocalTime();
  const int32_t parts[] = {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 8; ++i) SetSystemDataWord(kSaveTimeOffset + 4 * i, parts[i]);
}

// The stamp goes in first because the written file must carry its own save time and count.
// showError decides only whether a failure shows the box, not the result.
int CSystemFile::Save(int showError) {
  uint8_t* stamp = Block(sysfile::kSystemData) + kSaveTimeOffset;
  uint8_t before[kSaveTimeBytes];
  std::memcpy(before, stamp, sizeof before);
  StampSaveTime();
  // Adding as unsigned lets the counter wrap from INT32_MAX to INT32_MIN without signed overflow.
  SetSystemInt(SystemField::kSaveCount, int32_t(uint32_t(GetSystemInt(SystemField::kSaveCount)) + 1u));
  if (!host::GameFileExists("sav")) host::CreateGameFolder("sav");
  // With keepOnDisk_ set the write is skipped and the call ends as a failure, leaving the unread
  // file in place.
  if (!keepOnDisk_ && host::WriteGameFileReplacing(FilePath("sav"), image_)) return 1;
  std::memcpy(stamp, before, sizeof before);
  if (showError) host::ShowMessageBox(enc::GetBuiltInTexts().systemFileNotSaved, sysfile::kErrorCaption, host::kMbOk);
  return 0;
}

// Either pointer may be null when that coordinate is not wanted.
int CSystemFile::GetWindowPosition(int32_t* x, int32_t* y) const {
  if (x) *x = GetSystemInt(SystemField::kWindowX);
  if (y) *y = GetSystemInt(SystemField::kWindowY);
  return 1;
}

void CSystemFile::SetWindowPosition(int32_t x, int32_t y) {
  SetSystemInt(SystemField::kWindowX, x);
  SetSystemInt(SystemField::kWindowY, y);
}

// i is not checked, so callers must keep it inside the payload; a larger index would reach the
// next block.
int32_t CSystemFile::PayloadWord(int block, int32_t i) const {
  return base::LoadI32(Block(block) + sysfile::kHeaderSize + 4 * size_t(i));
}

void CSystemFile::SetPayloadWord(int block, int32_t i, int32_t value) {
  base::StoreI32(Block(block) + sysfile::kHeaderSize + 4 * size_t(i), value);
}

// The enum values are the byte offsets themselves, so the cast is the whole lookup.
int32_t CSystemFile::GetSystemInt(SystemField field) const { return GetSystemDataWord(int32_t(field)); }
void CSystemFile::SetSystemInt(SystemField field, int32_t value) { SetSystemDataWord(int32_t(field), value); }

namespace {
// Offsets below 32 are refused to protect the block's header, and 2044 is the last word of the
// 2048-byte block. The cast of kHeaderSize keeps the comparison signed; unsigned, an offset of -4
// would pass it.
bool IsSystemDataWord(int32_t offset) {
  return offset % 4 == 0 && offset >= int32_t(sysfile::kHeaderSize) &&
         offset <= kBlocks[sysfile::kSystemData].size - 4;
}
}  // namespace

int32_t CSystemFile::GetSystemDataWord(int32_t offset) const {
  return IsSystemDataWord(offset) ? base::LoadI32(Block(sysfile::kSystemData) + offset) : 0;
}

void CSystemFile::SetSystemDataWord(int32_t offset, int32_t value) {
  if (IsSystemDataWord(offset)) base::StoreI32(Block(sysfile::kSystemData) + offset, value);
}

// The range is checked here because the word check alone would accept a neighbouring field:
// character 64 would give 1536 + 256 = 1792, the first extra mode setting.
int32_t CSystemFile::GetVoiceSwitch(int32_t character) const {
  if (character < 0 || character >= sysfile::kVoiceSwitchCount) return 0;
  return GetSystemDataWord(sysfile::kVoiceSwitchOffset + 4 * character);
}

void CSystemFile::SetVoiceSwitch(int32_t character, int32_t value) {
  if (character < 0 || character >= sysfile::kVoiceSwitchCount) return;
  SetSystemDataWord(sysfile::kVoiceSwitchOffset + 4 * character, value);
}

// Index 16 would land on 1856, the first check setting, hence the test against the count.
int32_t CSystemFile::GetExpModeSetting(int32_t i) const {
  return i < 0 || i >= sysfile::kExpSettingCount ? 0 : GetSystemDataWord(sysfile::kExpModeOffset + 4 * i);
}

void CSystemFile::SetExpModeSetting(int32_t i, int32_t value) {
  if (i >= 0 && i < sysfile::kExpSettingCount) SetSystemDataWord(sysfile::kExpModeOffset + 4 * i, value);
}

int32_t CSystemFile::GetExpCheckSetting(int32_t i) const {
  return i < 0 || i >= sysfile::kExpSettingCount ? 0 : GetSystemDataWord(sysfile::kExpCheckOffset + 4 * i);
}

void CSystemFile::SetExpCheckSetting(int32_t i, int32_t value) {
  if (i >= 0 && i < sysfile::kExpSettingCount) SetSystemDataWord(sysfile::kExpCheckOffset + 4 * i, value);
}

// The view points into image_, so it shows later changes to the field and must not outlive this
// object. A field with no zero byte ends at size - 1.
std::string_view CSystemFile::Text(int32_t offset, int32_t size) const {
  const char* p = reinterpret_cast<const char*>(Block(sysfile::kSystemData) + offset);
  size_t n = 0;
  while (n + 1 < size_t(size) && p[n]) ++n;
  return {p, n};
}

// The limit counts bytes: a 16-byte name field takes 15. text must not overlap the field, as
// memcpy does not allow it.
void CSystemFile::SetText(int32_t offset, int32_t size, std::string_view text) {
  uint8_t* p = Block(sysfile::kSystemData) + offset;
  size_t n = text.size() < size_t(size) - 1 ? text.size() : size_t(size) - 1;
  std::memcpy(p, text.data(), n);
  // Clears at least one byte, which ends the text, and removes the tail of a longer earlier value.
  std::memset(p + n, 0, size_t(size) - n);
}

std::string_view CSystemFile::GetHeroFamilyName() const {
  return Text(sysfile::kHeroFamilyNameOffset, sysfile::kHeroNameSize);
}
std::string_view CSystemFile::GetHeroGivenName() const {
  return Text(sysfile::kHeroGivenNameOffset, sysfile::kHeroNameSize);
}
std::string_view CSystemFile::GetFontFace() const { return Text(sysfile::kFontFaceOffset, sysfile::kFontFaceSize); }
void CSystemFile::SetHeroFamilyName(std::string_view name) {
  SetText(sysfile::kHeroFamilyNameOffset, sysfile::kHeroNameSize, name);
}
void CSystemFile::SetHeroGivenName(std::string_view name) {
  SetText(sysfile::kHeroGivenNameOffset, sysfile::kHeroNameSize, name);
}
void CSystemFile::SetFontFace(std::string_view face) {
  SetText(sysfile::kFontFaceOffset, sysfile::kFontFaceSize, face);
}

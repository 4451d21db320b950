// The flag sets of the system file: their dimensions from the script and CG
// list counts, and the bounds-checked bit, voice and music operations.
#include "sysdata/system_file.h"

namespace sysfile {
namespace {

// SetFlagDimensions copies these counts into the object, so a later change has no effect on it
// until that method runs again.
int32_t g_scriptCount = 64;
int32_t g_cgListCount = 20;
int32_t g_movieRows = 20;
int32_t g_cgListTotal = 0;

int32_t Clamp(int32_t n, int32_t lo, int32_t hi) { return n < lo ? lo : n > hi ? hi : n; }

// The payload sizes in bits: 32768 bytes for messages, 16384 for films and 1280 for CG, each the
// block size less its 32-byte header.
constexpr int32_t kMessageBits = 0x40000;
constexpr int32_t kFilmBits = 0x20000;
constexpr int32_t kCGBits = 10240;

}  // namespace

void SetScriptCount(int32_t n) { g_scriptCount = Clamp(n, 2, 256); }
void SetCGListCount(int32_t n) { g_cgListCount = g_movieRows = Clamp(n, 1, 256); }
// Stored as given, without clamping; it plays no part in the flag dimensions.
void SetCGListTotal(int32_t n) { g_cgListTotal = n; }
int32_t GetCGListTotal() { return g_cgListTotal; }

}  // namespace sysfile

// Splits each flag block into rows of equal width that together fit its payload. Bits already in
// the image are not moved, so after a change of width the same row and column address another bit.
void CSystemFile::SetFlagDimensions() {
  int32_t scripts = sysfile::g_scriptCount;
  // Rounds the script count up to a power of two, which divides the bit totals evenly. 100 scripts
  // round to 128, giving 2048 message columns and 1024 film columns.
  int32_t rounded = 1;
  while (rounded < scripts) rounded *= 2;
  dims_.messageRows = dims_.filmRows = scripts;
  dims_.messageColumns = sysfile::kMessageBits / rounded;
  dims_.filmColumns = sysfile::kFilmBits / rounded;
  dims_.cgRows = sysfile::g_cgListCount;
  // Ends on the widest power of two that fits: 20 rows get 512 columns, exactly 10240 bits, while
  // 21 rows get only 256.
  dims_.cgColumns = 1;
  while (dims_.cgRows * dims_.cgColumns * 2 <= sysfile::kCGBits) dims_.cgColumns *= 2;
  dims_.movieRows = sysfile::g_movieRows;
  // Dividing first gives each row whole 32-bit words: 20 rows get 12 words, or 384 columns. The
  // clamp to 1..256 rows rules out a zero divisor and a zero width.
  dims_.movieColumns = 256 / dims_.movieRows * 32;
}

// The column needs its own test, since one past the end would alias the next row. With 4096
// columns, row 2 column 5 is bit 8197, which is bit 5 of payload byte 1024. bit is written only on
// success.
bool CSystemFile::FlagBit(int32_t rows, int32_t columns, int32_t row, int32_t column, uint32_t* bit) {
  if (row < 0 || row >= rows || column < 0 || column >= columns) return false;
  *bit = uint32_t(column) + uint32_t(row) * uint32_t(columns);
  return true;
}

// Bit k of a flag block is bit k mod 32 of payload word k / 32, which in the
// little-endian image is bit k mod 8 of payload byte k / 8.
void CSystemFile::SetFlag(int block, int32_t rows, int32_t columns, int32_t row, int32_t column) {
  uint32_t bit;
  // A position outside the dimensions is ignored, and a set bit stays set until the image is reset
  // or replaced.
  if (FlagBit(rows, columns, row, column, &bit))
    Block(block)[sysfile::kHeaderSize + bit / 8] |= uint8_t(1u << (bit % 8));
}

int CSystemFile::CheckFlag(int block, int32_t rows, int32_t columns, int32_t row, int32_t column) const {
  uint32_t bit;
  if (!FlagBit(rows, columns, row, column, &bit)) return 0;
  return (Block(block)[sysfile::kHeaderSize + bit / 8] >> (bit % 8)) & 1;
}

// Each setter and its check must pass the same block and dimensions, or they would address
// different bits.
void CSystemFile::SetCGFlag(int32_t list, int32_t index) {
  SetFlag(sysfile::kCGFlags, dims_.cgRows, dims_.cgColumns, list, index);
}
int CSystemFile::CheckCGFlag(int32_t list, int32_t index) const {
  return CheckFlag(sysfile::kCGFlags, dims_.cgRows, dims_.cgColumns, list, index);
}
void CSystemFile::SetFilmFlag(int32_t script, int32_t label) {
  SetFlag(sysfile::kFilmFlags, dims_.filmRows, dims_.filmColumns, script, label);
}
int CSystemFile::CheckFilmFlag(int32_t script, int32_t label) const {
  return CheckFlag(sysfile::kFilmFlags, dims_.filmRows, dims_.filmColumns, script, label);
}
void CSystemFile::SetMessageFlag(int32_t script, int32_t message) {
  SetFlag(sysfile::kMessageFlags, dims_.messageRows, dims_.messageColumns, script, message);
}
int CSystemFile::CheckMessageFlag(int32_t script, int32_t message) const {
  return CheckFlag(sysfile::kMessageFlags, dims_.messageRows, dims_.messageColumns, script, message);
}
void CSystemFile::SetMovieFlag(int32_t row, int32_t index) {
  SetFlag(sysfile::kMovieFlags, dims_.movieRows, dims_.movieColumns, row, index);
}
int CSystemFile::CheckMovieFlag(int32_t row, int32_t index) const {
  return CheckFlag(sysfile::kMovieFlags, dims_.movieRows, dims_.movieColumns, row, index);
}

// Voices use a whole word each, not a bit. The OR keeps any other bits of the word, and index is
// returned even when it is out of range.
int32_t CSystemFile::SetVoiceFlag(int32_t index) {
  if (index >= 0 && index < sysfile::kVoiceEntryCount)
    SetPayloadWord(sysfile::kVoiceFlags, index, PayloadWord(sysfile::kVoiceFlags, index) | 1);
  return index;
}

int CSystemFile::CheckVoiceFlag(int32_t index) const {
  if (index < 0 || index >= sysfile::kVoiceEntryCount) return 0;
  // Any nonzero word counts as heard, not just bit 0.
  return PayloadWord(sysfile::kVoiceFlags, index) != 0;
}

void CSystemFile::CountMusicPlay(int32_t index) {
  if (index < 0 || index >= sysfile::kMusicEntryCount) return;
  int32_t n = PayloadWord(sysfile::kMusicFlags, index);
  // The count stops at 9999, so it cannot overflow however often the music plays.
  if (n < sysfile::kMusicPlayLimit) SetPayloadWord(sysfile::kMusicFlags, index, n + 1);
}

int CSystemFile::CheckMusicFlag(int32_t index) const { return GetMusicPlayCount(index) > 0; }

int32_t CSystemFile::GetMusicPlayCount(int32_t index) const {
  if (index < 0 || index >= sysfile::kMusicEntryCount) return 0;
  return PayloadWord(sysfile::kMusicFlags, index);
}

int32_t CSystemFile::GetSystemVariable(int32_t i) const {
  // PayloadWord has no check of its own: index 128 would read byte 544 of this 544-byte block,
  // which is the header of the next one.
  if (i < 0 || i >= sysfile::kSystemVariableCount) return 0;
  return PayloadWord(sysfile::kSystemVariables, i);
}

void CSystemFile::SetSystemVariable(int32_t i, int32_t value) {
  if (i >= 0 && i < sysfile::kSystemVariableCount) SetPayloadWord(sysfile::kSystemVariables, i, value);
}

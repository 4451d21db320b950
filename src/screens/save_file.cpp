/*
 * Checks the bytes of a save file against the layout this game expects and hands out pointers to
 * its records. Parse takes the records in their fixed order through Reader, which checks size and
 * header before it moves on. The first fault sticks: every later Next returns null, so Parse need
 * not test each call. Nothing is copied, so the file's bytes must outlive the pointers in the
 * result.
 */
#include "screens/save_file.h"

#include <cstdio>
#include <cstring>

#include "base/bytes.h"
#include "sysdata/save_record_header.h"

using namespace saverec;

namespace savefile {

namespace {

constexpr int32_t kMessageMode = 10;
constexpr int32_t kChoiceMode = 9;

// Walks the records in order, checking each header before handing it out.
class Reader {
 public:
  Reader(std::span<const uint8_t> file, const Layout& layout, Parsed* out)
      : file_(file), layout_(layout), out_(out) {}

  const uint8_t* Next(size_t size, int32_t number, const std::string& name) {
    if (!out_->fault.empty()) return nullptr;
    if (size > layout_.recordLimit) return Fail(name, "larger than the reader's buffer");
    // at_ never passes the end, so the subtraction cannot wrap: with 100 bytes and at_ at 64, a
    // record of 40 fails against the 36 left.
    if (file_.size() - at_ < size) return Fail(name, "cut short");
    const uint8_t* record = file_.data() + at_;
    const SaveRecordHeader header = SaveRecordHeader::Read(record);
    if (!header.Is(int32_t(size), number, name, 0)) return Fail(name, "header does not match");
    at_ += size;
    return record;
  }
  bool AtEnd() {
    if (!out_->fault.empty()) return false;
    if (at_ != file_.size()) Fail("file", "longer than its records");
    return out_->fault.empty();
  }

 private:
  const uint8_t* Fail(const std::string& name, const char* what) {
    out_->fault = name + ": " + what;
    return nullptr;
  }

  std::span<const uint8_t> file_;
  const Layout& layout_;
  Parsed* out_;
  size_t at_ = 0;
};

}  // namespace

size_t Layout::MiniCGBytes() const {
  if (picSizeX <= 0 || picSizeY <= 0) return kMiniCGHeaderBytes;
  // Widened before multiplying; 160 by 120 gives 76800 bytes after the header.
  return kMiniCGHeaderBytes + 4 * size_t(picSizeX) * size_t(picSizeY);
}

std::string FileName(int32_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "sav\\data%d.sav", n);
  return name;
}

Parsed Parse(std::span<const uint8_t> file, const Layout& layout) {
  Parsed out;
  Reader reader(file, layout, &out);
  if (!reader.Next(kHeaderBytes, 0, layout.headerName)) return out;
  const uint8_t* info = reader.Next(kInfoBytes, 1, "INFO");
  if (!info) return out;
  const int32_t extCount = int32_t(layout.extSizes.size());
  // Records 0 to 7 make the 8; with omakeClass 1 and two extensions the count must be 11.
  if (base::LoadI32(info + kInfoExtCount) != extCount || base::LoadI32(info + kInfoOmakeFlag) != layout.omakeClass ||
      base::LoadI32(info + kInfoRecordCount) != 8 + layout.omakeClass + extCount) {
    out.fault = "INFO: records other than this game's";
    return out;
  }
  out.infoValid = true;
  out.info = info;
  RecordSet& r = out.records;
  r.info = info;
  r.gameStatus = reader.Next(kGameStatusBytes, 2, "GAMESTATUS");
  out.miniCG = reader.Next(layout.MiniCGBytes(), 3, "MINICG");
  // The byte count alone cannot tell 160 by 120 from 120 by 160.
  if (out.miniCG && (base::LoadI32(out.miniCG + 32) != layout.picSizeX ||
                     base::LoadI32(out.miniCG + 36) != layout.picSizeY)) {
    out.fault = "MINICG: another thumbnail size";
    return out;
  }
  r.gameVar = reader.Next(kGameVarBytes, 4, "GAMEVAR");
  r.effect = reader.Next(kEffectBytes, 5, "EFFECT");
  r.effectFileName = reader.Next(kEffectFileNameBytes, 6, "EFFECTFILENAME");
  r.message = reader.Next(kMessageBytes, 7, "MESSAGE");
  if (layout.omakeClass) r.omakeClass = reader.Next(kOmakeClassBytes, 8, "OMAKECLASS");
  for (int32_t i = 0; i < extCount; ++i) {
    const int32_t payload = layout.extSizes[size_t(i)];
    // A negative size cast to size_t would wrap in the sum below.
    if (payload < 0) {
      out.fault = "EXT: negative block size in the settings";
      return out;
    }
    // Extensions start at number 9 even when there is no record 8.
    r.extensions.push_back(reader.Next(kHeaderBytes + size_t(payload), 9 + i, "EXT" + std::to_string(i + 1)));
  }
  out.whole = reader.AtEnd();
  // A late fault empties the record set, while info and miniCG stay set.
  if (!out.whole) out.records = RecordSet{};
  return out;
}

// For program 0x020305, file 0x020306 gives -1, 0x010900 gives 2, 0x020301 gives 0, and 0x020100
// gives 1, or 2 when saved in a message or in a choice with scriptLevel above 0.
int32_t CompareVersion(int32_t fileVersion, int32_t programVersion, int32_t savedMode, int32_t scriptLevel) {
  if (fileVersion > programVersion) return -1;
  if ((fileVersion & 0xFF0000) < (programVersion & 0xFF0000)) return 2;
  if ((fileVersion & 0xFF00) >= (programVersion & 0xFF00)) return 0;
  return savedMode == kMessageMode || (savedMode == kChoiceMode && scriptLevel > 0) ? 2 : 1;
}

}  // namespace savefile

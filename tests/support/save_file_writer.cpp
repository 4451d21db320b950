/*
 * Builds save records as editable values and then strings them together as bytes. Offsets given to
 * a record's methods count from its start, header included, while the payload begins after the
 * header, so each method subtracts the header size. Tests can alter the standard records before
 * they are written.
 */
#include "support/save_file_writer.h"

#include <cstring>

#include "base/bytes.h"

namespace testsupport {

namespace {

constexpr size_t kHeader = 32;

SaveRecord Record(int32_t size, int32_t number, std::string name) {
  SaveRecord r;
  r.size = size;
  r.number = number;
  r.name = std::move(name);
  // The size includes the header and must be at least 32, which gives an empty payload.
  r.payload.assign(size_t(size) - kHeader, 0);
  return r;
}

}  // namespace

// Offsets start at 32: offset 36 fills payload bytes 4 to 7. The payload grows when too short, but
// the size word stays, so a record can be made to disagree with its header.
void SaveRecord::Put(size_t recordOffset, int32_t value) {
  if (payload.size() < recordOffset - kHeader + 4) payload.resize(recordOffset - kHeader + 4);
  base::StoreI32(payload.data() + recordOffset - kHeader, value);
}

// Unlike Put this does not grow the payload; the whole word must already lie inside it.
int32_t SaveRecord::At(size_t recordOffset) const { return base::LoadI32(payload.data() + recordOffset - kHeader); }

// No ending zero is written, and the bytes behind the text keep their values.
void SaveRecord::PutText(size_t recordOffset, const std::string& text) {
  if (payload.size() < recordOffset - kHeader + text.size()) payload.resize(recordOffset - kHeader + text.size());
  std::memcpy(payload.data() + recordOffset - kHeader, text.data(), text.size());
}

std::vector<SaveRecord> StandardSaveRecords(const SaveFileShape& shape) {
  const int32_t ext = int32_t(shape.extSizes.size());
  std::vector<SaveRecord> records;
  records.push_back(Record(32, 0, shape.headerName));
  SaveRecord info = Record(64, 1, "INFO");
  // The number of records: eight fixed ones, the optional class and the extensions. With
  // omakeClass 1 and two extensions it is 11.
  info.Put(32, 8 + shape.omakeClass + ext);
  info.Put(36, shape.version);
  info.Put(40, ext);
  info.Put(44, shape.omakeClass);
  records.push_back(info);
  SaveRecord status = Record(5024, 2, "GAMESTATUS");
  status.Put(80, shape.savedMode);
  status.Put(84, 1);
  records.push_back(status);
  // Four bytes a pixel follow the fixed part: the default 132 x 100 makes 48 + 52800 = 52848
  // bytes.
  SaveRecord mini = Record(48 + 4 * shape.picSizeX * shape.picSizeY, 3, "MINICG");
  mini.Put(32, shape.picSizeX);
  mini.Put(36, shape.picSizeY);
  records.push_back(mini);
  records.push_back(Record(4128, 4, "GAMEVAR"));
  records.push_back(Record(16416, 5, "EFFECT"));
  records.push_back(Record(4128, 6, "EFFECTFILENAME"));
  records.push_back(Record(8224, 7, "MESSAGE"));
  if (shape.omakeClass) records.push_back(Record(12832, 8, "OMAKECLASS"));
  // Numbering starts at 9 even without OMAKECLASS, in which case 8 is left out.
  for (int32_t i = 0; i < ext; ++i)
    records.push_back(Record(32 + shape.extSizes[size_t(i)], 9 + i, "EXT" + std::to_string(i + 1)));
  return records;
}

std::vector<uint8_t> WriteSaveFile(const std::vector<SaveRecord>& records) {
  std::vector<uint8_t> file;
  for (const SaveRecord& r : records) {
    uint8_t header[kHeader] = {};
    base::StoreI32(header, r.size);
    base::StoreI32(header + 4, r.number);
    // The name field is cut at 15 characters so that the zeroed last byte of the header still ends
    // it.
    std::memcpy(header + 16, r.name.data(), std::min<size_t>(r.name.size(), 15));
    file.insert(file.end(), header, header + kHeader);
    file.insert(file.end(), r.payload.begin(), r.payload.end());
  }
  return file;
}

}  // namespace testsupport

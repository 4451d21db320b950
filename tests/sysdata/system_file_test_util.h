// Shared pieces of the system-file tests: the default flag dimensions
// restored around each test, and word access into a file image.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "support/game_folder_fixture.h"
#include "support/system_file_writer.h"
#include "sysdata/system_file.h"

namespace sysfiletest {

using W = testsupport::SystemFileWriter;

// The bytes are joined lowest first, so FE FF FF FF gives -2. Each is widened to unsigned before
// its shift, so a top byte of 0x80 or more never shifts into a signed int's sign bit. The caller
// must keep at + 3 inside the image.
inline int32_t WordAt(std::span<const uint8_t> image, size_t at) {
  return int32_t(uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16 |
                 uint32_t(image[at + 3]) << 24);
}
// The offset counts bytes here, while i in PayloadWordAt counts words.
inline int32_t SystemWordAt(std::span<const uint8_t> image, int32_t offset) {
  return WordAt(image, W::Offset(W::kSystemData) + size_t(offset));
}
inline int32_t PayloadWordAt(std::span<const uint8_t> image, int block, int32_t i) {
  // The payload starts 32 bytes into the block, so word 3 is read 32 + 12 = 44 bytes after the
  // block's start.
  return WordAt(image, W::Offset(block) + 32 + 4 * size_t(i));
}

// "システムファイル:sav\sysfile.savが見つかりません", "...がsaveできませんでした", "...が壊れています",
// "...が読めません"
inline const std::string kPrefix = "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x74\x83\x40\x83\x43\x83\x8B:sav\\sysfile.sav\x82\xAA";
inline const std::string kNotFound = kPrefix + "\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
inline const std::string kNotSaved = kPrefix + "save\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD";
inline const std::string kDamaged = kPrefix + "\x89\xF3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7";
inline const std::string kUnreadable = kPrefix + "\x93\xC7\x82\xDF\x82\xDC\x82\xB9\x82\xF1";

class SystemFileTest : public ::testing::Test {
 protected:
  SystemFileTest() {
    sysfile::SetScriptCount(64);
    sysfile::SetCGListCount(20);
  }
  // The two counts are set through free functions and outlast the fixture, so they are put back
  // here for tests that do not use it.
  ~SystemFileTest() override {
    sysfile::SetScriptCount(64);
    sysfile::SetCGListCount(20);
  }
  testsupport::TempGameFolder dir;
  testsupport::RecordedBoxes boxes;
};

}  // namespace sysfiletest

// The packed result word of the buttons: packing and every accessor.
#include <gtest/gtest.h>

#include "ui/button_result.h"

namespace {

// The code fills the top byte, the volume type starts at bit 21, bit 15 flags a sound held in the
// seven bits below it, and bit 7 flags a value held in the low seven. Sound 12 with volume type 3
// adds 0x8C00 and 0x600000.
TEST(ButtonResult, PacksCodeSoundVolumeTypeAndValue) {
  struct Case {
    int32_t code, sound, value, volumeType;
    uint32_t word;
  };
  // The value's flag tells value 0 from no value. Value 300 is 0x12C, keeps 0x2C and with its flag
  // becomes 0xAC.
  const Case cases[] = {
      {kButtonDecided, 0, 5, 3, 0xF0000085u},       // no sound: no volume type either
      {kButtonClicked, 12, -1, 3, 0xF8608C00u},
      {kButtonEntered, 7, -1, -1, 0xFB008700u},     // volume type -1 leaves its bits 0
      {kButtonSoundOnly, 200, 300, 9, 0xFD20C8ACu}, // each field cut to its bits
      {kButtonLeft, -4, -1, 2, 0xFC000000u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(uint32_t(PackButtonResult(c.code, c.sound, 0, c.value, c.volumeType)), c.word) << std::hex << c.word;
}

TEST(ButtonResult, AccessorsReadTheirFields) {
  struct Case {
    uint32_t word;
    int32_t code, sound, value, volumeType;
    int hasSound, hasValue;
  };
  // The word -1 stands for no result, so its set bits must not be read as flags or fields.
  const Case cases[] = {
      {0xFFFFFFFFu, -1, 0, -1, 0, 0, 0},
      {0xF0000085u, int32_t(0xF0000000u), 0, 5, 0, 0, 1},
      {0xF0000005u, int32_t(0xF0000000u), 0, -1, 0, 0, 0},
      {0xF8608C00u, int32_t(0xF8000000u), 12, -1, 3, 1, 0},
      {0xFD000C00u, int32_t(0xFD000000u), 0, -1, 0, 0, 0},  // sound bits without bit 15
  };
  for (const Case& c : cases) {
    const int32_t w = int32_t(c.word);
    EXPECT_EQ(GetButtonResultCode(w), c.code) << std::hex << c.word;
    EXPECT_EQ(GetButtonResultSound(w), c.sound) << std::hex << c.word;
    EXPECT_EQ(GetButtonResultValue(w), c.value) << std::hex << c.word;
    EXPECT_EQ(GetButtonResultVolumeType(w), c.volumeType) << std::hex << c.word;
    EXPECT_EQ(HasButtonResultSound(w), c.hasSound) << std::hex << c.word;
    EXPECT_EQ(HasButtonResultValue(w), c.hasValue) << std::hex << c.word;
  }
}

// Index 2 becomes 0x82 because the value flag is set along with it; the code and sound bits stay
// as they were.
TEST(ButtonResult, IndexReplacesTheLowByte) {
  EXPECT_EQ(uint32_t(SetButtonResultIndex(int32_t(0xF0608C85u), 2)), 0xF0608C82u);
  EXPECT_EQ(uint32_t(SetButtonResultIndex(int32_t(0xF8000000u), 130)), 0xF8000082u);
}

}  // namespace

// Texts the shell builds from settings: the names of the CG list tables, the
// window title with its version, and check messages whose numbers are filled
// in. Texts are bytes in the build's encoding.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// The name of CG list table i (1..256): spt\cglist01.xtx .. spt\cglist99.xtx,
// then spt\cglistA0.xtx, spt\cglistA1.xtx .. spt\cglistP6.xtx.
std::string CgListFileName(int i);

struct WindowTitleSettings {
  std::string title;
  int32_t addVersionFlag = 1;  // addVersionToWindowTitleFlag
  int32_t highVersion = 0, middleVersion = 0, lowVersion = 0;
  std::string versionMessage;  // versionTitleMessage
  int32_t lowVersionNotPrint = 0, middleVersionNotPrint = 0;
};
std::string FormatWindowTitle(const WindowTitleSettings& s);

// Replaces each "%d" of a message taken from settings with the next number
// and "%%" with '%'; every other byte (a '%' before anything else, or a "%d"
// with no number left) stays as written. The text is never a format string.
// The result is cut to at most maxBytes bytes, never inside a character.
std::string FillInNumbers(const std::string& text, std::initializer_list<int32_t> numbers,
                          size_t maxBytes = 1023);

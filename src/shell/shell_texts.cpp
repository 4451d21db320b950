/*
 * Builds the shell's texts from the arguments alone: table file names, the window title and
 * messages with numbers put in.
 */
#include "shell/shell_texts.h"

#include <vector>

#include "base/encoding.h"

std::string CgListFileName(int i) {
  std::string name = "spt\\cglist";
  if (i < 100) {
    name += char('0' + (i / 10) % 10);
  } else {
    // From 100 on the tens become a letter: 100 gives A0, and 256, the highest the shell asks for,
    // gives P6.
    name += char('A' + (i - 100) / 10);
  }
  name += char('0' + i % 10);
  return name + ".xtx";
}

std::string FormatWindowTitle(const WindowTitleSettings& s) {
  bool allZero = s.highVersion == 0 && s.middleVersion == 0 && s.lowVersion == 0;
  if (s.addVersionFlag == 0 || (s.addVersionFlag == 1 && allZero)) return s.title;
  // The high number is shown one up, widened first so that the largest value cannot overflow: 0,
  // 2, 5 gives 1.25.
  std::string t = s.title + " " + s.versionMessage + std::to_string(int64_t(s.highVersion) + 1);
  if (s.middleVersionNotPrint) return t;
  t += "." + std::to_string(s.middleVersion);
  if (s.lowVersionNotPrint) return t;
  return t + std::to_string(s.lowVersion);
}

std::string FillInNumbers(const std::string& text, std::initializer_list<int32_t> numbers, size_t maxBytes) {
  std::vector<int32_t> left(numbers);
  size_t next = 0;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 1 < text.size()) {
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (text[i + 1] == 'd' && next < left.size()) {
        out += std::to_string(left[next++]);
        ++i;
        continue;
      }
    }
    // A %d with no number left for it stays in the text as it is.
    out += c;
  }
  // Cut at a character boundary: walk whole characters up to the limit.
  size_t keep = 0;
  while (keep < out.size()) {
    // A lead byte at the very end counts as one, so the walk cannot pass the end.
    size_t n = (enc::IsLeadByte(uint8_t(out[keep])) && keep + 1 < out.size()) ? 2 : 1;
    if (keep + n > maxBytes) break;
    keep += n;
  }
  out.resize(keep);
  return out;
}

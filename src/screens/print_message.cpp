// The message screen's settings, its page of lines and its drawing: the
// window, the speaker's name and the lines revealed so far.
#include "screens/print_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "core/script_codes.h"
#include "graphics/screen_buffer.h"
#include "sysdata/name_color_table.h"
#include "text/font_renderer.h"
#include "text/text_writer.h"

namespace {

// Two bytes less than kLineSize, so the cleared slot keeps zeros after the longest text.
constexpr size_t kMaxLineText = CPrintMessage::kLineSize - 2;
constexpr int32_t kSettingLimit = 1 << 14;
constexpr int32_t kTimeLimit = 1 << 24;

// Packs red, green and blue from the top down: 255, 128, 0 gives 0xFF8000.
int32_t Rgb(const int32_t c[3]) { return c[0] << 16 | c[1] << 8 | c[2]; }

}  // namespace

CPrintMessage::CPrintMessage(CCommonGame* game) : CMessageScreen(game) {
  ownMode_ = mode::kPrintMessage;
  LoadSettings("PrintMessage", 256);
  LoadFadeSettings();
  ReadMustAllPrintFlag();
  ReadSettings();
  if (CFontRenderer* renderer = game->GetFontRenderer()) writer_ = std::make_unique<CTextWriter>(renderer);
  // Both features need the table: one for the colour of a name, the other to tell whether a first
  // line is a name at all.
  if (settings_.nameColorChangeFlag || settings_.autoNameWindowFlag) {
    nameColors_ = std::make_unique<CNameColorTable>();
    nameColors_->Load(settings_.nameColorFileName.c_str());
  }
  ClearPage();
}

CPrintMessage::~CPrintMessage() { Release(); }

// May run more than once, as the destructor calls it too. The drawing methods check writer_ and
// nameColors_ for null, so they can still be called afterwards.
void CPrintMessage::Release() {
  nameColors_.reset();
  writer_.reset();
}

// The order of the reads matters, because several defaults are worked out from values read before
// them. A value is clamped only when its key is found; otherwise the default stands.
void CPrintMessage::ReadSettings() {
  Settings& s = settings_;
  // Positions, sizes, steps and colours from the settings are held where
  // every sum and product the page makes of two of them stays inside int;
  // times in milliseconds get a wider range.
  auto read = [this](int32_t* value, const char* key) {
    if (GetSettingInt(value, key)) *value = std::clamp(*value, -kSettingLimit, kSettingLimit);
  };
  auto readTime = [this](int32_t* value, const char* key) {
    if (GetSettingInt(value, key)) *value = std::clamp(*value, -kTimeLimit, kTimeLimit);
  };
  auto readColor = [&](int32_t rgb[3], const char* prefix) {
    static const char* const kParts[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
      char key[64];
      std::snprintf(key, sizeof key, "%s%s", prefix, kParts[i]);
      read(&rgb[i], key);
    }
  };
  read(&s.fontSize, "fontSize");
  read(&s.printX, "printX");
  read(&s.printY, "printY");
  read(&s.nextX, "nextX");
  // Follows the font size: a size of 24 gives a line step of 30 unless the key says otherwise.
  s.nextY = s.fontSize + 6;
  read(&s.nextY, "nextY");
  read(&s.space, "space");
  read(&s.lPrintX, "LPrintX");
  read(&s.lPrintY, "LPrintY");
  // The full page takes over the window's steps, so nextX and nextY must be final by now.
  s.lNextX = s.nextX;
  s.lNextY = s.nextY;
  read(&s.lNextX, "LNextX");
  read(&s.lNextY, "LNextY");
  read(&s.colorCustomFlag, "colorCustomFlag");
  read(&s.autoNameWindowFlag, "autoNameWindowFlag");
  if (s.colorCustomFlag) {
    readColor(s.color, "color");
    int32_t shade[3] = {0, 0, 0};
    readColor(shade, "shadeColor");
    s.shadeColor = Rgb(shade);
  }
  read(&s.windowMessageNumber, "windowMessageNumber");
  // A page step of 0 or less would divide by zero: one line then.
  s.fullMessageNumber = s.lNextY > 0 ? (game_->GetScreenHeight() - s.lPrintY) / s.lNextY - 1 : 1;
  // For a screen height of 600, LPrintY 20 and LNextY 30, the default is 580 / 30 - 1 = 18 lines.
  read(&s.fullMessageNumber, "fullMessageNumber");
  read(&s.nameFlag, "nameFlag");
  // By default the name sits one line step before the first text line.
  s.nameX = s.printX - s.nextX;
  s.nameY = s.printY - s.nextY;
  if (s.nameFlag) {
    read(&s.nameX, "nameX");
    read(&s.nameY, "nameY");
  }
  read(&s.nameCenterFlag, "nameCenterFlag");
  read(&s.nameLengthMax, "nameLengthMax");
  read(&s.nameFontSize, "nameFontSize");
  read(&s.nameSpace, "nameSpace");
  if (s.nameFlag && s.colorCustomFlag) {
    readColor(s.nameColor, "nameColor");
    int32_t shade[3] = {0, 0, 0};
    readColor(shade, "nameShadeColor");
    s.nameShadeColor = Rgb(shade);
  }
  read(&s.blockX, "blockX");
  read(&s.blockY, "blockY");
  read(&s.lBlockX, "LBlockX");
  read(&s.lBlockY, "LBlockY");
  read(&s.drawOverrapOptionFlag, "drawOverrapOptionFlag");
  readTime(&s.noVoiceWait, "noVoiceWait");
  readTime(&s.voiceLastWait, "voiceLastWait");
  readTime(&s.noVoiceLastWait, "noVoiceLastWait");
  read(&s.nameColorChangeFlag, "nameColorChangeFlag");
  const char* file = nullptr;
  if (GetSettingString(&file, "nameColorFileName") && file) s.nameColorFileName = file;
  read(&s.customMessageSpeed, "customMessageSpeed");
  if (s.customMessageSpeed) {
    for (int i = 0; i < kSpeedCount; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "messageSpeed%d", i + 1);
      readTime(&s.messageSpeed[size_t(i)], key);
    }
  }
  // A negative speed would take characters back.
  for (int32_t& speed : s.messageSpeed) speed = std::max(speed, 0);
  readTime(&s.autoMessageLastWait, "autoMessageLastWait");
  read(&s.backlogSound, "backlogSound");
  // Clamped last, after the defaults and the keys, because the page has only kMaxLines slots.
  s.windowMessageNumber = std::clamp(s.windowMessageNumber, 0, kMaxLines);
  s.fullMessageNumber = std::clamp(s.fullMessageNumber, 0, kMaxLines);
}

// ---- The page ----

void CPrintMessage::ClearPage() {
  // The texts stay in their slots; a count of 0 is what empties the page. A total of -1 marks a
  // line whose length has not been measured yet.
  lineCount_ = 0;
  for (Line& line : lines_) {
    line.shown = 0;
    line.total = -1;
  }
}

// Drops the oldest line. The freed last slot gets a total of 0, not -1, so it counts as fully
// shown.
void CPrintMessage::ScrollUp() {
  std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
  Line& last = lines_[kMaxLines - 1];
  last.text.fill(0);
  last.shown = 0;
  last.total = 0;
  if (lineCount_ > 0) --lineCount_;
}

// Puts one line on the page and into the backlog. A full page scrolls up first, which frees the
// last slot. The backlog gets the text as cut here, in the name's own colour if this is a name
// line and name colours are on, otherwise in white.
void CPrintMessage::StoreLine(const char* begin, size_t length, bool nameLine) {
  if (lineCount_ >= kMaxLines) ScrollUp();
  // Cut to the slot, but never between the two bytes of a character.
  size_t kept = 0;
  while (kept < length) {
    // A lead byte at the very end of the text has no partner and counts as one byte.
    const size_t step = enc::IsLeadByte(uint8_t(begin[kept])) && kept + 1 < length ? 2 : 1;
    if (kept + step > kMaxLineText) break;
    kept += step;
  }
  Line& line = lines_[size_t(lineCount_)];
  line.text.fill(0);
  std::memcpy(line.text.data(), begin, kept);
  line.shown = 0;
  line.total = -1;
  uint32_t colour = CNameColorTable::kWhite;
  if (nameLine && settings_.nameColorChangeFlag && nameColors_) colour = nameColors_->GetColor(line.text.data());
  game_->AddBacklogLine(line.text.data(), int32_t(colour >> 16 & 0xFF), int32_t(colour >> 8 & 0xFF),
                        int32_t(colour & 0xFF));
  ++lineCount_;
}

// Starts a new message. The window kind and kMessageKind2 begin with an empty page, while the
// other kinds add to the lines already there. kMessageKind3 also leaves kind_ alone, so its text
// continues in the style of the message before. A null text adds no lines.
void CPrintMessage::SetText(int32_t kind, int32_t id, const char* text) {
  forcedAccumulator_ = 0;
  autoCountdown_ = game_->IsMessageVoiced() ? game_->GetVoiceLength() + settings_.voiceLastWait
                                            : settings_.noVoiceLastWait;
  if (kind != kMessageKind3) kind_ = kind;
  // A text after a wait shows in the window; left as a wait kind it would
  // never be drawn.
  if (kind_ == kMessageCountDownWait || kind_ == kMessageCountUpWait) kind_ = kMessageWithWindow;
  // An id whose low 16 bits are all set is stored as -1.
  messageId_ = (id & 0xFFFF) == 0xFFFF ? -1 : id;
  typing_ = 1;
  nameDrawn_ = 0;
  windowHidden_ = 0;
  if (kind == kMessageWithWindow || kind == kMessageKind2) ClearPage();

  // Lines end at a carriage return, which takes the byte after it (the line
  // feed) along; the terminating zero is never taken.
  const char* p = text ? text : "";
  bool first = true;
  // "ab\r\ncd" gives two lines. A line break at the very end adds no empty line, but two breaks in
  // a row do give one between them.
  while (*p) {
    const char* end = p;
    while (*end && *end != '\r') ++end;
    StoreLine(p, size_t(end - p), first && kind == kMessageWithWindow);
    first = false;
    if (!*end) break;
    p = end + 1;
    if (*p) ++p;
  }

  // The window cuts surplus lines off the end, whereas a full page scrolls away its oldest: five
  // lines with a limit of three lose the first two. The backlog has received them all by then.
  if (kind_ == kMessageWithWindow) {
    lineCount_ = std::min(lineCount_, settings_.windowMessageNumber);
  } else {
    while (lineCount_ > settings_.fullMessageNumber) ScrollUp();
  }
}

// Only the kind and the counter change; the page's lines stay as they are.
void CPrintMessage::StartCountDownWait(int32_t frames) {
  kind_ = kMessageCountDownWait;
  countDown_ = frames;
}

void CPrintMessage::StartCountUpWait(int32_t first, int32_t target) {
  kind_ = kMessageCountUpWait;
  countUpFirst_ = first;
  countUpTarget_ = target;
  countUpCurrent_ = 0;
  countUpPrevious_ = 0;
}

// A full update is asked for only when the state really changes, so repeated calls with the same
// flag cost no redraw.
void CPrintMessage::SetWindowShown(int32_t flag) {
  const int32_t hidden = flag ? 0 : 1;
  if (hidden != windowHidden_) RequestFullUpdate();
  windowHidden_ = hidden;
}

void CPrintMessage::SetLineCount(int32_t count) { lineCount_ = std::clamp(count, 0, kMaxLines); }

const char* CPrintMessage::GetLine(int32_t i) const {
  return i >= 0 && i < kMaxLines ? lines_[size_t(i)].text.data() : nullptr;
}

// Replaces a slot's text and makes it type again from the start. Neither lineCount_ nor the
// backlog changes, so a slot past the count is not drawn.
void CPrintMessage::SetLine(int32_t i, const char* text) {
  if (i < 0 || i >= kMaxLines || !text) return;
  Line& line = lines_[size_t(i)];
  line.text.fill(0);
  std::memcpy(line.text.data(), text, strnlen(text, kLineSize - 2));
  line.shown = 0;
  line.total = -1;
}

int32_t CPrintMessage::IsFullScreenMessage() const {
  return kind_ == kMessageKind2 || kind_ == kMessageKind3;
}

int32_t CPrintMessage::GetShownCells(int32_t line) const {
  return line >= 0 && line < kMaxLines ? lines_[size_t(line)].shown : 0;
}

int32_t CPrintMessage::GetTotalCells(int32_t line) const {
  return line >= 0 && line < kMaxLines ? lines_[size_t(line)].total : -1;
}

bool CPrintMessage::IsTextKind() const {
  return kind_ != kMessageCountDownWait && kind_ != kMessageCountUpWait;
}

bool CPrintMessage::IsKnownName(const char* name) const { return nameColors_ && nameColors_->Find(name) >= 0; }

bool CPrintMessage::HasSpeakerLine() const {
  if (!settings_.nameFlag) return false;
  return !settings_.autoNameWindowFlag || (lineCount_ > 0 && IsKnownName(lines_[0].text.data()));
}

// ---- Start and retyping ----

void CPrintMessage::Init() {
  skipUnread_ = game_->IsSkipUnreadOn();
  // The system setting is held to the range of valid speed indexes.
  speedIndex_ = std::clamp(game_->GetSystemSetting(105), 0, kSpeedCount - 1);
  skip_ = previousSkip_ = 0;
  game_->ResetOptionButton();
  // The screens opened from here (history, menus, save and load) stop the
  // looped sounds and voices; they play on when the story does.
  game_->RestartLoopingSounds(true);
}

// Types the current page again from its first character; the texts and the line count stay.
void CPrintMessage::Reset() {
  typing_ = 1;
  for (Line& line : lines_) {
    line.shown = 0;
    line.total = -1;
  }
}

void CPrintMessage::PrepareLeave() {
  if (!fade_.createExitScreen) return;
  game_->RestoreFirstWorkPicture();
  CaptureExitScreen();
}

// ---- Drawing ----

int32_t CPrintMessage::Print() {
  if (kind_ == kMessageCountUpWait) {
    PrintCountUpWait();
  } else {
    game_->DrawLayers(0);
    if (kind_ == kMessageCountDownWait)
      PrintCountDownWait();
    else
      PrintText();
    game_->DrawLayers(1);
    // Layer time moves on only after both layer passes, with the text drawn between them.
    game_->AdvanceLayerTime(framesToAdvance_);
  }
  if (PlayerControlsOn()) {
    // Over a text the option buttons follow the message window; during a wait they need
    // drawOverrapOptionFlag and a wait window that is not hidden.
    if (IsTextKind()) {
      if (!windowHidden_) game_->RequestOptionButtonPrint();
    } else if (settings_.drawOverrapOptionFlag && !game_->IsWaitWindowHidden()) {
      game_->RequestOptionButtonPrint();
    }
  }
  return 0;
}

void CPrintMessage::PrintCountUpWait() {
  RequestFullUpdate();
  game_->DrawStoredTransition(countUpCurrent_);
}

void CPrintMessage::PrintCountDownWait() {
  if (!game_->IsWaitWindowHidden()) game_->DrawWaitWindow(IsFullUpdate(), 0, 0);
}

void CPrintMessage::PrintText() {
  const bool fullUpdate = IsFullUpdate() != 0;
  if (kind_ == kMessageWithWindow && !windowHidden_) {
    const bool nameWindow =
        settings_.autoNameWindowFlag && lineCount_ > 0 && IsKnownName(lines_[0].text.data());
    game_->DrawMessageWindow(fullUpdate, nameWindow, 0);
  }
  if (windowHidden_) return;
  PrintName(fullUpdate);
  PrintLines(fullUpdate);
  // PrintLines may have cleared typing_ just now, so this test has to come after it. On a full
  // page the cursor stands behind the last line: with LPrintX 40, font size 24, space 2 and 10
  // cells shown, x is 40 + 26 * 10 = 300.
  if (!typing_ && kind_ != kMessageCountDownWait && !SpeedForced()) {
    if (kind_ == kMessageWithWindow) {
      game_->RequestMessageCursorAtWindow(0);
    } else if (lineCount_ > 0) {
      const Line& last = lines_[size_t(lineCount_ - 1)];
      game_->RequestMessageCursor(settings_.lPrintX + (settings_.fontSize + settings_.space) * last.shown,
                                  settings_.lPrintY + (lineCount_ - 1) * settings_.lNextY, 2);
    }
  }
}

void CPrintMessage::PrintName(bool fullUpdate) {
  if (!HasSpeakerLine() || kind_ != kMessageWithWindow || !writer_) return;
  // The name is drawn once for each message, then again only on a full update; SetText clears
  // nameDrawn_.
  if ((!fullUpdate && nameDrawn_) || lineCount_ < 1) return;
  const Settings& s = settings_;
  const char* name = lines_[0].text.data();
  int32_t x = s.nameX;
  if (s.nameCenterFlag) {
    const int32_t length = int32_t(std::strlen(name));
    // The length is halved because nameLengthMax counts two-byte characters. With size 24, no
    // space, a maximum of 8 and a name of 6 bytes, the shift is 24 * (8 - 3) / 2 = 60. A name over
    // the maximum is not shifted.
    x += (s.nameFontSize + s.nameSpace) * std::max(s.nameLengthMax - length / 2, 0) / 2;
  }
  int32_t rgb[3] = {s.nameColor[0], s.nameColor[1], s.nameColor[2]};
  // Once there is a table it decides the colour; nameColor from the settings serves only without
  // one.
  if (nameColors_) {
    const uint32_t c = nameColors_->GetColor(name);
    rgb[0] = int32_t(c >> 16 & 0xFF);
    rgb[1] = int32_t(c >> 8 & 0xFF);
    rgb[2] = int32_t(c & 0xFF);
  }
  writer_->Print(x, s.nameY, name, s.nameFontSize, rgb[0], rgb[1], rgb[2], s.nameSpace, s.nameFontSize,
                 s.nameShadeColor);
  nameDrawn_ = 1;
}

// Reveals the page by a budget of cells for this frame, which passes from line to line. Lines
// already complete are redrawn only on a full update, and lines the budget does not reach stay
// hidden.
void CPrintMessage::PrintLines(bool fullUpdate) {
  const Settings& s = settings_;
  const int32_t first = HasSpeakerLine() ? 1 : 0;
  // With no text below the name there is nothing to type, so typing ends at once.
  if (lineCount_ <= first) {
    typing_ = 0;
    return;
  }
  const bool fullPage = kind_ == kMessageKind2;
  const int32_t x0 = fullPage ? s.lPrintX : s.printX, y0 = fullPage ? s.lPrintY : s.printY;
  const int32_t dx = fullPage ? s.lNextX : s.nextX, dy = fullPage ? s.lNextY : s.nextY;
  int32_t budget = charactersThisFrame_;
  for (int32_t i = first; i < lineCount_; ++i) {
    Line& line = lines_[size_t(i)];
    // Counted from the first text line, so a name line does not push the text down.
    const int32_t k = i - first;
    const int32_t x = x0 + dx * k, y = y0 + dy * k;
    const char* text = line.text.data();
    // The test for a total of 0 or more is needed: an unmeasured line has -1, and 0 shown cells
    // would pass as complete.
    const bool complete = line.total >= 0 && line.shown >= line.total;
    if (complete) {
      if (fullUpdate && writer_)
        writer_->Print(x, y, text, s.fontSize, s.color[0], s.color[1], s.color[2], s.space, s.nextY,
                       s.shadeColor);
    } else {
      if (fullUpdate) {
        // A full update redraws the line from its start, so the cells shown before are added to
        // the budget: 7 shown and 2 new ones make 9.
        budget += line.shown;
        line.shown = 0;
      }
      if (budget > 0) {
        // Without a writer nothing can be measured: the line counts as shown.
        const int32_t u = writer_ ? writer_->PrintRange(line.shown, budget, x, y, text, s.fontSize, s.color[0],
                                                        s.color[1], s.color[2], s.space, s.nextY, s.shadeColor)
                                  : -(line.shown + budget);
        // A result of 0 is taken as the line ending exactly with the budget, a positive one as
        // cells still to come, a negative one as budget left over. With 5 shown, a budget of 4 and
        // a result of -2, the line is complete at 7 and the next line gets 2.
        if (u == 0) {
          line.shown = line.total = line.shown + budget;
          budget = 0;
        } else if (u > 0) {
          line.shown += budget;
          line.total = line.shown + u;
          budget = 0;
        } else {
          line.shown = line.total = std::max(line.shown + budget + u, 0);
          budget = -u;
        }
      }
    }
    // Only the last line ends the typing, since the budget reaches it after the lines above.
    if (i == lineCount_ - 1 && line.total >= 0 && line.shown >= line.total) typing_ = 0;
  }
}

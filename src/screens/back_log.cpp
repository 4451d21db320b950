/*
 * Keeps the story's past lines in a ring of 256 entries and shows a window of them on a screen of
 * its own. The text, colour and voice of a line share one ring index: the voice is stored at
 * writePos_ first, then AddLine fills in the text and moves writePos_ on. Init puts the view on
 * the newest lines, Calc moves viewTop_ or plays a voice, and Print draws the rows from viewTop_
 * down. Init changes the view and not the store, so the lines outlive a visit to the screen.
 */
#include "screens/back_log.h"

#include <algorithm>
#include <cstring>

#include "base/encoding.h"
#include "core/common_game.h"
#include "core/mode_table.h"
#include "graphics/colour_effects.h"
#include "graphics/primitives.h"
#include "graphics/screen_buffer.h"
#include "text/font_renderer.h"
#include "text/key_family.h"
#include "text/text_writer.h"
#include "ui/mouse_state.h"

namespace {

// The joined first-line pieces fit this buffer with their terminating zero.
constexpr size_t kFirstMessageSize = 512;

// Channels are masked, not clamped, so 256 becomes 0. PrintText takes the same order apart again:
// (255, 128, 0) is packed as 0xFF8000.
uint32_t Pack(int32_t r, int32_t g, int32_t b) {
  return (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
}

// Copies at most max bytes and the two zero bytes after them.
template <size_t N>
void Store(std::array<char, N>& slot, const char* text, size_t max) {
  // Clearing the whole slot first supplies the ending zeros and makes a null text an empty entry.
  // A cut at max bytes may split a two-byte character; the second zero then still ends the string.
  slot.fill(0);
  if (text) std::memcpy(slot.data(), text, std::min(std::strlen(text), max));
}

}  // namespace

// The back script settings must be read before ReadSettings, which lets their flag override
// bgMode. ResetStore comes last because it stores the first message and the bar text that
// ReadSettings has read. Without a font renderer writer_ stays null and PrintText draws nothing.
CBackLog::CBackLog(CCommonGame* game) : CHistoryScreen(game) {
  ownMode_ = mode::kBackLog;
  LoadSettings("BackLog", 32);
  LoadBackScriptSettings();
  ReadMustAllPrintFlag();
  LoadMusicSettings();
  LoadFadeSettings();
  ReadSettings();
  if (CFontRenderer* renderer = game->GetFontRenderer()) writer_ = std::make_unique<CTextWriter>(renderer);
  ResetStore();
}

// Defined here because the header only declares CTextWriter, and unique_ptr needs the complete
// type to delete it.
CBackLog::~CBackLog() = default;

// Puts a default into a field before asking for its key, so a missing key leaves the default. The
// order matters: fontSize feeds nextY, and printY, nextY and printLines feed the arrow and title
// positions.
void CBackLog::ReadSettings() {
  Layout& l = layout_;
  const int32_t width = game_->GetScreenWidth();
  GetSettingLayout(&l.bgMode, "bgMode");
  if (backScript_.flag) l.bgMode = 3;
  GetSettingLayout(&l.backColor[0], "backColorR");
  GetSettingLayout(&l.backColor[1], "backColorG");
  GetSettingLayout(&l.backColor[2], "backColorB");
  GetSettingLayout(&l.backNegate, "backScreenEffectNega");
  GetSettingLayout(&l.backGrey, "backScreenEffectGrey");
  // Green and blue take the value before them unless they have their own.
  const char* const channels[3] = {"R", "G", "B"};
  for (int c = 0; c < 3; ++c) {
    if (c > 0) l.backMulti[c] = l.backMulti[c - 1], l.backDelta[c] = l.backDelta[c - 1];
    GetSettingLayout(&l.backMulti[c], (std::string("backMulti") + channels[c]).c_str());
    // The scale can only darken the scene; brightening is left to the offset below.
    l.backMulti[c] = std::clamp(l.backMulti[c], 0, 100);
    GetSettingLayout(&l.backDelta[c], (std::string("backDelta") + channels[c]).c_str());
    // Past a whole channel an offset changes nothing more.
    l.backDelta[c] = std::clamp(l.backDelta[c], -255, 255);
  }
  GetSettingLayout(&l.returnSound, "returnSoundNumber");
  const char* text = nullptr;
  if (GetSettingString(&text, "backlogBGFileName") && text) l.bgFileName = text;
  GetSettingLayout(&l.fontSize, "fontSize");
  l.fontSize = std::clamp(l.fontSize, 1, 256);
  GetSettingLayout(&l.printLines, "printLines");
  // Capped at the number of lines kept, so a page never has more rows than the store can fill.
  // Zero is allowed and makes Init return early.
  l.printLines = std::clamp(l.printLines, 0, kMaxKept);
  GetSettingLayout(&l.printX, "printX");
  GetSettingLayout(&l.printY, "printY");
  l.nextY = l.fontSize;
  GetSettingLayout(&l.nextY, "nextY");
  l.upX = l.downX = width / 2 - l.fontSize / 2;
  GetSettingLayout(&l.upX, "upArrowPrintX");
  GetSettingLayout(&l.downX, "downArrowPrintX");
  // The text starts three rows below printY (see LineY), so the arrows default to the rows just
  // above and below it. With printY 32, nextY 24 and 15 lines, the up arrow is at 80, the text
  // rows run from 104 to 440 and the down arrow is at 464.
  l.upY = l.printY + 2 * l.nextY;
  GetSettingLayout(&l.upY, "upArrowPrintY");
  l.downY = l.printY + (l.printLines + 3) * l.nextY;
  GetSettingLayout(&l.downY, "downArrowPrintY");
  l.arrowW = l.arrowH = l.fontSize;
  GetSettingLayout(&l.arrowW, "updownArrowSizeX");
  GetSettingLayout(&l.arrowH, "updownArrowSizeY");
  // Centres a title of six characters that are as wide as the font size.
  l.titleX = width / 2 - 3 * l.fontSize;
  l.titleY = l.printY;
  GetSettingLayout(&l.titleX, "titlePrintX");
  GetSettingLayout(&l.titleY, "titlePrintY");
  GetSettingLayout(&l.titleFlag, "titlePrintFlag");
  GetSettingLayout(&l.titlePicFlag, "titlePicPrintFlag");
  if (l.titlePicFlag) {
    if (GetSettingString(&text, "titlePicFileName") && text) l.titlePicName = text;
    GetSettingLayout(&l.titlePicX, "titlePicPrintX");
    GetSettingLayout(&l.titlePicY, "titlePicPrintY");
    GetSettingLayout(&l.titlePicUpper, "titlePicUpperFlag");
  }
  int32_t arrowPatterns = 1, arrowType = 1, arrowSpeed = 1;
  GetSettingLayout(&l.arrowPicFlag, "updownArrowPicFlag");
  if (l.arrowPicFlag) {
    GetSettingLayout(&l.arrowAnimeFlag, "updownArrowAnimeFlag");
    std::string shared = "ta_backlog_updown", up = "ta_backlog_up", down = "ta_backlog_down";
    if (GetSettingString(&text, "filenameUpdownArrow") && text) shared = text;
    if (GetSettingString(&text, "upArrowFileName") && text) up = text;
    if (GetSettingString(&text, "downArrowFileName") && text) down = text;
    if (l.arrowAnimeFlag) {
      // These become the defaults for the three animation keys read below.
      arrowPatterns = 2, arrowType = 5, arrowSpeed = 10;
      LoadSystemPicture(&upArrow_, up.c_str());
      LoadSystemPicture(&downArrow_, down.c_str());
    } else {
      LoadSystemPicture(&arrows_, shared.c_str());
    }
    GetSettingLayout(&arrowPatterns, "updownArrowAnimePattern");
    GetSettingLayout(&arrowType, "updownArrowAnimeType");
    GetSettingLayout(&arrowSpeed, "updownArrowANimeSpeed");
  }
  arrowAnimation_.Set(arrowPatterns, arrowSpeed, arrowType);
  int32_t voicePatterns = 1, voiceType = 1, voiceSpeed = 1;
  GetSettingLayout(&l.voicePicFlag, "voicePicFlag");
  if (l.voicePicFlag) {
    if (GetSettingString(&text, "filenameVoice") && text) LoadSystemPicture(&voiceMark_, text);
    GetSettingLayout(&l.voiceAnimeFlag, "voicePicAnimeFlag");
    if (l.voiceAnimeFlag) voicePatterns = 2, voiceSpeed = 10, voiceType = 5;
    GetSettingLayout(&voicePatterns, "voicePicAnimePattern");
    GetSettingLayout(&voiceSpeed, "voicePicAnimeSpeed");
    GetSettingLayout(&voiceType, "voicePicAnimeType");
  }
  voiceAnimation_.Set(voicePatterns, voiceSpeed, voiceType);
  auto readText = [&](const char* key, const char* fallback, std::string* out) {
    *out = fallback;
    if (GetSettingString(&text, key) && text) *out = text;
  };
  const enc::HistoryTexts& texts = enc::GetHistoryTexts();
  readText("titleMessage", texts.title, &l.titleMessage);
  readText("barMessage", texts.bar, &l.barMessage);
  readText("upArrowMessage", texts.upArrow, &l.upMessage);
  readText("downArrowMessage", texts.downArrow, &l.downMessage);
  readText("voiceMessage", texts.voiceMark, &l.voiceMessage);
  int32_t pieces = 0;
  GetSettingLayout(&pieces, "firstMessageNumber");
  l.firstMessage = texts.firstLine;
  if (pieces > 0) {
    l.firstMessage.clear();
    for (const std::string& piece : ReadStringFamily(settings_, "firstMessage%d", 1, std::min(pieces, 64), ""))
      l.firstMessage += piece;
    // Leaves at most 511 bytes; AddLine later keeps the first 126 of them.
    if (l.firstMessage.size() >= kFirstMessageSize) l.firstMessage.resize(kFirstMessageSize - 1);
  }
  l.voiceX = -l.fontSize;
  GetSettingLayout(&l.voiceX, "voicePrintX");
  GetSettingLayout(&l.voiceY, "voicePrintY");
  l.voiceW = l.voiceH = l.fontSize;
  GetSettingLayout(&l.voiceW, "voiceSizeX");
  GetSettingLayout(&l.voiceH, "voiceSizeY");
}

// Empties the store through its counters, then adds the first message and the bar, so two lines
// are kept before the story adds its own. Old texts and colours need no clearing since AddLine
// overwrites both, but voices must go: AddLine does not touch the voice of the entry it fills.
void CBackLog::ResetStore() {
  keptCount_ = writePos_ = viewTop_ = 0;
  for (auto& v : voices_) v.fill(0);
  AddLine(layout_.firstMessage.c_str(), 255, 255, 255);
  AddLine(layout_.barMessage.c_str(), 255, 255, 255);
}

// ---- Store ----

void CBackLog::AddLine(const char* text, int32_t r, int32_t g, int32_t b) {
  // A null text leaves writePos_ where it is, so a voice already stored there waits for the next
  // line.
  if (!text) return;
  Store(texts_[Ring(writePos_)], text, kMaxText);
  colours_[Ring(writePos_)] = Pack(r, g, b);
  // Clears voices left from the ring's last round before the writer reaches them. The entry being
  // filled is passed over because SetLineVoice may just have named its voice. With 15 printed
  // lines offsets 4 to 18 are cleared, short of offset 30, where the oldest of 226 kept lines
  // lies.
  for (int32_t i = 4; i < layout_.printLines + 4; ++i) voices_[Ring(writePos_ + i)].fill(0);
  writePos_ = int32_t(Ring(writePos_ + 1));
  // The count stops at 226 while writePos_ goes on, so from then on a new line pushes the oldest
  // out of reach.
  if (keptCount_ < kMaxKept) ++keptCount_;
}

// Names the voice of the line that the next AddLine will write, so it must be called before that
// line is added. A null name leaves the entry without a voice.
void CBackLog::SetLineVoice(const char* name) {
  Store(voices_[Ring(writePos_)], name, kMaxVoice);
  for (int32_t i = 1; i < layout_.printLines; ++i) voices_[Ring(writePos_ + i)].fill(0);
}

// Counts back from the write position: n = 1 is the newest line. With n = 0 the colour goes to the
// entry not yet written and is lost when AddLine fills it.
void CBackLog::SetLineColor(int32_t n, int32_t r, int32_t g, int32_t b) {
  colours_[Ring(writePos_ - n)] = Pack(r, g, b);
}

// The view is at the top when viewTop_ plus the kept count reaches writePos_. With 40 lines kept,
// writePos_ 40 and 15 rows, the view starts at 25 and can go up until viewTop_ is 0.
int CBackLog::CanScrollUp() const {
  return keptCount_ > layout_.printLines && int32_t(Ring(viewTop_ + keptCount_)) != writePos_;
}

// At the bottom the entry after the last row is writePos_: 25 + 15 = 40 in the same example. Calc
// takes this state as the sign to leave on a further move down.
int CBackLog::CanScrollDown() const {
  return keptCount_ > layout_.printLines && int32_t(Ring(viewTop_ + layout_.printLines)) != writePos_;
}

// Moves line by line so that it stops exactly at the oldest line; asking for 10 with 3 left moves
// 3 and still returns 1.
int CBackLog::ScrollUp(int32_t n) {
  int moved = 0;
  for (int32_t i = 0; i < n && CanScrollUp(); ++i) viewTop_ = int32_t(Ring(viewTop_ - 1)), moved = 1;
  if (moved) RequestFullUpdate();
  return moved;
}

int CBackLog::ScrollDown(int32_t n) {
  int moved = 0;
  for (int32_t i = 0; i < n && CanScrollDown(); ++i) viewTop_ = int32_t(Ring(viewTop_ + 1)), moved = 1;
  if (moved) RequestFullUpdate();
  return moved;
}

// ---- Screen ----

void CBackLog::Init() {
  game_->StopVoicesAndSounds();
  const int32_t shown = std::min(keptCount_, layout_.printLines);
  voiceAnimation_.ResetCounter();
  arrowAnimation_.ResetCounter();
  hoveredVoice_ = -1;
  // Two lines are in the store from the start, so this is the case of printLines 0; the wait and
  // the pictures are then skipped.
  if (shown == 0) {
    viewTop_ = 0;
    return;
  }
  viewTop_ = int32_t(Ring(writePos_ - shown));
  // Calc takes no input in its next two calls, which keeps the press that opened the history from
  // acting in it as well.
  wait_ = 2;
  if (layout_.bgMode == 1) LoadSystemPicture(backgroundPicture_, layout_.bgFileName.c_str());
  if (layout_.bgMode == 2) CaptureFilteredScene();
  if (layout_.titlePicFlag) LoadSystemPicture(sparePicture_, layout_.titlePicName.c_str());
}

// The scene as it stands, filtered, becomes the background picture.
void CBackLog::CaptureFilteredScene() {
  const Layout& l = layout_;
  // The layers have to be drawn before the filters, which work on the screen itself, and the
  // capture comes last so that it holds the filtered result. Print can then draw that picture
  // without filtering again.
  game_->RestoreWorkPictures();
  RequestFullUpdate();
  game_->DrawLayers(0);
  game_->DrawLayers(1);
  if (l.backNegate) NegateScreen();
  if (l.backGrey) GrayScreen();
  ScaleScreenColor(l.backMulti[0], l.backMulti[1], l.backMulti[2]);
  AddScreenColor(l.backDelta[0], l.backDelta[1], l.backDelta[2]);
  backgroundPicture_->CaptureScreen();
}

void CBackLog::OnFinish() { game_->RestoreSavePoint(); }

// The running sounds are stopped before the return sound starts, or the stop would cut it off too.
int32_t CBackLog::Leave() {
  game_->StopVoicesAndSounds();
  PlaySoundSetting(layout_.returnSound);
  return EndMode(returnMode_);
}

// Returns -1 to stay in the history, or the result of Leave. A frame that scrolled by wheel or key
// ends there. A move down at the newest line closes the screen, while a move up at the oldest one
// falls through to the checks below.
int32_t CBackLog::Calc() {
  if (wait_ > 0) {
    --wait_;
    return -1;
  }
  const int32_t wheel = mouseState_->GetWheel();
  if (wheel > 0 && ScrollUp(2)) return -1;
  if (wheel < 0) {
    if (!CanScrollDown()) return Leave();
    ScrollDown(2);
    return -1;
  }
  if (game_->CheckKey(29)) {
    if (!CanScrollDown()) return Leave();
    if (ScrollDown(5)) return -1;
  }
  if (game_->CheckKey(28) && ScrollUp(5)) return -1;
  if (game_->CheckKey(26)) {
    if (!CanScrollDown()) return Leave();
    if (ScrollDown(10)) return -1;
  }
  if (game_->CheckKey(27) && ScrollUp(10)) return -1;
  if (mouseState_->IsTriggered(CMouseState::kRight)) return Leave();

  const Point p = mouseState_->GetPosition();
  auto inside = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    // The right and bottom edges are outside, and the sum is taken in 64 bits so that a large
    // setting cannot overflow it.
    return p.x >= x && p.x < int64_t(x) + w && p.y >= y && p.y < int64_t(y) + h;
  };
  // Holds a ring index and not a row, so Print can compare it with the entry it is drawing. It is
  // found before the click test because a click plays the voice it points to.
  hoveredVoice_ = -1;
  const int32_t shown = std::min(keptCount_, layout_.printLines);
  for (int32_t i = 0; i < shown && hoveredVoice_ < 0; ++i) {
    const int32_t e = int32_t(Ring(viewTop_ + i));
    if (voices_[size_t(e)][0] &&
        inside(layout_.printX + layout_.voiceX, LineY(i) + layout_.voiceY, layout_.voiceW, layout_.voiceH))
      hoveredVoice_ = e;
  }
  upPressed_ = downPressed_ = 0;
  if (mouseState_->IsTriggered(CMouseState::kLeft)) {
    // The arrows are tested before the voice marks, so where they overlap the arrow takes the
    // click.
    if (inside(layout_.upX, layout_.upY, layout_.arrowW, layout_.arrowH)) {
      upPressed_ = 1;
      ScrollUp(1);
    } else if (inside(layout_.downX, layout_.downY, layout_.arrowW, layout_.arrowH)) {
      downPressed_ = 1;
      ScrollDown(1);
    } else if (hoveredVoice_ >= 0) {
      game_->PlayVoiceFile(voices_[size_t(hoveredVoice_)].data());
    }
  }
  return -1;
}

void CBackLog::PrintText(int32_t x, int32_t y, const char* text, uint32_t colour) {
  if (!writer_) return;
  writer_->Print(x, y, text, layout_.fontSize, int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF),
                 int(colour & 0xFF), 0, layout_.nextY, -1);
}

// Picks a cell from a sheet whose frames lie one below another; column 1 is used for a hovered
// mark or a pressed arrow. The percentage is the weight of the current frame: at 100 it is drawn
// alone, at 0 the next one is, and at 30 they mix 30 to 70. Without animation the top left cell is
// drawn and column is ignored.
void CBackLog::PrintMark(CPicture* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t column,
                         const CCursorAnimation& animation, int animated) {
  if (!animated) {
    picture->BltRect(x, y, 0, 0, w, h, 1);
    return;
  }
  const int32_t sx = column * w, p = animation.GetPercent();
  const int32_t a = animation.GetFrame() * h, b = animation.GetNextFrame() * h;
  if (p >= 100)
    picture->BltRect(x, y, sx, a, w, h, 1);
  else if (p <= 0)
    picture->BltRect(x, y, sx, b, w, h, 1);
  else
    picture->BltCrossFade(x, y, sx, a, w, h, p, 100 - p, picture, sx, b);
}

// The argument names the pass: 0 lies under the title and the lines, 2 over the lines but under
// the arrows, 1 over both.
void CBackLog::PrintTitlePicture(int32_t upper) {
  if (layout_.titlePicFlag && layout_.titlePicUpper == upper) sparePicture_->Blt(layout_.titlePicX, layout_.titlePicY, 1);
}

int32_t CBackLog::Print() {
  const Layout& l = layout_;
  RequestFullUpdate();
  if (l.voiceAnimeFlag) voiceAnimation_.Advance();
  voiceAnimation_.UpdateFrame();
  if (l.arrowAnimeFlag) arrowAnimation_.Advance();
  arrowAnimation_.UpdateFrame();
  if (l.bgMode == 0) {
    FillRect(0, 0, GetScreenWidth(), GetScreenHeight(), l.backColor[0], l.backColor[1], l.backColor[2]);
  } else {
    // With a back script PrintBackground alone supplies the background; otherwise the background
    // picture goes over it.
    PrintBackground();
    if (!backScript_.flag) backgroundPicture_->Blt(0, 0, 0);
  }
  PrintTitlePicture(0);
  if (l.titleFlag) PrintText(l.titleX, l.titleY, l.titleMessage.c_str(), 0xFFFFFF);
  const int32_t shown = std::min(keptCount_, l.printLines);
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t e = int32_t(Ring(viewTop_ + i));
    const int32_t y = LineY(i);
    if (voices_[size_t(e)][0]) {
      const int32_t vx = l.printX + l.voiceX, vy = y + l.voiceY;
      if (l.voicePicFlag)
        PrintMark(&voiceMark_, vx, vy, l.voiceW, l.voiceH, e == hoveredVoice_, voiceAnimation_, l.voiceAnimeFlag);
      else
        PrintText(vx, vy, l.voiceMessage.c_str(), 0xFFFFFF);
    }
    PrintText(l.printX, y, texts_[size_t(e)].data(), colours_[size_t(e)]);
  }
  PrintTitlePicture(2);
  auto arrow = [&](int can, int32_t x, int32_t y, CPicture* animated, int pressed, const std::string& text) {
    if (!can) return;
    if (!l.arrowPicFlag)
      PrintText(x, y, text.c_str(), 0xFFFFFF);
    else
      PrintMark(l.arrowAnimeFlag ? animated : &arrows_, x, y, l.arrowW, l.arrowH, pressed, arrowAnimation_,
                l.arrowAnimeFlag);
  };
  arrow(CanScrollUp(), l.upX, l.upY, &upArrow_, upPressed_, l.upMessage);
  arrow(CanScrollDown(), l.downX, l.downY, &downArrow_, downPressed_, l.downMessage);
  PrintTitlePicture(1);
  return -1;
}

// The program's own message box in a real X window (run under a private Xvfb
// server by under-xvfb.sh), built once per text encoding: the Japanese text is
// drawn, and the box answers Enter, Esc, the close box and clicks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/encoding.h"
#include "host/event_pump.h"
#include "host/message_box.h"
#include "host/message_box_picture.h"
#include "host/synthetic_events.h"
#include "host/window.h"
#include "support/png_writer.h"

namespace {

// "システムファイル:sav\sysfile.savがみつかりません" in the build's encoding.
std::string JapaneseText() {
  if (std::string(enc::BuildName()) == "gb")
    return "\xA5\xB7\xA5\xB9\xA5\xC6\xA5\xE0\xA5\xD5\xA5\xA1\xA5\xA4\xA5\xEB:sav\\sysfile.sav"
           "\xA4\xAC\xA4\xDF\xA4\xC4\xA4\xAB\xA4\xEA\xA4\xDE\xA4\xBB\xA4\xF3";
  return "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x74\x83\x40\x83\x43\x83\x8B:sav\\sysfile.sav"
         "\x82\xAA\x82\xDD\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
}

struct Seen {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};

// Shows the box, keeps its first picture and answers it.
Seen ShowAndAnswer(const std::string& text, int type) {
  Seen seen;
  const int answer = host::ShowDrawnMessageBox(text, "Error", type, [&](const uint32_t* p, int w, int h, uint32_t) {
    seen.pixels.assign(p, p + size_t(w) * size_t(h));
    seen.width = w;
    seen.height = h;
    return host::kIdOk;
  });
  EXPECT_EQ(answer, host::kIdOk);
  return seen;
}

int InkPixels(const Seen& seen) {
  int n = 0;
  for (uint32_t p : seen.pixels) n += (p & 0xFFFFFF) == 0;
  return n;
}

class MessageBoxWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run through under-xvfb.sh)";
    unsetenv("SDL_VIDEODRIVER");
  }
};

TEST_F(MessageBoxWindow, TheJapaneseTextIsDrawnInTheWindow) {
  const std::string text = JapaneseText();
  const Seen shown = ShowAndAnswer(text, host::kMbOk);
  ASSERT_GT(shown.width, 0);
  // The same box with blanks in place of the text: only the button's label and
  // the frame are ink there.
  const Seen blank = ShowAndAnswer(std::string(text.size(), ' '), host::kMbOk);
  ASSERT_EQ(blank.width, shown.width);
  EXPECT_GT(InkPixels(shown) - InkPixels(blank), 300);
  // What the window showed is the picture the box drew.
  const auto picture = host::MessageBoxPicture::Make(text, "Error", host::kMbOk);
  ASSERT_TRUE(picture);
  ASSERT_EQ(shown.pixels.size(), picture->Pixels().size());
  for (size_t i = 0; i < shown.pixels.size(); ++i)
    ASSERT_EQ(shown.pixels[i] & 0xFFFFFF, picture->Pixels()[i] & 0xFFFFFF) << "pixel " << i;
  const std::string png = std::string("message-box-") + enc::BuildName() + ".png";
  EXPECT_TRUE(testsupport::WritePng(png, shown.pixels.data(), shown.width, shown.height, shown.width));
}

// Events as the person gives them, pushed once the box is on the screen.
enum class Act { kEnter, kEscape, kClose, kClickFirst, kClickLast };

int Answer(int type, Act act) {
  const auto picture = host::MessageBoxPicture::Make(JapaneseText(), "Error", type);
  bool pushed = false;
  return host::ShowDrawnMessageBox(JapaneseText(), "Error", type, [&](const uint32_t*, int, int, uint32_t id) {
    if (pushed) return 0;
    pushed = true;
    switch (act) {
      case Act::kEnter:
        host::PushKeyEvent(id, "Return", true);
        break;
      case Act::kEscape:
        host::PushKeyEvent(id, "Escape", true);
        break;
      case Act::kClose:
        host::PushWindowEvent(id, host::WindowEventKind::kClose);
        break;
      case Act::kClickFirst:
      case Act::kClickLast: {
        const auto& b = act == Act::kClickFirst ? picture->Buttons().front() : picture->Buttons().back();
        host::PushMouseButton(id, 0, true, b.x + b.w / 2, b.y + b.h / 2);
        host::PushMouseButton(id, 0, false, b.x + b.w / 2, b.y + b.h / 2);
        break;
      }
    }
    return 0;
  });
}

TEST_F(MessageBoxWindow, EnterEscTheCloseBoxAndClicksAnswerTheBox) {
  const int yesNo = host::kMbYesNo | host::kMbIconWarning;
  const struct {
    int type;
    Act act;
    int answer;
  } cases[] = {
      {host::kMbOk, Act::kEnter, host::kIdOk},    {host::kMbOk, Act::kEscape, host::kIdOk},
      {host::kMbOk, Act::kClickFirst, host::kIdOk}, {yesNo, Act::kEnter, host::kIdYes},
      {yesNo, Act::kEscape, host::kIdNo},        {yesNo, Act::kClose, host::kIdNo},
      {yesNo, Act::kClickFirst, host::kIdYes},   {yesNo, Act::kClickLast, host::kIdNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.act));
    EXPECT_EQ(Answer(c.type, c.act), c.answer);
  }
}

TEST_F(MessageBoxWindow, ASignalAnswersAsEscAndTheQuitReachesTheGameAfterwards) {
  const int answer = host::ShowDrawnMessageBox(JapaneseText(), "Error", host::kMbYesNo,
                                               [](const uint32_t*, int, int, uint32_t) {
                                                 host::PushQuitEvent();
                                                 return 0;
                                               });
  EXPECT_EQ(answer, host::kIdNo);
  // The box has closed video again; the close reaches the game's window once it exists.
  std::string error;
  auto window = host::Window::Create({}, [](host::Window*, uint32_t, host::WPARAM, host::LPARAM) { return 0; }, &error);
  ASSERT_TRUE(window) << error;
  host::EventPump pump;
  host::Message m;
  bool closed = false;
  while (pump.Next(&m)) closed |= m.message == host::WM_CLOSE && m.window == window.get();
  EXPECT_TRUE(closed);
}

}  // namespace

// Message boxes of the game: OK and Yes/No, usable before a window exists.
// With a display the program draws the box itself in a window of its own
// (host/message_box_picture.h): Enter answers OK or Yes, Esc and the close box
// OK or No, a click answers its button, and a close signal answers as Esc does
// and then closes the game. When that box cannot be shown, SDL's box stands in;
// without a display, or when neither works, the caption and text go to
// standard error (as UTF-8) and the box answers its default button. Tests
// install a handler instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace host {

// Box types and answers, numbered as the game's code expects them.
constexpr int kMbOk = 0x0;
constexpr int kMbYesNo = 0x4;
constexpr int kMbIconWarning = 0x30;  // added to the box type
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Shows a box; text and caption are in the build's encoding. Returns the answer.
int ShowMessageBox(std::string_view text, std::string_view caption, int type);

// The program's own box alone: its answer, or 0 when it cannot be shown (no
// video, no font, no window). `shown`, for tests, sees the window's picture
// (RGB888, width x height; none when it could not be read back) each time it
// is drawn, and answers in place of the person with a non-zero answer.
using MessageBoxShownHook = std::function<int(const uint32_t* pixels, int width, int height, uint32_t windowId)>;
int ShowDrawnMessageBox(std::string_view text, std::string_view caption, int type,
                        const MessageBoxShownHook& shown = {});

// A fault met again and again in a run (a file that cannot be written fails
// at every write) is said once: the first box of each kind is shown, the
// later ones are left to the caller's debug log. The answer; 0 when it was
// not shown.
int ShowMessageBoxOnce(std::string_view kind, std::string_view text, std::string_view caption, int type);
// Test seam: every kind of fault may be said again.
void ForgetFaultsSaidForTesting();

using MessageBoxHandler = std::function<int(std::string_view text, std::string_view caption, int type)>;
// Replaces how boxes are shown (null restores the default); returns the old handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace host

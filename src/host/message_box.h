// Message boxes of the game: OK and Yes/No, usable before a window exists.
// Without a display the caption and text go to standard error (as UTF-8) and
// the box answers its default button. Tests install a handler instead.
#pragma once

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

using MessageBoxHandler = std::function<int(std::string_view text, std::string_view caption, int type)>;
// Replaces how boxes are shown (null restores the default); returns the old handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace host

#include "host/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/text_codec.h"

namespace host {
namespace {

MessageBoxHandler g_handler;

bool HasDisplay() {
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  if (drv && (std::strcmp(drv, "dummy") == 0 || std::strcmp(drv, "offscreen") == 0)) return false;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

int DefaultBox(std::string_view text, std::string_view caption, int type) {
  std::string t = ToUtf8(text), c = ToUtf8(caption);
  bool yesNo = (type & 0xF) == kMbYesNo;
  if (HasDisplay()) {
    SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdOk, "OK"}};
    SDL_MessageBoxButtonData ynButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "No"}};
    SDL_MessageBoxData data{};
    data.flags = (type & 0xF0) == kMbIconWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    data.title = c.c_str();
    data.message = t.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? ynButtons : okButtons;
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) == 0 && answer > 0) return answer;
  }
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  return yesNo ? kIdYes : kIdOk;
}

}  // namespace

int ShowMessageBox(std::string_view text, std::string_view caption, int type) {
  if (g_handler) return g_handler(text, caption, type);
  return DefaultBox(text, caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler old = std::move(g_handler);
  g_handler = std::move(handler);
  return old;
}

}  // namespace host

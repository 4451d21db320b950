/*
 * Puts a message in front of the player and returns the id of the button chosen. A handler, if one
 * is set, takes the whole call; otherwise the box drawn by the program is tried first, then SDL's
 * own, then a line on stderr with a fixed answer. Each step reports failure as 0, which hands the
 * message to the next, so a real button id has to be positive. The handler and the set of kinds
 * already said are shared by all callers and last until they are replaced or cleared.
 */
#include "host/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "host/event_pump.h"
#include "host/message_box_picture.h"
#include "host/text_codec.h"
#include "host/window.h"

namespace host {
namespace {

MessageBoxHandler g_handler;
// The kinds of fault said so far in this run.
std::set<std::string, std::less<>> g_saidKinds;

bool HasDisplay() {
  // These two drivers show nothing on a screen, so a box opened under them would wait for a click
  // that cannot come. This test comes first because DISPLAY may still be set alongside them.
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  if (drv && (std::strcmp(drv, "dummy") == 0 || std::strcmp(drv, "offscreen") == 0)) return false;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

// The SDL box, when the program's own box cannot be shown; 0 when it fails too.
int SdlBox(const std::string& text, const std::string& caption, int type) {
  SDL_MessageBoxButtonData okButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdOk, "OK"}};
  SDL_MessageBoxButtonData ynButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "No"}};
  // The low four bits of type choose the buttons and the next four the icon, so each part is
  // masked out before it is compared.
  const bool yesNo = (type & 0xF) == kMbYesNo;
  SDL_MessageBoxData data{};
  data.flags = (type & 0xF0) == kMbIconWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = yesNo ? 2 : 1;
  data.buttons = yesNo ? ynButtons : okButtons;
  int answer = 0;
  // SDL can succeed and still give -1, when the box was closed without a button; that also becomes
  // 0.
  return SDL_ShowMessageBox(&data, &answer) == 0 && answer > 0 ? answer : 0;
}

int DefaultBox(std::string_view text, std::string_view caption, int type) {
  std::string t = ToUtf8(text), c = ToUtf8(caption);
  if (HasDisplay()) {
    if (int answer = ShowDrawnMessageBox(text, caption, type); answer > 0) return answer;
    if (int answer = SdlBox(t, c, type); answer > 0) return answer;
  }
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  // With nobody to ask, a yes/no question is taken as Yes and anything else as OK, so the caller
  // always gets a usable id.
  return (type & 0xF) == kMbYesNo ? kIdYes : kIdOk;
}

// The drawn box's window with its renderer; everything is freed on leaving.
struct BoxWindow {
  // Set only once StartVideo has succeeded, so that StopVideo is called just for a start that
  // worked.
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Frees in reverse order of creation, since the texture belongs to the renderer and the renderer
  // to the window. The null checks let it clean up after an Open that stopped halfway.
  ~BoxWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (video) StopVideo();
  }
  bool Open(const MessageBoxPicture& picture, const std::string& caption) {
    video = StartVideo(nullptr);
    if (!video) return false;
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, picture.Width(),
                              picture.Height(), SDL_WINDOW_SHOWN);
    if (!window) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picture.Width(),
                                picture.Height());
    return texture != nullptr;
  }
  // Draws the frame without presenting it, so that the caller can still read the pixels back;
  // after a present their content is no longer defined.
  void Show(const MessageBoxPicture& picture) {
    SDL_UpdateTexture(texture, nullptr, picture.Pixels().data(), picture.Width() * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  }
};

}  // namespace

int ShowDrawnMessageBox(std::string_view text, std::string_view caption, int type, const MessageBoxShownHook& shown) {
  std::unique_ptr<MessageBoxPicture> picture = MessageBoxPicture::Make(text, caption, type);
  if (!picture) return 0;
  BoxWindow box;
  if (!box.Open(*picture, ToUtf8(caption))) return 0;
  const uint32_t id = SDL_GetWindowID(box.window);
  SDL_RaiseWindow(box.window);

  int answer = 0, pressed = 0;
  bool quit = false, redraw = true;
  while (answer == 0) {
    if (redraw) {
      box.Show(*picture);
      if (shown) {
        std::vector<uint32_t> seen(size_t(picture->Width()) * size_t(picture->Height()));
        // A failed read leaves the hook with an empty picture of size 0 x 0.
        if (SDL_RenderReadPixels(box.renderer, nullptr, SDL_PIXELFORMAT_RGB888, seen.data(), picture->Width() * 4) != 0)
          seen.clear();
        SDL_RenderPresent(box.renderer);
        answer = shown(seen.data(), seen.empty() ? 0 : picture->Width(), seen.empty() ? 0 : picture->Height(), id);
        // A nonzero answer from the hook closes the box without any input.
        if (answer) break;
      } else {
        SDL_RenderPresent(box.renderer);
      }
      redraw = false;
    }
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    switch (e.type) {
      case SDL_QUIT:  // a signal: the box closes as with Esc and the game closes after it
        quit = true;
        answer = picture->EscapeAnswer();
        break;
      case SDL_KEYDOWN:
        if (e.key.windowID != id) break;
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) answer = picture->EnterAnswer();
        if (e.key.keysym.sym == SDLK_ESCAPE) answer = picture->EscapeAnswer();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
          pressed = picture->ButtonAt(e.button.x, e.button.y);
          picture->SetPressed(pressed);
          redraw = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
          // A click counts only when the button is released over the one it went down on: press
          // Yes, slide off and let go, and answer stays 0 and the box stays open.
          if (pressed && picture->ButtonAt(e.button.x, e.button.y) == pressed) answer = pressed;
          pressed = 0;
          picture->SetPressed(0);
          redraw = true;
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = picture->EscapeAnswer();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) redraw = true;
        break;
      default:
        break;
    }
  }
  if (quit) RequestClose();
  return answer;
}

int ShowMessageBox(std::string_view text, std::string_view caption, int type) {
  if (g_handler) return g_handler(text, caption, type);
  return DefaultBox(text, caption, type);
}

int ShowMessageBoxOnce(std::string_view kind, std::string_view text, std::string_view caption, int type) {
  // The kind alone decides: a second call with the same kind but another text shows nothing and
  // returns 0. It is recorded before the box opens, so a repeat made while the box is up is silent
  // too.
  return g_saidKinds.emplace(kind).second ? ShowMessageBox(text, caption, type) : 0;
}

void ForgetFaultsSaidForTesting() { g_saidKinds.clear(); }

// Returns the previous handler so that the caller can put it back; setting an empty one brings
// back the default box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler old = std::move(g_handler);
  g_handler = std::move(handler);
  return old;
}

}  // namespace host

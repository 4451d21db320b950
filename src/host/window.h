// The program window: one SDL window with a client size, a title in the
// build's encoding, a bordered or borderless style, a position and a window
// procedure that receives the translated messages (host/event_pump.h). The
// display layer reaches the native window and sets the mapping from window
// coordinates to game coordinates that every mouse message goes through.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/window_messages.h"

struct SDL_Window;

namespace host {

using WindowProcedure = std::function<LRESULT(Window* window, uint32_t message, WPARAM wParam, LPARAM lParam)>;
// Maps a point of the window's client area to the game screen (letterboxed
// full screen); the default leaves it unchanged.
using CoordinateMap = std::function<void(int* x, int* y)>;

// Decoration that window placement is computed with: a dialog frame on each
// side and a caption above the client area.
constexpr int kDialogFrameWidth = 3;
constexpr int kDialogFrameHeight = 3;
constexpr int kCaptionHeight = 19;

struct WindowSettings {
  std::string title;  // build's encoding
  int x = 0, y = 0;   // client origin on the desktop
  int clientWidth = 800, clientHeight = 600;
  bool bordered = true;
  bool visible = true;
};

// Starts SDL's video and event subsystems (counted: every successful call
// needs one StopVideo). False with the reason when there is no video driver.
bool StartVideo(std::string* error);
void StopVideo();

class Window {
 public:
  // Null (with the reason) when the window cannot be made; starts video itself.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, WindowProcedure procedure,
                                        std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Native() const { return native_; }
  uint32_t Id() const { return id_; }
  // The window that SDL's window id names; null when none.
  static Window* FromId(uint32_t id);
  // The first live window, the receiver of events that name no window.
  static Window* Main();

  // Calls the window procedure at once (as SendMessage does).
  LRESULT Send(uint32_t message, WPARAM wParam, LPARAM lParam);
  // Ends the window's life as DestroyWindow does: WM_DESTROY goes to the
  // procedure and the window is hidden; messages for it are dropped from now
  // on. The SDL window itself lives until this object is deleted.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  void SetTitle(std::string_view title);
  // The title as the window system holds it, in UTF-8.
  std::string GetTitle() const;
  void SetClientSize(int width, int height);
  void GetClientSize(int* width, int* height) const;
  void SetBordered(bool bordered);
  void SetPosition(int x, int y);
  void GetPosition(int* x, int* y) const;
  bool IsMaximized() const;
  void Show();
  void Hide();
  void Focus();
  // The system cursor over the window (the game draws its own).
  void SetCursorVisible(bool visible);

  void SetCoordinateMap(CoordinateMap map) { map_ = std::move(map); }
  void MapToGame(int* x, int* y) const;

  // A window whose frames run on a virtual clock (a scripted run) never waits
  // for the display's vertical blank: that wait would only pass real time.
  void SetVirtualTime(bool on) { virtualTime_ = on; }
  bool HasVirtualTime() const { return virtualTime_; }

 private:
  Window() = default;

  SDL_Window* native_ = nullptr;
  uint32_t id_ = 0;
  bool destroyed_ = false;
  bool virtualTime_ = false;
  WindowProcedure procedure_;
  CoordinateMap map_;
};

}  // namespace host

// The display: puts the engine's software-composed screen on the program
// window. A back buffer in memory, in the pixel format of the window
// renderer's streaming texture, is locked for the pixel converter to write;
// Present uploads changed rectangles of it into the texture, which keeps
// its contents between frames (where the texture is a plain surface in
// memory, as with the software renderer, the converter writes the texture
// itself and nothing is uploaded; there the texture can also be lent out to
// hold the screen itself, which the game then draws into, so that there is
// nothing to convert either), and Flip shows the texture once a frame,
// scaled to fit the window with its aspect kept (letterboxed in full screen).
// A window that keeps its picture between frames gets only the frame's
// rectangles; the bars are cleared only when the picture is drawn whole.
// The same letterbox maps the window's mouse positions to the game screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/aligned_buffer.h"
#include "platform/letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {
class Window;
}

// The texture formats the converter writes. Native takes the renderer's own
// format, the one that it draws without converting.
enum class DisplayFormat { kNative, k565, k555, kBgr24, kRgb24, kPlain32, kSwapped32 };

// One movie picture in YUV 4:2:0 planes (luma at full size, the two chroma
// planes at half size rounded up).
struct VideoPlanes {
  int32_t width = 0, height = 0;
  const uint8_t* planes[3] = {};
  int32_t pitches[3] = {};
};

class CDirectDrawDisplay {
 public:
  // Creation failures are silent: the display then has no texture, and Lock,
  // Unlock, Present and Flip return 0. The window outlives the display (the
  // display sets the window's mouse mapping and clears it when released).
  CDirectDrawDisplay(host::Window* window, int32_t width, int32_t height,
                     DisplayFormat format = DisplayFormat::kNative);
  ~CDirectDrawDisplay();
  CDirectDrawDisplay(const CDirectDrawDisplay&) = delete;
  CDirectDrawDisplay& operator=(const CDirectDrawDisplay&) = delete;

  // Frees the texture and the renderer; may run twice.
  void Release();
  // On activation (activated 1) re-creates a texture that a reset of the
  // graphics device took away: 1 when it did (the caller then asks for a
  // full update), else 0. Activated 0 does nothing.
  int RestoreSurfaces(int activated);

  // The whole back buffer; it keeps what was written until written again.
  // Where the texture is a surface in memory that the picture fills (the
  // software renderer, the screen's own 32-bit layout, no smaller clip), the
  // lock hands out the texture itself, and Present has nothing to upload.
  int Lock();
  int Unlock();
  void* GetLockedPixels() { return locked_ ? lockedPixels_ : nullptr; }
  int32_t GetLockedPitch() const { return locked_ ? lockedPitch_ : 0; }
  // 1 when a Lock now would hand out the texture itself.
  int WritesTexture() const;
  // Where a Lock hands out the texture itself, the texture's memory for a
  // holder to keep its pixels in: `rows` rows (at least the picture's
  // height) of the picture's width, adjacent (the texture is made anew with
  // them when it has fewer; rows below the picture are never shown or read
  // back). Null where the texture cannot hold them. While lent, a Lock hands
  // out the same memory, and nothing is uploaded. Before the texture stops
  // taking writes in place (it is destroyed or made anew, the device is
  // reset, the clip gets smaller than the picture) `returned` is called,
  // while the memory is still there, and the loan ends. Lent again while
  // lent, it hands out the same memory, and `returned` replaces the first.
  uint32_t* LendTexture(int32_t rows, std::function<void()> returned);

  // Uploads one rectangle of the back buffer (clipped to the back buffer and
  // the clip size) into the texture: 1 when something was uploaded. The wait
  // flag asks Flip for the vertical-blank wait.
  int Present(int32_t x, int32_t y, int32_t width, int32_t height, int wait);
  // Shows the texture with what this frame presented, waiting for the
  // vertical blank once when any Present of the frame asked for it: 1 when
  // shown, 0 when nothing was presented since the last Flip.
  int Flip();

  // A movie picture, stretched over the game's picture and shown at once
  // (the game's own frame does not show while a movie plays): 1 when shown.
  int ShowVideoFrame(const VideoPlanes& picture);
  // Shows the last movie picture again (a repaint of the window): 1 when shown.
  int RepaintVideo();
  // Forgets the movie picture (the movie ended or was stopped).
  void DropVideo();
  // How many pictures the window has been shown (Flip and movie pictures).
  uint64_t Shown() const { return shown_; }

  // The picture is drawn in the window's client area wherever the window
  // is, and its place is taken from the window's size at every Flip and
  // mouse message, so there is nothing to re-read; 1 as the callers expect.
  int UpdateWindowOrigin() { return 1; }
  // A clip smaller than the picture ends a loan of the texture.
  void SetClipSize(int32_t width, int32_t height);

  // Layout flags and depth of the texture actually made, for the converter:
  // the depth is its bytes per pixel times 8 (a 4-byte format is 32 even
  // where its colour bits number 24).
  int Is565() const { return is565_ || !is555_; }
  int IsRedHigh24() const { return redHigh24_; }
  int IsRedHigh32() const { return redHigh32_; }
  int32_t GetDepth() const { return depth_; }
  DisplayFormat GetFormat() const { return format_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

  // Window (client) coordinates to game pixels and back, through the
  // letterbox of the window's present size; the window's mouse messages go
  // through the first.
  void MapWindowToGame(int* x, int* y) const;
  void MapGameToWindow(int* x, int* y) const;
  // The picture's place in the renderer's output (pixels).
  Letterbox CurrentLetterbox() const;

  // Read-back for screenshots and tests, as screen pixels (blue in bits 0-7,
  // green 8-15, red 16-23, bits 24-31 undefined): the texture at game size,
  // or the window picture that the next Flip shows. 0 when there is none.
  int ReadTexture(std::vector<uint32_t>* pixels) const;
  // The movie picture last shown, at its own size; 0 when there is none.
  int ReadVideo(std::vector<uint32_t>* pixels, int* width, int* height) const;
  int ReadWindow(std::vector<uint32_t>* pixels, int* width, int* height);
  // The window picture that the last Flip presented, bars included, as the
  // window holds it; 0 where the window does not keep it between frames.
  int ReadPresented(std::vector<uint32_t>* pixels, int* width, int* height) const;

  // Sends the notice of a graphics device reset, as a lost device does (tests).
  static void SimulateDeviceResetForTesting();
  // While set, every new texture fails as on a renderer out of memory (tests).
  static void RefuseTexturesForTesting(bool refuse);

 private:
  // A streaming texture of the display's width and `rows` rows; null (and
  // logged) when the renderer cannot make one.
  SDL_Texture* MakeTexture(int32_t rows) const;
  int CreateTexture();
  void EndLoan();
  void CatchUpBackBuffer();
  void DrawFrame();
  void DrawVideo();
  int ReadAt(SDL_Texture* texture, int width, int height, std::vector<uint32_t>* pixels) const;
  static int WatchEvents(void* display, SDL_Event* event);

  host::Window* window_;
  int32_t width_, height_;
  DisplayFormat requested_;
  DisplayFormat format_ = DisplayFormat::kNative;
  int32_t depth_ = 0;
  int32_t bytesPerPixel_ = 0;
  int32_t pitch_ = 0;
  // Zero until the converter writes it: fresh pages, touched only then.
  host::AlignedBuffer backBuffer_;
  int32_t locked_ = 0;
  void* lockedPixels_ = nullptr;
  int32_t lockedPitch_ = 0;
  // Whether the texture can be written in place, whether it is locked now,
  // and whether it took writes that the back buffer lacks.
  int32_t direct_ = 0;
  int32_t textureLocked_ = 0;
  int32_t bufferBehind_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t textureRows_;  // the texture's height: the picture's, or more for a holder
  std::function<void()> returned_;  // the holder of the lent texture
  SDL_Texture* videoTexture_ = nullptr;  // the movie picture, made at its size
  int32_t videoWidth_ = 0, videoHeight_ = 0;
  int32_t clipWidth_, clipHeight_;
  int32_t is555_ = 0, is565_ = 0;
  int32_t redHigh24_ = 1, redHigh32_ = 1;
  int32_t lost_ = 0;
  int32_t presented_ = 0;   // a rectangle was uploaded since the last Flip
  int32_t waitVBlank_ = 0;  // and one of them asked for the wait
  int32_t vsync_ = -1;      // the renderer's setting: -1 unknown, 0 or 1, 2 when it cannot change
  uint64_t shown_ = 0;
  // What the window holds: whether it keeps its picture between frames, the
  // output size the picture was last drawn whole at, whether the next Flip
  // must draw it whole again, and the rectangles presented since the last Flip.
  static constexpr size_t kMaxFrameRects = 256;
  int32_t keepsOutput_ = 0;
  int32_t drawnWidth_ = 0, drawnHeight_ = 0;
  int32_t wholeWindow_ = 1;
  struct Area {
    int32_t x, y, w, h;
  };
  std::vector<Area> frameRects_;
};

// The display layer's build stamp, printed in the version lines.
const char* GetDirectXLibraryDate();
const char* GetDirectXLibraryTime();

// Switches the program window between its own size and desktop full screen
// (the display letterboxes the picture into whatever size the window has).
// Where no window manager would carry out a full-screen request (an X server
// without one), the window itself is made borderless and as large as its
// screen. 0 when done, -1 (a failed display change) otherwise.
int ChangeScreenMode(host::Window* window, int fullScreen);

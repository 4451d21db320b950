#include "platform/direct_draw_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/debug_log.h"
#include "host/window.h"

namespace {

struct FormatChoice {
  DisplayFormat format;
  uint32_t sdlFormat;
};

// Every format the converter writes, in the order preferred when the
// renderer draws several of them natively: the screen's own layout first.
constexpr FormatChoice kFormats[] = {
    {DisplayFormat::kPlain32, SDL_PIXELFORMAT_RGB888},    {DisplayFormat::kPlain32, SDL_PIXELFORMAT_ARGB8888},
    {DisplayFormat::kSwapped32, SDL_PIXELFORMAT_BGR888},  {DisplayFormat::kSwapped32, SDL_PIXELFORMAT_ABGR8888},
    {DisplayFormat::k565, SDL_PIXELFORMAT_RGB565},        {DisplayFormat::k555, SDL_PIXELFORMAT_RGB555},
    {DisplayFormat::kBgr24, SDL_PIXELFORMAT_BGR24},       {DisplayFormat::kRgb24, SDL_PIXELFORMAT_RGB24},
};

uint32_t SdlFormatFor(DisplayFormat format, SDL_Renderer* renderer) {
  if (format != DisplayFormat::kNative) {
    for (const FormatChoice& c : kFormats)
      if (c.format == format) return c.sdlFormat;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    for (const FormatChoice& c : kFormats)
      for (uint32_t i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == c.sdlFormat) return c.sdlFormat;
  }
  return SDL_PIXELFORMAT_RGB888;  // SDL converts it where it is not native
}

}  // namespace

CDirectDrawDisplay::CDirectDrawDisplay(host::Window* window, int32_t width, int32_t height, DisplayFormat format)
    : window_(window),
      width_(width),
      height_(height),
      requested_(format),
      textureRows_(height),
      clipWidth_(width),
      clipHeight_(height) {
  if (!window_ || !window_->Native() || width <= 0 || height <= 0) return;
  renderer_ = SDL_CreateRenderer(window_->Native(), -1, 0);
  if (!renderer_) {
    host::DebugLog("display: no renderer: %s\n", SDL_GetError());
    return;
  }
  // The software renderer draws into the window's own surface, which keeps
  // what was drawn; other renderers' back buffers are undefined after a present.
  SDL_RendererInfo info;
  keepsOutput_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_AddEventWatch(&CDirectDrawDisplay::WatchEvents, this);
  window_->SetCoordinateMap([this](int* x, int* y) { MapWindowToGame(x, y); });
  if (!CreateTexture()) return;

  // The layout flags of the texture actually made.
  uint32_t made = 0;
  SDL_QueryTexture(texture_, &made, nullptr, nullptr, nullptr);
  int bpp = 0;
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
  SDL_PixelFormatEnumToMasks(made, &bpp, &red, &green, &blue, &alpha);
  bytesPerPixel_ = SDL_BYTESPERPIXEL(made);
  depth_ = bytesPerPixel_ * 8;
  if (bytesPerPixel_ == 2) {
    is565_ = green == 0x07E0;
    is555_ = green == 0x03E0;
  }
  redHigh24_ = !(bytesPerPixel_ == 3 && red == 0xFF);
  redHigh32_ = !(bytesPerPixel_ == 4 && red == 0xFF);
  for (const FormatChoice& c : kFormats)
    if (c.sdlFormat == made) format_ = c.format;
  // The software renderer keeps a streaming texture of one of its own
  // formats as a plain surface in memory, which a lock hands out as it is
  // (the unlock does nothing): the converter then writes the texture itself,
  // and a present has nothing left to upload. Only for the 32-bit layout of
  // the screen, which the converter writes pixel for pixel within each
  // rectangle (the other forms widen rectangles to groups of pixels).
  bool native = false;
  for (uint32_t i = 0; i < info.num_texture_formats; ++i) native |= info.texture_formats[i] == made;
  direct_ = keepsOutput_ && native && format_ == DisplayFormat::kPlain32;

  // Rows start on 4-byte boundaries, as the converter addresses them.
  pitch_ = (width_ * bytesPerPixel_ + 3) & ~3;
  // Where the converter writes the texture itself, the back buffer is
  // written only once the texture stops taking the pixels in place.
  const size_t bytes = size_t(pitch_) * size_t(height_);
  if (!(direct_ ? backBuffer_.AllocateZeroedCold(bytes) : backBuffer_.AllocateZeroed(bytes)))
    host::DebugLog("display: no memory for the back buffer\n");
}

CDirectDrawDisplay::~CDirectDrawDisplay() { Release(); }

namespace {
bool g_refuseTextures = false;  // RefuseTexturesForTesting
}  // namespace

void CDirectDrawDisplay::RefuseTexturesForTesting(bool refuse) { g_refuseTextures = refuse; }

SDL_Texture* CDirectDrawDisplay::MakeTexture(int32_t rows) const {
  uint32_t sdlFormat = SdlFormatFor(requested_, renderer_);
  SDL_Texture* texture = g_refuseTextures ? nullptr
                                          : SDL_CreateTexture(renderer_, sdlFormat, SDL_TEXTUREACCESS_STREAMING, width_, rows);
  if (!texture) {
    host::DebugLog("display: no texture: %s\n", SDL_GetError());
    return nullptr;
  }
  // The spare byte of the screen pixels is no alpha.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
}

int CDirectDrawDisplay::CreateTexture() {
  texture_ = MakeTexture(textureRows_);
  if (!texture_) return 0;
  wholeWindow_ = 1;
  return 1;
}

void CDirectDrawDisplay::Release() {
  EndLoan();
  locked_ = 0;
  DropVideo();
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (renderer_) {
    SDL_DelEventWatch(&CDirectDrawDisplay::WatchEvents, this);
    window_->SetCoordinateMap(nullptr);
    SDL_DestroyRenderer(renderer_);
  }
  renderer_ = nullptr;
}

int CDirectDrawDisplay::WatchEvents(void* display, SDL_Event* event) {
  auto* self = static_cast<CDirectDrawDisplay*>(display);
  // Only the device reset takes textures away; the streaming texture is no
  // render target, so a reset of the targets leaves it as it is.
  if (event->type == SDL_RENDER_DEVICE_RESET) {
    self->lost_ = 1;
    // What the texture was last shown with stays in it, as in a texture that was not lent.
    self->EndLoan();
  }
  // A window that was resized, uncovered or restored may have lost what was
  // drawn in it: the next Flip draws all of it.
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) self->wholeWindow_ = 1;
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->window_->Native())) {
    switch (event->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        self->wholeWindow_ = 1;
        break;
      default:
        break;
    }
  }
  return 1;
}

void CDirectDrawDisplay::SimulateDeviceResetForTesting() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&event);
  SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);
}

int CDirectDrawDisplay::RestoreSurfaces(int activated) {
  if (!activated || !lost_ || !renderer_) return 0;
  // What was written goes on in the back buffer, as the new texture starts blank.
  CatchUpBackBuffer();
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (!CreateTexture()) return 0;
  lost_ = 0;
  return 1;
}

uint32_t* CDirectDrawDisplay::LendTexture(int32_t rows, std::function<void()> returned) {
  if (!WritesTexture() || !backBuffer_.Data() || rows < height_) return nullptr;
  if (rows > textureRows_) {
    // Made before the old texture goes: when it cannot be, the display goes
    // on showing through the old one and lends nothing.
    SDL_Texture* taller = MakeTexture(rows);
    if (!taller) return nullptr;
    // The new texture holds what the holder moves into it, which the back
    // buffer lacks as it lacks what the old one took: it need not catch up.
    EndLoan();
    SDL_DestroyTexture(texture_);
    texture_ = taller;
    textureRows_ = rows;
    wholeWindow_ = 1;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return nullptr;
  // The software renderer's texture is a surface whose memory stays where
  // it is until the texture is destroyed; its unlock does nothing.
  SDL_UnlockTexture(texture_);
  // The holder's rows follow each other: a pitch of the picture's width.
  if (!pixels || pitch != width_ * bytesPerPixel_) return nullptr;
  returned_ = std::move(returned);
  // The holder's writes are the back buffer's no longer.
  bufferBehind_ = 1;
  return static_cast<uint32_t*>(pixels);
}

void CDirectDrawDisplay::EndLoan() {
  if (!returned_) return;
  const std::function<void()> returned = std::exchange(returned_, nullptr);
  returned();
}

int CDirectDrawDisplay::WritesTexture() const {
  return direct_ && !lost_ && clipWidth_ >= width_ && clipHeight_ >= height_;
}

// The back buffer takes what the converter wrote into the texture since it
// last held it, so that it keeps what was written, whichever of the two took it.
void CDirectDrawDisplay::CatchUpBackBuffer() {
  if (!bufferBehind_ || !texture_) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0 || !pixels) return;
  const size_t row = size_t(width_) * size_t(bytesPerPixel_);
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(backBuffer_.Data() + size_t(y) * pitch_, static_cast<const uint8_t*>(pixels) + size_t(y) * pitch, row);
  SDL_UnlockTexture(texture_);
  bufferBehind_ = 0;
}

int CDirectDrawDisplay::Lock() {
  locked_ = 0;
  lockedPixels_ = nullptr;
  lockedPitch_ = 0;
  if (!texture_ || !backBuffer_.Data()) return 0;
  if (WritesTexture()) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0 && pixels && pitch >= width_ * bytesPerPixel_) {
      lockedPixels_ = pixels;
      lockedPitch_ = pitch;
      textureLocked_ = 1;
      // The back buffer no longer holds what was written.
      bufferBehind_ = 1;
      locked_ = 1;
      return 1;
    }
  }
  // Back to the back buffer (a clip smaller than the picture is cut at the
  // upload): it takes what the texture was given meanwhile.
  CatchUpBackBuffer();
  lockedPixels_ = backBuffer_.Data();
  lockedPitch_ = pitch_;
  locked_ = 1;
  return 1;
}

int CDirectDrawDisplay::Unlock() {
  if (!texture_) return 0;
  if (textureLocked_) SDL_UnlockTexture(texture_);
  textureLocked_ = 0;
  locked_ = 0;
  lockedPixels_ = nullptr;
  lockedPitch_ = 0;
  return 1;
}

void CDirectDrawDisplay::SetClipSize(int32_t width, int32_t height) {
  clipWidth_ = width;
  clipHeight_ = height;
  // A smaller clip cuts what is uploaded, which the holder's pixels in the texture would not be.
  if (!WritesTexture()) EndLoan();
}

int CDirectDrawDisplay::Present(int32_t x, int32_t y, int32_t width, int32_t height, int wait) {
  if (!texture_ || lost_ || !backBuffer_.Data()) return 0;
  const int64_t right = std::min<int64_t>({int64_t{x} + width, clipWidth_, width_});
  const int64_t bottom = std::min<int64_t>({int64_t{y} + height, clipHeight_, height_});
  const int32_t left = std::max(x, 0), top = std::max(y, 0);
  if (left >= right || top >= bottom) return 0;
  SDL_Rect rect = {left, top, int(right - left), int(bottom - top)};
  // A texture that the converter writes holds the rectangle already.
  if (!WritesTexture()) CatchUpBackBuffer();
  if (!bufferBehind_)
    SDL_UpdateTexture(texture_, &rect, backBuffer_.Data() + size_t(top) * pitch_ + size_t(left) * bytesPerPixel_,
                      pitch_);
  if (frameRects_.size() < kMaxFrameRects) {
    frameRects_.push_back({rect.x, rect.y, rect.w, rect.h});
  } else {
    wholeWindow_ = 1;
  }
  presented_ = 1;
  if (wait) waitVBlank_ = 1;
  return 1;
}

Letterbox CDirectDrawDisplay::CurrentLetterbox() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::Fit(w, h, width_, height_);
}

void CDirectDrawDisplay::DrawFrame() {
  int ow = 0, oh = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const Letterbox box = Letterbox::Fit(ow, oh, width_, height_);
  // Pixel for pixel at the game's own size, smoothed when scaled.
  const bool exact = box.w == width_ && box.h == height_;
  // Where the window kept the last frame at the same place and scale, only
  // this frame's rectangles change in it; a smoothed picture is drawn whole,
  // since a rectangle's edge pixels blend with its neighbours.
  if (keepsOutput_ && exact && !wholeWindow_ && ow == drawnWidth_ && oh == drawnHeight_) {
    for (const Area& a : frameRects_) {
      const SDL_Rect src = {a.x, a.y, a.w, a.h}, dst = {box.x + a.x, box.y + a.y, a.w, a.h};
      SDL_RenderCopy(renderer_, texture_, &src, &dst);
    }
    frameRects_.clear();
    return;
  }
  SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // The bars only: where the picture covers the window there is nothing to clear.
  if (box.x > 0 || box.y > 0 || box.w < ow || box.h < oh) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // The picture's rows only: a texture lent to a holder may have more.
  const SDL_Rect src = {0, 0, width_, height_}, dst = {box.x, box.y, box.w, box.h};
  SDL_RenderCopy(renderer_, texture_, &src, &dst);
  frameRects_.clear();
  wholeWindow_ = 0;
  drawnWidth_ = ow;
  drawnHeight_ = oh;
}

int CDirectDrawDisplay::Flip() {
  if (!texture_ || lost_ || !presented_) return 0;
  // The wait is asked for at most once a frame: the renderer's setting only
  // changes when the frame's wish differs from the last one.
  const int32_t wait = window_->HasVirtualTime() ? 0 : waitVBlank_;
  if (vsync_ != 2 && vsync_ != wait) vsync_ = SDL_RenderSetVSync(renderer_, wait) == 0 ? wait : 2;
  DrawFrame();
  SDL_RenderPresent(renderer_);
  ++shown_;
  presented_ = 0;
  waitVBlank_ = 0;
  return 1;
}

void CDirectDrawDisplay::MapWindowToGame(int* x, int* y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_->Native(), &ww, &wh);
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ww <= 0 || wh <= 0) return;
  // Window points to output pixels (they differ on high-density screens).
  int px = int(int64_t{*x} * ow / ww), py = int(int64_t{*y} * oh / wh);
  Letterbox::Fit(ow, oh, width_, height_).ToGame(&px, &py);
  *x = px;
  *y = py;
}

void CDirectDrawDisplay::MapGameToWindow(int* x, int* y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_->Native(), &ww, &wh);
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
  int px = *x, py = *y;
  Letterbox::Fit(ow, oh, width_, height_).ToOutput(&px, &py);
  // The first window point whose output pixel is px.
  *x = int((int64_t{px} * ww + ow - 1) / ow);
  *y = int((int64_t{py} * wh + oh - 1) / oh);
}

int CDirectDrawDisplay::ReadAt(SDL_Texture* texture, int width, int height, std::vector<uint32_t>* pixels) const {
  if (!texture || !SDL_RenderTargetSupported(renderer_)) return 0;
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) return 0;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  pixels->assign(size_t(width) * size_t(height), 0);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // The top rows only, where the texture is taller (one lent to a holder).
  const SDL_Rect source = {0, 0, width, height};
  int ok = SDL_SetRenderTarget(renderer_, target) == 0 && SDL_RenderCopy(renderer_, texture, &source, nullptr) == 0 &&
           SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), width * 4) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(target);
  return ok;
}

int CDirectDrawDisplay::ReadTexture(std::vector<uint32_t>* pixels) const {
  return ReadAt(texture_, width_, height_, pixels);
}

int CDirectDrawDisplay::ReadVideo(std::vector<uint32_t>* pixels, int* width, int* height) const {
  *width = videoWidth_;
  *height = videoHeight_;
  return ReadAt(videoTexture_, videoWidth_, videoHeight_, pixels);
}

void CDirectDrawDisplay::DropVideo() {
  if (videoTexture_) SDL_DestroyTexture(videoTexture_);
  videoTexture_ = nullptr;
  videoWidth_ = videoHeight_ = 0;
}

void CDirectDrawDisplay::DrawVideo() {
  Letterbox box = CurrentLetterbox();
  wholeWindow_ = 1;  // the movie covers the game's picture
  SDL_SetTextureScaleMode(videoTexture_, SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst = {box.x, box.y, box.w, box.h};
  SDL_RenderCopy(renderer_, videoTexture_, nullptr, &dst);
}

int CDirectDrawDisplay::ShowVideoFrame(const VideoPlanes& picture) {
  if (!renderer_ || picture.width <= 0 || picture.height <= 0) return 0;
  if (!videoTexture_ || videoWidth_ != picture.width || videoHeight_ != picture.height) {
    DropVideo();
    videoTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                      picture.height);
    if (!videoTexture_) {
      host::DebugLog("display: no movie texture: %s\n", SDL_GetError());
      return 0;
    }
    SDL_SetTextureBlendMode(videoTexture_, SDL_BLENDMODE_NONE);
    videoWidth_ = picture.width;
    videoHeight_ = picture.height;
  }
  if (SDL_UpdateYUVTexture(videoTexture_, nullptr, picture.planes[0], picture.pitches[0], picture.planes[1],
                           picture.pitches[1], picture.planes[2], picture.pitches[2]) != 0)
    return 0;
  return RepaintVideo();
}

int CDirectDrawDisplay::RepaintVideo() {
  if (!videoTexture_) return 0;
  DrawVideo();
  SDL_RenderPresent(renderer_);
  ++shown_;
  return 1;
}

int CDirectDrawDisplay::ReadWindow(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!texture_ || SDL_GetRendererOutputSize(renderer_, width, height) != 0) return 0;
  DrawFrame();
  pixels->assign(size_t(*width) * size_t(*height), 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), *width * 4) == 0;
}

int CDirectDrawDisplay::ReadPresented(std::vector<uint32_t>* pixels, int* width, int* height) const {
  if (!keepsOutput_ || SDL_GetRendererOutputSize(renderer_, width, height) != 0) return 0;
  pixels->assign(size_t(*width) * size_t(*height), 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), *width * 4) == 0;
}

const char* GetDirectXLibraryDate() { return "Sep 28 2006"; }
const char* GetDirectXLibraryTime() { return "19:55:48"; }

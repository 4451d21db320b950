#include "core/display_factory.h"

#include "platform/direct_draw_display.h"

std::unique_ptr<CDirectDrawDisplay> DisplayFactory::CreateDisplay(host::Window* window, int32_t width,
                                                                  int32_t height) {
  return std::make_unique<CDirectDrawDisplay>(window, width, height);
}

int DisplayFactory::ChangeScreenMode(host::Window* window, int fullScreen) {
  return ::ChangeScreenMode(window, fullScreen);
}

/*
 * Puts background pixels back in place, and reports the rectangle even when the picture is null.
 */
#include "ui/restore_rect.h"

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

void RestoreRect(CPicture* background, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (background) background->BltRect(x, y, x, y, width, height, 0);
  AddUpdateRect(x, y, width, height);
}

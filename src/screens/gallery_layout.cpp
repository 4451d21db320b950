/*
 * Draws the cursor highlight for both gallery screens; a null picture or an unlisted type draws
 * nothing, and percent counts for type 1 alone.
 */
#include "screens/gallery_layout.h"

#include "graphics/picture.h"

namespace gallery {

void PrintCursorPicture(CPicture* cursor, int32_t type, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t percent) {
  if (!cursor) return;
  switch (type) {
    case 0: cursor->BltRect(x, y, 0, 0, w, h, 1); break;
    case 1: cursor->BltTranslucentKeyed(x, y, 0, 0, w, h, percent); break;
    case 2: cursor->BltAdd(x, y, 0, 0, w, h); break;
    default: break;
  }
}

}  // namespace gallery

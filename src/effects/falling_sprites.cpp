/*
 * Loads the sheet, scales sprite positions to the screen and draws the sprites. DrawSprites calls
 * the subclass's MoveAll at most once between two BeginFrame calls; MoveAll uses Fall, which calls
 * back into Spawn.
 */
#include "effects/falling_sprites.h"

#include <algorithm>

#include "graphics/picture.h"

CFallingSprites::CFallingSprites(CEffectLayerManager* manager, int finish, int restartWith, const char* sheet,
                                 int keep8bit, int count, const int* sizes, const int* rows)
    : COverlayEffect(manager, finish, 1, restartWith),
      sprites_(size_t(count)),
      sheet_(std::make_unique<CPicture>()),
      sizes_(sizes),
      rows_(rows) {
  loaded_ = sheet_->LoadDWQ(sheet, keep8bit) ? 1 : 0;
}

CFallingSprites::~CFallingSprites() = default;

void CFallingSprites::Place(Sprite& s) const {
  // At side 64, x = 4000 gives pixel 100; at side 8 it gives 12.
  s.screenX = fx::ToInt(sizes_[s.kind] * s.x / 2560);
  s.screenY = fx::ToInt(sizes_[s.kind] * s.y / 2560);
}

void CFallingSprites::Fall(Sprite& s) {
  Place(s);
  if (s.screenY < ScreenH()) return;
  Spawn(s);
  // Spawn chose its own height, so y is replaced and the sprite placed again.
  s.y = -1000;
  Place(s);
}

void CFallingSprites::DrawSprites(int n, int smallest, int largest) {
  if (!loaded_) return;
  if (!moved_) {
    MoveAll();
    moved_ = 1;
  }
  n = std::clamp(n, 0, int(sprites_.size()));
  for (int i = 0; i < n; ++i) {
    const Sprite& s = sprites_[size_t(i)];
    if (s.kind < smallest || s.kind > largest) continue;
    const int side = sizes_[s.kind];
    sheet_->BltRect(s.screenX, s.screenY, side * s.cell, rows_[s.kind], side, side, 1);
  }
}

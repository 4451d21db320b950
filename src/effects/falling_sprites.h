// Sprites falling over the screen from a sprite sheet that the effect loads
// from the game folder when the effect layers are made (snow flakes, petals).
// Positions count in 1/40 pixel at scale 64, so small kinds move slower on the
// screen; the sprites live in the object and move at the first draw of each
// frame, however many layers draw them.
#pragma once

#include <memory>
#include <vector>

#include "effects/overlay_effect.h"

class CPicture;

class CFallingSprites : public COverlayEffect {
 public:
  struct Sprite {
    int kind = 0, cell = 0, screenX = 0, screenY = 0;
    int64_t x = 0, y = 0;
    int speedX = 0, speedY = 0;
    int phase = 0, period = 30;  // of the sway or the cell animation
  };

  ~CFallingSprites() override;
  void BeginFrame(EffectLayer&, int) override { moved_ = 0; }

  int IsLoaded() const { return loaded_; }
  const Sprite& GetSprite(int i) const { return sprites_[size_t(i)]; }

 protected:
  // sizes[kind]: the side of the kind's square cells; rows[kind]: their top
  // row in the sheet (cells side by side from column 0).
  CFallingSprites(CEffectLayerManager* manager, int finish, int restartWith, const char* sheet, int keep8bit,
                  int count, const int* sizes, const int* rows);

  virtual void Spawn(Sprite& s) = 0;
  // Moves every sprite once (with Fall for each).
  virtual void MoveAll() = 0;

  // The screen position of a sprite; one that has reached the bottom is made
  // anew just above the top.
  void Place(Sprite& s) const;
  void Fall(Sprite& s);
  // Moves the sprites if this frame has not, then draws sprites 0..n-1 whose
  // kind lies in smallest..largest. Nothing without the sheet.
  void DrawSprites(int n, int smallest, int largest);

  std::vector<Sprite> sprites_;

 private:
  std::unique_ptr<CPicture> sheet_;
  int loaded_ = 0;
  int moved_ = 0;
  const int* sizes_;
  const int* rows_;
};

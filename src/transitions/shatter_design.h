// The design of a pane bursting into 32 pieces, drawn on a 640 x 480 grid and
// scaled to the screen, with the filler that turns a piece into row spans and
// the copy that moves those spans of a picture onto the screen. The shatter
// effect and the shatter transition pattern both draw with it.
#pragma once

#include <cstddef>
#include <cstdint>

class CShatterDesign {
 public:
  static constexpr int kPointCount = 66;
  static constexpr int kPieceCount = 32;

  struct Point {
    int32_t x = 0, y = 0;
  };
  // Inclusive pixel bounds.
  struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
  };

  // Scales the design to a width x height screen: (min(W - 1, W x / 640),
  // min(H - 1, H y / 480)), the design's last column and row going to the
  // screen's.
  CShatterDesign(int width, int height);

  const Point& ScaledPoint(int k) const { return points_[k]; }
  const Box& PieceBox(int piece) const { return boxes_[piece]; }
  // The piece's outline: its points in order, from its top point.
  int PiecePointCount(int piece) const;
  const Point& PiecePoint(int piece, int k) const;
  // The integer means of the piece's scaled points.
  Point PieceCentre(int piece) const;
  // The velocity of a piece flying away from (fromX, fromY): the speed
  // percent x 0.3 pixels per frame, growing with the distance of the piece's
  // centre (at least 1), held in single precision.
  void FlightVelocity(int piece, int fromX, int fromY, double speedPercent, float& vx, float& vy) const;

  // The rows of a piece from its box's top to its bottom, two ints each (the
  // left and the right edge, both included): the left edge follows the
  // outline forward from the top point, the right edge backward, each x
  // interpolated along its segment and rounded by adding 0.5. A row whose
  // right edge is not at least one pixel right of its left edge is empty
  // (right < left). Returns the rows written, 0 when the buffer is too short.
  int PieceSpans(int piece, int32_t* spans, size_t capacityInts) const;

  // Copies the spans of a piece from a picture (pixels at (x, y), `pitch`
  // pixels a row, readable up to pictureW x pictureH) to screen (x + dx,
  // y + dy), clipped to the screen and to the picture.
  struct Target {
    uint32_t* pixels;
    int width, height;
  };
  struct Source {
    const uint32_t* pixels;
    size_t pitch;
    int width, height;
  };
  static void CopySpans(const int32_t* spans, int rows, int top, int64_t dx, int64_t dy, const Source& from,
                        const Target& to);

  // An offset rounded by adding 0.5 and truncating (held far inside the
  // 64-bit range).
  static int64_t RoundOffset(double v);
  // Whether the box moved by (dx, dy) touches a width x height screen.
  static bool Touches(const Box& box, int64_t dx, int64_t dy, int width, int height);

 private:
  Point points_[kPointCount];
  Box boxes_[kPieceCount];
};

#include "transitions/shatter_design.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct DesignPoint {
  int16_t x, y;
};

// The design grid is 640 x 480.
constexpr DesignPoint kDesignPoints[CShatterDesign::kPointCount] = {
    {0, 0},     {90, 0},    {215, 0},   {255, 0},   {421, 0},   {511, 0},   {639, 0},   {0, 70},    {166, 65},
    {188, 33},  {251, 50},  {320, 102}, {390, 72},  {494, 56},  {483, 86},  {460, 58},  {639, 87},  {0, 136},
    {26, 121},  {123, 175}, {188, 146}, {288, 169}, {480, 177}, {576, 155}, {639, 197}, {0, 188},   {80, 242},
    {109, 249}, {180, 278}, {266, 272}, {297, 224}, {356, 265}, {444, 235}, {538, 286}, {639, 249}, {0, 259},
    {0, 309},   {40, 343},  {114, 338}, {274, 330}, {393, 321}, {483, 347}, {547, 331}, {0, 385},   {91, 411},
    {208, 402}, {315, 381}, {425, 379}, {372, 408}, {493, 435}, {553, 377}, {639, 429}, {0, 479},   {22, 479},
    {47, 450},  {96, 456},  {121, 445}, {93, 479},  {215, 479}, {325, 466}, {309, 479}, {414, 479}, {453, 479},
    {536, 479}, {550, 479}, {639, 479},
};

// Each piece's outline starts at its top point, runs down its left side and
// comes back up its right side.
struct DesignPiece {
  int count;
  uint8_t points[15];
};
constexpr DesignPiece kDesignPieces[CShatterDesign::kPieceCount] = {
    {7, {0, 7, 18, 19, 20, 8, 1}},
    {3, {1, 8, 2}},
    {4, {2, 9, 10, 3}},
    {5, {3, 10, 11, 12, 4}},
    {4, {4, 12, 13, 5}},
    {6, {5, 14, 22, 23, 16, 6}},
    {3, {13, 15, 14}},
    {3, {7, 17, 18}},
    {6, {9, 8, 20, 21, 11, 10}},
    {9, {15, 12, 11, 21, 30, 31, 32, 22, 14}},
    {3, {16, 23, 24}},
    {6, {18, 17, 25, 26, 27, 19}},
    {7, {20, 19, 27, 28, 29, 30, 21}},
    {6, {23, 22, 32, 33, 34, 24}},
    {3, {25, 35, 26}},
    {7, {26, 35, 36, 37, 38, 28, 27}},
    {7, {29, 28, 38, 44, 56, 45, 39}},
    {7, {30, 29, 39, 46, 47, 40, 31}},
    {6, {32, 31, 40, 41, 42, 33}},
    {4, {34, 33, 50, 51}},
    {3, {36, 43, 37}},
    {6, {38, 37, 43, 52, 53, 44}},
    {4, {44, 54, 55, 56}},
    {4, {54, 53, 57, 55}},
    {4, {45, 55, 57, 58}},
    {6, {39, 45, 58, 60, 59, 46}},
    {4, {47, 46, 59, 48}},
    {3, {48, 60, 61}},
    {6, {40, 48, 61, 62, 49, 41}},
    {3, {49, 62, 63}},
    {6, {42, 41, 49, 63, 64, 50}},
    {4, {50, 64, 65, 51}},
};

// One side of a piece walked down its segments. Real is the precision of the
// segment's reciprocal height (single for the left side, double for the
// right one).
template <typename Real>
class SideWalk {
 public:
  // order: the piece's outline positions of this side, from the top point to
  // the first point on the bottom row.
  SideWalk(const CShatterDesign& design, const DesignPiece& piece, const int* order, int length)
      : design_(design), piece_(piece), order_(order), length_(length) {
    Begin();
  }

  // The side's x on the next row.
  int32_t Next() {
    while (done_ >= rows_ && at_ + 2 < length_) {
      ++at_;
      Begin();
    }
    const Real x = Real(x0_) + Real(x1_ - x0_) * Real(done_) * reciprocal_ + Real(0.5);
    ++done_;
    return int32_t(x);
  }

 private:
  void Begin() {
    const CShatterDesign::Point& a = Corner(at_);
    const CShatterDesign::Point& b = Corner(std::min(at_ + 1, length_ - 1));
    x0_ = a.x;
    x1_ = b.x;
    rows_ = b.y - a.y;
    reciprocal_ = Real(1) / Real(std::max(rows_, 1));
    done_ = 0;
  }
  const CShatterDesign::Point& Corner(int k) const { return design_.ScaledPoint(piece_.points[order_[k]]); }

  const CShatterDesign& design_;
  const DesignPiece& piece_;
  const int* order_;
  int length_;
  int at_ = 0;
  int32_t x0_ = 0, x1_ = 0, rows_ = 0, done_ = 0;
  Real reciprocal_ = 1;
};

}  // namespace

CShatterDesign::CShatterDesign(int width, int height) {
  // The design's last column and row stand for the screen's: scaled like
  // the others they would fall short of them on screens wider than 640 or
  // taller than 480, and no piece would cover the screen's edge.
  const auto scale = [](int size, int v, int grid) {
    return int32_t(v == grid - 1 ? size - 1 : std::min<int64_t>(size - 1, int64_t(size) * v / grid));
  };
  for (int k = 0; k < kPointCount; ++k) {
    points_[k].x = scale(width, kDesignPoints[k].x, 640);
    points_[k].y = scale(height, kDesignPoints[k].y, 480);
  }
  for (int piece = 0; piece < kPieceCount; ++piece) {
    const DesignPiece& p = kDesignPieces[piece];
    Box& box = boxes_[piece];
    box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int k = 0; k < p.count; ++k) {
      const Point& q = points_[p.points[k]];
      box.left = std::min(box.left, q.x);
      box.right = std::max(box.right, q.x);
      box.top = std::min(box.top, q.y);
      box.bottom = std::max(box.bottom, q.y);
    }
  }
}

int CShatterDesign::PiecePointCount(int piece) const { return kDesignPieces[piece].count; }

const CShatterDesign::Point& CShatterDesign::PiecePoint(int piece, int k) const {
  return points_[kDesignPieces[piece].points[k]];
}

CShatterDesign::Point CShatterDesign::PieceCentre(int piece) const {
  const DesignPiece& p = kDesignPieces[piece];
  int64_t sx = 0, sy = 0;
  for (int k = 0; k < p.count; ++k) {
    sx += points_[p.points[k]].x;
    sy += points_[p.points[k]].y;
  }
  return {int32_t(sx / p.count), int32_t(sy / p.count)};
}

void CShatterDesign::FlightVelocity(int piece, int fromX, int fromY, double speedPercent, float& vx,
                                    float& vy) const {
  const Point c = PieceCentre(piece);
  const double dx = double(c.x) - fromX, dy = double(c.y) - fromY;
  const double r = std::max(std::sqrt(dx * dx + dy * dy), 1.0);
  const double speed = speedPercent * 0.01 * 30 * (r * 0.005 + 1);
  const double angle = std::atan2(dy, dx);
  vx = float(std::cos(angle) * speed);
  vy = float(std::sin(angle) * speed);
}

int CShatterDesign::PieceSpans(int piece, int32_t* spans, size_t capacityInts) const {
  const DesignPiece& p = kDesignPieces[piece];
  const Box& box = boxes_[piece];
  const int rows = box.bottom - box.top + 1;
  if (size_t(rows) * 2 > capacityInts) return 0;
  // The sides' outline positions: forward from the top point, and backward
  // (from the last point when it already lies on the top row), each up to
  // its first point on the bottom row.
  int left[15], right[15];
  int leftLength = 0, rightLength = 0;
  for (int k = 0; k < p.count; ++k) {
    left[leftLength++] = k;
    if (points_[p.points[k]].y == box.bottom) break;
  }
  const int last = p.count - 1;
  if (points_[p.points[last]].y != points_[p.points[0]].y) right[rightLength++] = 0;
  for (int k = last; k > 0; --k) {
    right[rightLength++] = k;
    if (points_[p.points[k]].y == box.bottom) break;
  }
  SideWalk<float> leftSide(*this, p, left, leftLength);
  SideWalk<double> rightSide(*this, p, right, rightLength);
  for (int row = 0; row < rows; ++row) {
    const int32_t l = leftSide.Next(), r = rightSide.Next();
    spans[2 * row] = l;
    spans[2 * row + 1] = r >= l + 1 ? r : l - 1;
  }
  return rows;
}

int64_t CShatterDesign::RoundOffset(double v) { return int64_t(std::clamp(v + 0.5, -1e15, 1e15)); }

bool CShatterDesign::Touches(const Box& box, int64_t dx, int64_t dy, int width, int height) {
  return box.left + dx < width && box.right + dx >= 0 && box.top + dy < height && box.bottom + dy >= 0;
}

void CShatterDesign::CopySpans(const int32_t* spans, int rows, int top, int64_t dx, int64_t dy, const Source& from,
                               const Target& to) {
  for (int row = 0; row < rows; ++row) {
    const int64_t y = int64_t(top) + row, sy = y + dy;
    if (y < 0 || y >= from.height || sy < 0 || sy >= to.height) continue;
    // Columns inside the picture whose destination is on the screen.
    const int64_t left = std::max<int64_t>({spans[2 * row], 0, -dx});
    const int64_t right = std::min<int64_t>({spans[2 * row + 1], from.width - 1, to.width - 1 - dx});
    if (right < left) continue;
    std::memcpy(to.pixels + size_t(sy) * size_t(to.width) + size_t(left + dx),
                from.pixels + size_t(y) * from.pitch + size_t(left), size_t(right - left + 1) * 4);
  }
}

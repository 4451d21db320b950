// The rotating-lines puzzle solved as a player who reads the board off the
// screen would: the board is read from the tiles' colours in a screen of the
// puzzle, and the shortest clicks that bring every tile home are found by a
// search from both ends (the scramble is at most 13 turns: 6 from the board
// meet 7 back from the solved one). The turns are the game's own.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "minigames/rotate_lines_game.h"
#include "support/dwq_writer.h"
#include "support/ppm_reader.h"

namespace e2e {

using LinesBoard = std::array<int32_t, 16>;

// The tile at each cell of the screen: the tile of the picture whose colour,
// 20 pixels into the tile from its top left corner, is nearest the screen's
// there.
inline LinesBoard ReadLinesBoard(const testsupport::RgbPicture& screen, const testsupport::DwqPicture& picture) {
  constexpr int kSide = CRotateLinesGame::kSide, kInset = 20;
  const int tw = screen.width / kSide, th = screen.height / kSide;
  auto at = [](const auto& p, int x, int y) { return uint32_t(p.pixels[size_t(y * p.width + x)]) & 0xFFFFFF; };
  auto distance = [](uint32_t a, uint32_t b) {
    int d = 0;
    for (const int s : {16, 8, 0}) d += std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF));
    return d;
  };
  LinesBoard board{};
  for (int cell = 0; cell < kSide * kSide; ++cell) {
    const uint32_t seen = at(screen, cell % kSide * tw + kInset, cell / kSide * th + kInset);
    int best = 0;
    for (int tile = 1; tile < kSide * kSide; ++tile) {
      const auto colour = [&](int t) { return at(picture, t % kSide * tw + kInset, t / kSide * th + kInset); };
      if (distance(colour(tile), seen) < distance(colour(best), seen)) best = tile;
    }
    board[size_t(cell)] = best;
  }
  return board;
}

// The edge cells (column, row) to click, in order, that solve the board;
// none when it cannot be solved in 13 turns.
inline std::optional<std::vector<std::pair<int, int>>> SolveLinesBoard(const LinesBoard& board) {
  constexpr int kForward = 6, kBackward = 7;
  CRotateLinesGame game(nullptr);
  auto key = [](const LinesBoard& b) {
    uint64_t k = 0;
    for (const int32_t t : b) k = k << 4 | uint64_t(t);
    return k;
  };
  auto turned = [&](const LinesBoard& b, int32_t line, int times) {
    game.SetBoard(b);
    for (int i = 0; i < times; ++i) game.Rotate(line);
    return game.GetBoard();
  };
  // From the board forward: each board reached, with the board before it and the line turned.
  struct Step {
    uint64_t before;
    int32_t line;
  };
  std::unordered_map<uint64_t, Step> reached{{key(board), {0, -1}}};
  std::vector<LinesBoard> level{board};
  for (int depth = 0; depth < kForward; ++depth) {
    std::vector<LinesBoard> next;
    for (const LinesBoard& b : level)
      for (int32_t line = 0; line < CRotateLinesGame::kLines; ++line) {
        const LinesBoard after = turned(b, line, 1);
        if (reached.emplace(key(after), Step{key(b), line}).second) next.push_back(after);
      }
    level = std::move(next);
  }
  // Back from the solved board, each line turned back (three turns on): the
  // lines turned back from it, latest first.
  LinesBoard solved{};
  for (int32_t i = 0; i < 16; ++i) solved[size_t(i)] = i;
  std::vector<int32_t> back;
  std::optional<uint64_t> meeting;
  std::function<void(const LinesBoard&)> search = [&](const LinesBoard& b) {
    if (reached.count(key(b))) meeting = key(b);
    if (meeting || int(back.size()) == kBackward) return;
    for (int32_t line = 0; line < CRotateLinesGame::kLines && !meeting; ++line) {
      back.push_back(line);
      search(turned(b, line, 3));
      if (!meeting) back.pop_back();
    }
  };
  search(solved);
  if (!meeting) return std::nullopt;
  // The lines from the board to the meeting board, then those turned back
  // from the solved one, latest first, turned forward.
  std::vector<int32_t> lines;
  for (uint64_t k = *meeting; reached.at(k).line >= 0; k = reached.at(k).before) lines.insert(lines.begin(), reached.at(k).line);
  lines.insert(lines.end(), back.rbegin(), back.rend());
  std::vector<std::pair<int, int>> cells;
  for (const int32_t line : lines)
    for (int cell = 0; cell < 16; ++cell)
      if (CRotateLinesGame::LineAt(cell % 4, cell / 4) == line) cells.push_back({cell % 4, cell / 4});
  return cells;
}

}  // namespace e2e

/*
 * Builds one button and its decorations from a config section and draws them as a single part. The
 * constructor does the loading; after that Reset and Calc go straight to the button, while Print
 * walks the pieces. A piece's index is also its slot index, so the piece list and the slot count
 * must change together.
 */
#include "parts/decorated_button.h"

#include <algorithm>
#include <string>

#include "graphics/screen_buffer.h"
#include "parts/system_picture_cache.h"
#include "parts/work_picture_pool.h"
#include "text/config_file.h"
#include "ui/button.h"

CDecoratedButton::CDecoratedButton(const char* section, CWorkPicturePool* pool, int firstSlot, int lastSlot)
    : CScreenPart(pool, firstSlot, 0) {
  LoadConfig(section, 64);
  int32_t n = 0;
  GetConfigInt(&n, "addPartsNumber");
  // Every piece needs a pool slot of its own.
  const int32_t room = std::min(lastSlot, CWorkPicturePool::kSlotCount - 1) - firstSlot;
  // With firstSlot 10 and lastSlot 13 in a larger pool, room is 3, so a setting of 5 gives 3
  // decorations and the button takes the fourth slot. A negative count or room leaves the button
  // alone.
  n = n < 0 ? 0 : n > room ? (room < 0 ? 0 : room) : n;
  SetSlotCount(n + 1);
  pieces_.resize(size_t(n) + 1);

  button_ = std::make_unique<CButton>(config() ? config()->GetTable() : nullptr, section, nullptr);
  Piece& face = pieces_[0];
  face.x = button_->GetPosition().x;
  face.y = button_->GetPosition().y;
  face.w = button_->GetWidth();
  face.h = button_->GetHeight();
  SetSlotSize(face.w, face.h, 0);
  face.picture = std::make_unique<CPicture>();
  if (const char* name = button_->GetFileName()) LoadSystemPicture(face.picture.get(), name);
  // The button gets a plain pointer to a picture that pieces_ owns. button_ is declared after
  // pieces_, so it is destroyed first and the picture outlives it.
  button_->SetPicture(face.picture.get());

  for (int32_t i = 1; i <= n; ++i) {
    Piece& piece = pieces_[size_t(i)];
    const std::string key = "kazari" + std::to_string(i);
    int32_t dx = 0, dy = 0;
    GetConfigInt(&dx, (key + "PrintX").c_str());
    GetConfigInt(&dy, (key + "PrintY").c_str());
    piece.x = int32_t(int64_t(face.x) + dx);
    piece.y = int32_t(int64_t(face.y) + dy);
    GetConfigInt(&piece.w, (key + "SizeX").c_str());
    GetConfigInt(&piece.h, (key + "SizeY").c_str());
    const char* name = "ta_scene_bt1";
    GetConfigString(&name, (key + "FileName").c_str());
    piece.picture = std::make_unique<CPicture>();
    LoadSystemPicture(piece.picture.get(), name);
    SetSlotSize(piece.w, piece.h, i);
  }
}

// Defined here because the header only declares CButton, and unique_ptr needs the full type to
// delete it.
CDecoratedButton::~CDecoratedButton() = default;

void CDecoratedButton::Reset() { button_->Reset(); }

int32_t CDecoratedButton::Calc(const CInputState* input) { return button_->Calc(input); }

void CDecoratedButton::Print(int32_t saveUnder) {
  // pieces_ always holds the button, so size() - 1 cannot wrap below zero.
  for (size_t i = pieces_.size() - 1; i >= 1; --i) {
    const Piece& piece = pieces_[i];
    // Saved before the blit, or the slot would hold the piece itself.
    if (saveUnder) SaveUnder(piece.x, piece.y, int(i));
    AddUpdateRect(piece.x, piece.y, piece.w, piece.h);
    piece.picture->BltRect(piece.x, piece.y, 0, 0, piece.w, piece.h, 1);
  }
  if (saveUnder) SaveUnder(pieces_[0].x, pieces_[0].y, 0);
  button_->Print();
}

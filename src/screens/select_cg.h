// The CG gallery's grid (mode 17, section "SelectCG"): the entries of the
// current CG list, an entry being a CG and the variants ("@" names) that
// follow it, as pages of thumbnails with the seen and total variant counts.
// A click on a seen entry opens its first seen variant in the viewer (mode 23).
#pragma once

#include <memory>
#include <vector>

#include "screens/gallery_grid_base.h"

class CSelectCG : public CGalleryGridBase {
 public:
  explicit CSelectCG(CCommonGame* game);
  ~CSelectCG() override;

  void Init() override;

  int32_t GetList() const { return list_; }
  // Entry k of a list covers its CGs starts[k] .. starts[k + 1] - 1; the
  // table ends with the list's CG count.
  const std::vector<int32_t>& GetEntryStarts(int32_t list) const;
  int32_t GetEntryCount(int32_t list) const { return int32_t(GetEntryStarts(list).size()) - 1; }
  // Seen CGs of an entry of the current list.
  int32_t GetSeenVariants(int32_t entry) const;

 protected:
  int32_t ItemCount() const override { return GetEntryCount(list_); }
  int32_t LoadCell(int32_t entry, CPicture* thumbnail) override;
  void PrintCellExtras(int32_t cell, Point at) override;
  int32_t TitleIndex() const override { return list_; }
  int32_t OnCellChosen(int32_t cell) override;

 private:
  // The entry's first seen CG, or -1.
  int32_t FirstSeen(int32_t entry) const;

  std::vector<std::vector<int32_t>> starts_;
  int32_t list_ = 0;
  std::vector<uint8_t> seen_;
  struct Difference {
    int32_t flag = 1, byGet = 0, sizeX = 21, sizeY = 27, nextX = 21, x = 0, y = 0;
  } difference_;
  std::unique_ptr<CNumberDisplay> differenceDigits_;
};

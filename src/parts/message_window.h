// The message window behind the story text and the optional name window
// behind the speaker's name. Each has a picture per look: a look chosen by
// the player in the configuration and a look chosen by the script. The
// message screen has it drawn through the game object, which also asks it
// whether a point lies on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parts/look_pictures.h"
#include "text/config_file.h"
#include "ui/point.h"

class CMessageWindow {
 public:
  // Reads the section "messageWindow" and loads the pictures of looks (0, 0).
  CMessageWindow();
  virtual ~CMessageWindow();
  CMessageWindow(const CMessageWindow&) = delete;
  CMessageWindow& operator=(const CMessageWindow&) = delete;

  virtual void Release();
  // Nothing unless show. The window at its position moved by the offset (none
  // when null), then, when asked and there is one, the name window likewise.
  virtual void Print(int32_t show, int32_t withName, const Point* offset);

  // 1 when (x, y) lies in the window, or when asked and there is a name
  // window, in the name window (left and top inclusive, right and bottom not).
  int HitTest(int32_t x, int32_t y, int32_t withName) const;

  void SetConfigNumber(int32_t look) { looks_.SetConfig(look); }
  void SetScriptNumber(int32_t look) { looks_.SetScript(look); }
  const LookNumbers& Looks() const { return looks_; }
  int32_t GetConfigCount() const { return looks_.ConfigCount(); }
  int HasNameWindow() const { return nameWindowFlag_ != 0; }

 private:
  struct Area {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Contains(int32_t px, int32_t py) const {
      return px >= x && py >= y && int64_t(px) < int64_t(x) + w && int64_t(py) < int64_t(y) + h;
    }
  };
  static void Draw(LookPicture& picture, const std::vector<std::string>& names, const LookNumbers& looks,
                   const Area& area, const Point* offset);

  CConfigFile config_;
  Area window_{0, 300, 640, 180};
  Area name_{0, 200, 640, 100};
  int32_t nameWindowFlag_ = 0;
  LookNumbers looks_;
  std::vector<std::string> windowNames_, nameNames_;
  LookPicture windowPicture_, namePicture_;
};

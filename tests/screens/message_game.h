// A game for the message-screen tests: its own system file and mouse, the
// voice of the message as the test sets it, and a record of what the screen
// asked of it (history lines, window draws, cursor requests, resumes).
#pragma once

#include <string>
#include <vector>

#include "product/game.h"
#include "sysdata/system_file.h"
#include "ui/mouse_state.h"

namespace screenstest {

class MessageGame : public CGame {
 public:
  MessageGame(host::Window* window, CSystemFile*, int32_t w, int32_t h, int32_t depth)
      : CGame(window, nullptr, w, h, depth) {
    systemFile_ = &file;
  }
  CSystemFile file;
  CMouseState mouse;
  int32_t voiced = 0, voiceLength = 0;

  struct HistoryLine {
    std::string text;
    int32_t r, g, b;
    bool operator==(const HistoryLine&) const = default;
  };
  std::vector<HistoryLine> history;
  int resumes = 0;
  int windowDraws = 0, lastNameWindow = -1;
  int cursorRequests = 0, lastCursorKind = -1, lastCursorX = 0, lastCursorY = 0;
  int savePoints = 0;

  CMouseState* GetMouseState() override { return &mouse; }
  int32_t IsMessageVoiced() override { return voiced; }
  int32_t GetVoiceLength() override { return voiceLength; }
  void AddBacklogLine(const char* text, int32_t r, int32_t g, int32_t b) override {
    history.push_back({text, r, g, b});
  }
  void SetScriptRunFlag(int32_t flag) override {
    if (flag) ++resumes;
    CGame::SetScriptRunFlag(flag);
  }
  int DrawMessageWindow(int32_t show, int32_t withName, const Point* offset) override {
    ++windowDraws;
    lastNameWindow = withName;
    return CGame::DrawMessageWindow(show, withName, offset);
  }
  void RequestMessageCursorAtWindow(int32_t kind) override {
    ++cursorRequests;
    lastCursorKind = kind;
    CGame::RequestMessageCursorAtWindow(kind);
  }
  void RequestMessageCursor(int32_t x, int32_t y, int32_t kind) override {
    ++cursorRequests;
    lastCursorKind = kind;
    lastCursorX = x;
    lastCursorY = y;
    CGame::RequestMessageCursor(x, y, kind);
  }
  void TakeSavePoint() override { ++savePoints; }

  void SetForcedSpeed(int32_t v) { forcedMessageSpeed_ = v; }
  void SetLocks(int32_t lock2, int32_t lock3, int32_t lock4) {
    messageLock2_ = lock2;
    messageLock3_ = lock3;
    messageLock4_ = lock4;
  }
};

}  // namespace screenstest

// Test doubles for the shell: a scripted machine (clock, desktop, processor,
// instance lock, messages, system file) and a game that records what the
// shell asks of it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/event_pump.h"
#include "shell/shell_game.h"
#include "shell/shell_host.h"

namespace shelltest {

// Time moves only when someone sleeps or a frame spends time.
class FakeClock final : public host::Clock {
 public:
  uint32_t NowMs() override { return now; }
  void SleepMs(uint32_t ms) override {
    now += ms;
    ++sleeps;
    if (log) log->push_back("sleep");
  }
  uint32_t now = 1000;
  int sleeps = 0;
  std::vector<std::string>* log = nullptr;
};

// Scripted messages first; then the program's own queue (posted messages).
class ScriptedMessages final : public host::MessageSource {
 public:
  bool Next(host::Message* out) override {
    if (!script.empty()) {
      *out = script.front();
      script.pop_front();
      return true;
    }
    return pump.Next(out);
  }
  std::deque<host::Message> script;
  host::EventPump pump;
};

class FakeShellHost final : public CShellHost {
 public:
  bool HasMmx() override { return mmx; }
  bool QueryDesktop(host::DesktopMode* out, std::string* error) override {
    *out = desktop;
    if (!displayReachable) *error = "no display here";
    return displayReachable;
  }
  bool TakeInstanceLock(const char* name) override {
    lockNames.push_back(name);
    if (otherInstanceRunning) return false;
    lockHeld = true;
    return true;
  }
  void MarkInstanceEnding() override { lockEnding = lockHeld; }
  void ReleaseInstanceLock() override { lockHeld = lockEnding = false; }
  uint32_t TimeSeed() override { return 1234; }
  host::Clock& GetClock() override { return clock; }
  host::MessageSource& GetMessages() override { return messages; }
  std::unique_ptr<host::Window> CreateWindow(const host::WindowSettings& settings, host::WindowProcedure procedure,
                                             std::string* error) override {
    windows.push_back(settings);
    host::WindowSettings hidden = settings;
    hidden.visible = false;
    return host::Window::Create(hidden, std::move(procedure), error);
  }
  void SetSystemFileCounts(int32_t total, int32_t cgCount, int32_t scriptCount) override {
    counts = {total, cgCount, scriptCount};
  }
  CSystemFile* CreateSystemFile() override {
    ++created;
    return SystemFileToken();
  }
  void DeleteSystemFile(CSystemFile*) override { ++deleted; }
  void RecomputeFlagDimensions(CSystemFile*) override { ++recomputed; }
  int LoadSystemFile(CSystemFile*, int showError) override {
    loads.push_back(showError);
    return 1;
  }
  int SaveSystemFile(CSystemFile*, int showError) override {
    saves.push_back(showError);
    return 1;
  }
  int QueueSystemFileSave(CSystemFile* file, int showError) override { return SaveSystemFile(file, showError); }
  void GetStoredWindowPosition(CSystemFile*, int32_t* x, int32_t* y) override {
    *x = storedX;
    *y = storedY;
  }
  bool IsFullScreenSetting(CSystemFile*) override { return fullScreen; }

  // Stands for a system file object; the shell only hands it back to the host.
  static CSystemFile* SystemFileToken() {
    static int token;
    return reinterpret_cast<CSystemFile*>(&token);
  }

  bool mmx = true, displayReachable = true;
  host::DesktopMode desktop{32, 1920, 1080};
  bool otherInstanceRunning = false;
  bool lockHeld = false, lockEnding = false;
  std::vector<std::string> lockNames;
  FakeClock clock;
  ScriptedMessages messages;
  std::vector<host::WindowSettings> windows;
  std::vector<int32_t> counts;
  int created = 0, deleted = 0, recomputed = 0;
  std::vector<int> loads, saves;
  int32_t storedX = 0, storedY = 0;
  bool fullScreen = false;
};

class FakeGame : public CShellGame {
 public:
  explicit FakeGame(FakeClock* clock) : clock_(clock) {}

  host::LRESULT WindowProc(host::Window* window, uint32_t message, host::WPARAM wParam,
                           host::LPARAM lParam) override {
    received.push_back(message);
    return host::DefWindowProc(window, message, wParam, lParam);
  }
  int OnGameStart() override { return startResult; }
  void SetDesktopSize(int32_t width, int32_t height) override {
    desktopWidth = width;
    desktopHeight = height;
  }
  int32_t GetFrameTime() override { return frameTime; }
  int RunFrame(int32_t elapsed) override { return Frame(elapsed, false); }
  int RunCustomFrame(int32_t elapsed) override { return Frame(elapsed, true); }

  // Called at the start of every frame with its number (0-based); may change
  // the frame time, the cost, or ask to stop.
  std::function<void(int frame)> onFrame;
  int32_t frameTime = 50;
  uint32_t cost = 0;   // milliseconds each frame spends
  int stopAfter = 10;  // frames, then WM_QUIT is posted
  int startResult = 1;
  std::vector<uint32_t> starts;  // clock at the start of each frame
  std::vector<int32_t> elapsedArgs;
  std::vector<bool> custom;
  std::vector<uint32_t> received;
  int32_t desktopWidth = 0, desktopHeight = 0;
  std::vector<std::string>* log = nullptr;

 private:
  int Frame(int32_t elapsed, bool isCustom) {
    int n = int(starts.size());
    starts.push_back(clock_->now);
    elapsedArgs.push_back(elapsed);
    custom.push_back(isCustom);
    if (log) log->push_back("frame");
    if (onFrame) onFrame(n);
    clock_->now += cost;
    if (int(starts.size()) == stopAfter) host::PostQuitMessage(0);
    return 1;
  }
  FakeClock* clock_;
};

}  // namespace shelltest

// A game for the script-command, driver and window tests: its own system
// file, system settings from a table, and
// a trace of the commands, calls and sounds it was asked for, each with the
// frame in which it came.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/script_machine.h"
#include "product/game.h"
#include "sysdata/system_file.h"

namespace coretest {

class ScriptGame : public CGame {
 public:
  ScriptGame(host::Window* window, CSystemFile*, int32_t w, int32_t h, int32_t depth)
      : CGame(window, nullptr, w, h, depth) {
    systemFile_ = &file;
  }
  CSystemFile file;
  std::map<int32_t, int32_t> settings;
  std::vector<std::string> trace;

  void Note(const std::string& s) { trace.push_back(std::to_string(GetFrameCounter()) + " " + s); }

  int32_t GetSystemSetting(int32_t n) override {
    auto it = settings.find(n);
    return it == settings.end() ? CGame::GetSystemSetting(n) : it->second;
  }
  void SystemCommand(int32_t code, int32_t count, const void* data) override {
    char code8[16];
    std::snprintf(code8, sizeof code8, "%08X", unsigned(code));
    Note(std::string("command ") + code8 + " " + std::to_string(count));
    CGame::SystemCommand(code, count, data);
  }
  void OnUserFunction(int32_t id, int32_t count, const int32_t*) override {
    Note("function " + std::to_string(id) + " " + std::to_string(count));
  }
  void OnUserCommand(int32_t id, int32_t count, const int32_t*) override {
    Note("user command " + std::to_string(id) + " " + std::to_string(count));
  }
  int PlayMusic(int32_t n, int32_t loops, int32_t, int32_t, int32_t) override {
    Note("music " + std::to_string(n) + " " + std::to_string(loops));
    return 1;
  }
  void StopMusic(int32_t fade) override { Note("stopMusic " + std::to_string(fade)); }
  void Quit() override { Note("quit"); }
  void ToggleScreenMode() override { Note("toggleScreenMode"); }
  void PlaySystemSound(int32_t n, int32_t) override { Note("sound " + std::to_string(n)); }
  void TakeSavePoint() override { Note("savePoint"); }
  int IsVoiceOn(int32_t k) override { return k != 2; }

  // What tests reach inside.
  void SetRunFlag(int32_t on) { scriptRunFlag_ = on; }
  void SetSkip(int32_t skip, int32_t fast) {
    skipFlag_ = skip;
    script_.fastSkip = fast;
  }
  void SetBackScriptRunning(int32_t on) { backScriptFlag_ = on; }
  void SetMustSetCG(int32_t on) { config_.mustSetCGFlag = on; }
  void SetExitFlags(int32_t esc, int32_t f9) {
    config_.escKeyExitOffFlag = esc;
    config_.f9KeyExitOffFlag = f9;
  }
  void SetBuiltin(size_t i, int32_t id) { builtinFunctions_[i] = id; }
  void SetMode(int32_t m) { SetCurrentMode(m); }
  int32_t SkipAll() const { return script_.skipAll; }
  bool FrameDisabled() const { return frame_.disabled != 0; }
  int32_t WheelMoved() const { return frame_.wheelMoved; }
};

}  // namespace coretest

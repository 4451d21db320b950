// Test doubles for the game's frame and mode machine: a game that writes
// the steps it is asked to do into a log, and screens that log their life.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/common_general.h"
#include "product/game.h"

namespace coretest {

using Log = std::vector<std::string>;

class RecordingGame : public CGame {
 public:
  using CGame::CGame;
  Log log;

  void HookBeforeCalc() override { log.push_back("beforeCalc"); }
  void HookAfterCalc() override { log.push_back("afterCalc"); }
  void HookBeforePrint() override { log.push_back("beforePrint"); }
  void HookAfterPrint() override { log.push_back("afterPrint"); }
  void BltToScreen() override { log.push_back("blt"); }
  void Flip() override { log.push_back("flip"); }
  int32_t RunScript(int32_t) override {
    log.push_back("script");
    return -1;
  }
  void HookBeforeModeChange() override { log.push_back("beforeModeChange"); }
  void HookAfterModeChange() override { log.push_back("afterModeChange"); }
  void ClearKeyboard() override { log.push_back("clearKeyboard"); }
  void HookFrameEnd() override { log.push_back("frameEnd"); }
  void DrawTransition(int32_t step, int32_t total, int32_t pattern) override {
    log.push_back("transition " + std::to_string(step) + "/" + std::to_string(total) + " pattern " +
                  std::to_string(pattern));
  }
  void PlaySystemSound(int32_t n, int32_t volumeType) override {
    log.push_back("sound " + std::to_string(n) + " type " + std::to_string(volumeType));
  }
  int PlayMusic(int32_t n, int32_t loop, int32_t, int32_t, int32_t) override {
    log.push_back("music " + std::to_string(n) + " loop " + std::to_string(loop));
    currentMusic_ = n;
    return 1;
  }
  void StopMusic(int32_t) override {
    log.push_back("stopMusic");
    currentMusic_ = -1;
  }
  void SetPlayingMusic(int32_t n) { currentMusic_ = n; }
  void SetRunFlagForTest() { scriptRunFlag_ = 1; }
};

// A screen that logs its life under its name; its calc returns what the
// test sets (or runs the test's function).
class StubScreen : public CCommonGeneral {
 public:
  StubScreen(CCommonGame* game, std::string name, Log* log) : CCommonGeneral(game), name_(std::move(name)), log_(log) {}
  int32_t next = -1;
  std::function<int32_t(StubScreen&)> calc;

  int32_t Calc() override {
    log_->push_back(name_ + ".calc");
    return calc ? calc(*this) : next;
  }
  int32_t Print() override {
    log_->push_back(name_ + ".print");
    return 0;
  }
  void Init() override { log_->push_back(name_ + ".init"); }
  void Enter() override {
    log_->push_back(name_ + ".enter");
    CCommonGeneral::Enter();
  }
  int32_t Exit() override {
    log_->push_back(name_ + ".exit");
    return -1;
  }
  void OnFinish() override { log_->push_back(name_ + ".finish"); }

  // Access to the base's protected parts for the tests.
  using CCommonGeneral::ownMode_;
  using CCommonGeneral::hasMiniGameAreas_;

 private:
  std::string name_;
  Log* log_;
};

}  // namespace coretest

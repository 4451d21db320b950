// The back-script runner: a screen whose settings name a back script has its
// background drawn by that script, run a step each frame on a script machine
// of its own with its own count-down and count-up waits, while the screen's
// buttons work on top. A script that cannot be loaded or run only draws
// nothing; it never stops the game.
#pragma once

#include <cstdint>
#include <memory>

class CCommonGame;
class CScriptMachine;

class CBackScript {
 public:
  static constexpr int32_t kCapacity = 262144;

  explicit CBackScript(CCommonGame* game);
  ~CBackScript();
  CBackScript(const CBackScript&) = delete;
  CBackScript& operator=(const CBackScript&) = delete;

  // Loads spt\<name>.spt for entry n of the project table unless n is the
  // script already loaded; a fresh load starts at word 0. Always 1.
  int Load(int32_t n);
  // Runs the script until it yields, unless it waits (forced runs anyway).
  // 1 when it reached its end and does not loop; with the loop flag the end
  // starts it again from word 0 in the same step.
  int Step(int forced, int loop);
  // The frame's layer step and the counting of the wait by the frames the
  // frame-skip controller allows.
  void CountFrames();
  // Draws this frame's picture of the back script.
  void Print();
  // Back to word 0 with no wait.
  void Reset();
  void SetCountDown(int32_t frames);
  // Counts from 0 up to the game's stored count-up total.
  void StartCountUp();

  int32_t GetScriptNumber() const { return scriptNumber_; }
  int IsWaiting() const;
  CScriptMachine* GetMachine() const { return machine_.get(); }

 private:
  enum WaitKind : int32_t { kCountDown = 0, kCountUp = 1 };

  CCommonGame* game_;
  int32_t waitKind_ = kCountDown;
  std::unique_ptr<CScriptMachine> machine_;
  int32_t scriptNumber_ = -1;
  int32_t countDown_ = 1;
  int32_t countUp_ = 0, countUpTarget_ = 1;
  int32_t framesAdvanced_ = 1;
};

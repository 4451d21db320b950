// A recording fake of the game's script callbacks: every call the script
// machine makes is kept in order with its data decoded as the code says
// (texts, values or nothing), and variables behave as the game keeps them
// (0..999 stored, a number with bit 15 set reads as its low 15 bits).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game_callback.h"

namespace testsupport {

struct ScriptCall {
  enum Kind { kSystemCommand, kCommandText, kUserCommand, kUserFunction, kGetVariable, kGetSpecialVariable, kSetVariable };
  Kind kind;
  int32_t code;   // code, command or function id, or variable number
  int32_t count;  // count, or the value read or set
  std::vector<int32_t> values;  // the values of the data or the arguments
  std::string text;             // a text given as data
  bool nullData = false;
};

class RecordingCallBack : public CGameCallBack {
 public:
  static constexpr int32_t kVariables = 1000;

  void SystemCommand(int32_t code, int32_t count, const void* data) override;
  void SetCommandText(int32_t code, int32_t count, const char* text) override;
  void UserCommand(int32_t id, int32_t count, const int32_t* args) override;
  void UserFunction(int32_t id, int32_t count, const int32_t* args) override;
  int32_t GetVariable(int32_t number) override;
  int32_t GetSpecialVariable(int32_t number) override;
  void SetVariable(int32_t number, int32_t value) override;

  // Whether the data of a system command with this code is a text.
  static bool HasTextData(int32_t code);

  // The calls of one kind, in order.
  std::vector<ScriptCall> Calls(ScriptCall::Kind kind) const;

  std::vector<ScriptCall> calls;
  bool recording = true;  // false: only variables are kept (benchmarks)
  int32_t variables[kVariables] = {};
  // Values GetSpecialVariable answers for these numbers (others read as GetVariable).
  std::map<int32_t, int32_t> specials;
  // Runs after each recorded call (a test's game reaction, such as loading a script).
  std::function<void(const ScriptCall&)> onCall;

 private:
  void Record(ScriptCall call);
  int32_t Plain(int32_t number) const;
};

}  // namespace testsupport

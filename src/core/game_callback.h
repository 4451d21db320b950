// The interface through which a script machine hands everything that concerns
// the game (messages, pictures, sounds, commands, variables) to the game
// object. The machine only passes values; the game gives them their meaning.
#pragma once

#include <cstdint>

class CGameCallBack {
 public:
  virtual ~CGameCallBack() = default;

  // A message, wait, choice or system command (codes in core/script_codes.h).
  // data is null, a zero-terminated text, or count int32 values, as the code
  // says; it stays valid only during the call.
  virtual void SystemCommand(int32_t code, int32_t count, const void* data) = 0;
  // The voice file name of a voice command, given before the command itself.
  virtual void SetCommandText(int32_t code, int32_t count, const char* text) = 0;
  // A user command or user function: its id in spt\command.xtx or
  // spt\function.xtx and its evaluated arguments (at most 256).
  virtual void UserCommand(int32_t id, int32_t count, const int32_t* args) = 0;
  virtual void UserFunction(int32_t id, int32_t count, const int32_t* args) = 0;
  virtual int32_t GetVariable(int32_t number) = 0;
  // The computed special variables (random number, date, mouse ...); any other
  // number reads as GetVariable.
  virtual int32_t GetSpecialVariable(int32_t number) = 0;
  virtual void SetVariable(int32_t number, int32_t value) = 0;
};

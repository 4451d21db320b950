// The code words of compiled scripts. Every record names its class and a code;
// message and system command codes go to the game object with the record's
// operands, and control codes steer the script machine and come back to the
// script driver as the results of a run.
#pragma once

#include <cstdint>

// The class word (word 1) of a script record.
enum ScriptRecordClass : int32_t {
  kRecordHeader = 0x66660001,  // the header at word 0; otherwise no operation
  kRecordControl = 0x66660002,
  kRecordUserCommand = 0x66660003,
  kRecordUserFunction = 0x66660004,
  kRecordExpression = 0x66660005,
  kRecordMessage = 0x66660006,
  kRecordSystemCommand = 0x66660007,
};

// Codes of message records. The three message kinds pass the message id as the
// count and the message text as data.
enum MessageCode : int32_t {
  kMessageWithWindow = 0x22220001,
  kMessageKind2 = 0x22220002,
  kMessageKind3 = 0x22220003,
  kMessageCountDownWait = 0x22220004,  // data[0] = wait value
  kMessageCountUpWait = 0x22220005,    // data = the record's values
  // Data, count n + m + 5: n choices, m prompt lines, the n + m string
  // numbers as the record holds them (the game shows the first m as prompt
  // lines, the others as the choices), the time limit, the default choice and
  // the choice-list id (the key for CScriptMachine::FindChoice).
  kMessageChoiceList = 0x22220006,
};

// Codes of system command records, with what the game reads in the data.
enum SystemCommandCode : int32_t {
  kCommandMusic = 0x33330007,        // number, loops, volume offset, fade-in, fade-out
  kCommandVoice = 0x33330008,        // number, channel, volume offset, loop, x, y, z, motion
  kCommandSoundEffect = 0x33330009,  // as the voice
  kCommandCaptureScreen = 0x33330011,
  kCommandResetAllLayers = 0x33330012,
  kCommandLayerEffect = 0x33330013,    // layer, effect, parameters
  kCommandResetLayer = 0x33330014,     // layer
  kCommandLayerPicture = 0x33330015,   // count = layer, data = picture name
  kCommandLayerRects = 0x33330016,     // layer, rectangle A x y w h, rectangle B x y w h
  kCommandMessageWindowOn = 0x33330017,
  kCommandCgSeen = 0x33330018,         // list, index (both from 1)
  kCommandUnused19 = 0x33330019,       // passed with one value; the game ignores it
  kCommandFilmSeen = 0x3333001A,       // label (from 1)
  kCommandMessageState = 0x3333001B,   // message id, window action
  kCommandMessageWindowMode = 0x3333001C,  // message id, mode, window action
  kCommandAutoMode = 0x3333001E,       // count = value
  kCommandFrameTime = 0x33330028,      // frame time
  kCommandDefaultFrameTime = 0x33330029,
  kCommandDebugLine = 0x33330042,      // data = text
  kCommandDebugTitle1 = 0x33330050,    // data = text
  kCommandDebugTitle2 = 0x33330051,    // data = text
  // Commands whose count is their value and whose data is null.
  kCommandNone = 0x33330052,
  kCommandConfigMask = 0x33330053,
  kCommandWindowDesign = 0x33330054,
  kCommandPlainValue1 = 0x33330055,
  kCommandPlainValue2 = 0x33330056,
  kCommandForcedMessageSpeed = 0x33330057,
  kCommandMessageControl2 = 0x33330058,
  kCommandMessageControl3 = 0x33330059,
  kCommandMessageControl4 = 0x3333005A,
};

// Codes of control records (class kRecordControl). The yield codes among them
// are also what CScriptMachine::Run returns to the script driver; the three
// script calls and jumps also go to the game object with the script name.
enum ControlCode : int32_t {
  kControlNop = 0x55560001,
  kControlIf = 0x55560002,
  kControlElseIf = 0x55560003,
  kControlElse = 0x55560004,
  kControlRestart = 0x55560005,
  kControlEndSubScript = 0x55560006,
  kControlReturn = 0x55560007,
  kControlCase = 0x55560008,
  kControlGosub = 0x55560009,
  kControlCallScript = 0x5556000A,
  kControlEndGame = 0x5556000B,
  kControlEndReplayedScene = 0x5556000C,
  kControlYield = 0x5556000E,
  kControlConditional = 0x55560011,
  kControlYield2 = 0x55560013,
  kControlJumpToScript = 0x55560015,
  kControlCallScript2 = 0x55560016,
  kControlGoto = 0x55560020,
  kControlBlockStart = int32_t(0xA000007Bu),  // "{": word 3 = distance past the matching "}"
  kControlBlockEnd = int32_t(0xA000007Du),    // "}"
};

// Further results of CScriptMachine::Run.
constexpr int32_t kRunAfterUserCommand = 0x11110001;
constexpr int32_t kRunEndOfScript = 10;  // the end of the words, or a record of length 0
constexpr int32_t kRunError = -1;        // nothing loaded, a failed call or return, a bad script

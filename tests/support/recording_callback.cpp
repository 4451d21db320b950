// The recording fake of the game's script callbacks.
#include "support/recording_callback.h"

#include "core/script_codes.h"

namespace testsupport {

// Decides how SystemCommand reads its untyped data: as a zero-terminated text for these codes, as
// 32-bit values for the others. A text code left out here would have its characters read as
// numbers.
bool RecordingCallBack::HasTextData(int32_t code) {
  switch (code) {
    case kMessageWithWindow:
    case kMessageKind2:
    case kMessageKind3:
    case kCommandLayerPicture:
    case kCommandDebugLine:
    case kCommandDebugTitle1:
    case kCommandDebugTitle2:
    case kControlCallScript:
    case kControlCallScript2:
    case kControlJumpToScript:
      return true;
    default:
      return false;
  }
}

void RecordingCallBack::Record(ScriptCall call) {
  if (!recording) return;
  // The call is stored before the hook runs, so the hook finds it at the end of the list. It gets
  // this function's own copy, which stays valid when calls made from within the hook make the list
  // grow.
  calls.push_back(call);
  if (onCall) onCall(call);
}

void RecordingCallBack::SystemCommand(int32_t code, int32_t count, const void* data) {
  // Leaves before the data is decoded, so that nothing is copied while recording is off.
  if (!recording) return;
  ScriptCall c{ScriptCall::kSystemCommand, code, count, {}, {}, data == nullptr};
  if (data && HasTextData(code)) {
    c.text = static_cast<const char*>(data);
  } else if (data) {
    // The message kinds pass an id as their count; everything else passes
    // count values.
    const auto* v = static_cast<const int32_t*>(data);
    // At most 256 values are kept, while the record's count stays as given.
    for (int32_t i = 0; i < count && i < 256; ++i) c.values.push_back(v[i]);
  }
  Record(c);
}

void RecordingCallBack::SetCommandText(int32_t code, int32_t count, const char* text) {
  // A null text is stored as an empty one; only nullData tells the two apart.
  Record({ScriptCall::kCommandText, code, count, {}, text ? text : "", text == nullptr});
}

void RecordingCallBack::UserCommand(int32_t id, int32_t count, const int32_t* args) {
  // The arguments are copied, as the record outlives the call; args must hold count values.
  Record({ScriptCall::kUserCommand, id, count, std::vector<int32_t>(args, args + count), {}, false});
}

void RecordingCallBack::UserFunction(int32_t id, int32_t count, const int32_t* args) {
  Record({ScriptCall::kUserFunction, id, count, std::vector<int32_t>(args, args + count), {}, false});
}

// Stored variables come first, then the bit 15 form: 0x8005 reads as 5, while 1500 is neither and
// reads as 0.
int32_t RecordingCallBack::Plain(int32_t number) const {
  if (number >= 0 && number < kVariables) return variables[number];
  if (number & 0x8000) return number & 0x7FFF;
  return 0;
}

int32_t RecordingCallBack::GetVariable(int32_t number) {
  // The value is read before the hook runs, so a change made there shows only at the next read.
  int32_t v = Plain(number);
  Record({ScriptCall::kGetVariable, number, v, {}, {}, false});
  return v;
}

int32_t RecordingCallBack::GetSpecialVariable(int32_t number) {
  // An entry in specials wins over the stored variable, and SetVariable does not change it.
  auto it = specials.find(number);
  int32_t v = it != specials.end() ? it->second : Plain(number);
  Record({ScriptCall::kGetSpecialVariable, number, v, {}, {}, false});
  return v;
}

void RecordingCallBack::SetVariable(int32_t number, int32_t value) {
  // Stored even while recording is off, and before the record so that the hook sees the new value.
  // A number out of range is recorded but not stored.
  if (number >= 0 && number < kVariables) variables[number] = value;
  Record({ScriptCall::kSetVariable, number, value, {}, {}, false});
}

std::vector<ScriptCall> RecordingCallBack::Calls(ScriptCall::Kind kind) const {
  std::vector<ScriptCall> out;
  for (const auto& c : calls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

}  // namespace testsupport

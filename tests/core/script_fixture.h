// Shared set-up of the script machine tests: a machine over the recording
// fake, loaded with an assembled script.
#pragma once

#include <gtest/gtest.h>

#include "core/script_machine.h"
#include "support/recording_callback.h"
#include "support/script_assembler.h"

namespace scripttest {

// The word index of the first record after the header.
constexpr int32_t kFirstRecord = 19;

struct ScriptRig {
  testsupport::RecordingCallBack game;
  CScriptMachine machine{&game, -1};

  void Load(const testsupport::ScriptAssembler& a) {
    auto bytes = a.Build();
    ASSERT_EQ(1, machine.LoadScriptData("spt\\test.spt", bytes));
  }
  std::string LastError() const { return machine.GetError(0); }
};

}  // namespace scripttest

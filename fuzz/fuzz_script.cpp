// libs: game_core
// Loads arbitrary bytes as a compiled script and runs it, as the script
// driver would, for a bounded number of records against the recording fake;
// the searches that move the PC from outside a run are driven too.
#include "core/script_codes.h"
#include "core/script_machine.h"
#include "fuzz_seeds.h"
#include "support/recording_callback.h"
#include "support/script_assembler.h"

using namespace testsupport;
using namespace testsupport::sx;

// Assembles two seed scripts, one covering many record kinds and one that jumps back on itself,
// then drives the machine as its caller would. The fuzz loop answers the result of each Run by
// moving the PC, resetting or stopping, and the searches follow however the loop ended.
std::vector<std::vector<uint8_t>> FuzzSeeds() {
  ScriptAssembler story;
  int32_t sub = story.NewLabel();
  story.Expression(Set(Var(300), Num(0)));
  story.Message("\x82\xA0\x82\xA2", 1);
  story.Command(kCommandMusic, {1, 0, 0});
  story.Voice("ka0001", {0, 0});
  story.CommandText(kCommandLayerPicture, 2, "bg001");
  story.CommandValue(kCommandAutoMode, 1);
  story.Choice({"yes", "no"}, 5, {"#q"}, 1, 3000);
  story.BlockStart();
  // The fuzz loop asks for case 1 after a choice list, and this is the branch that holds the
  // Gosub.
  story.Case(1);
  story.Block([&] { story.Gosub(sub); });
  story.Case(2);
  story.Message("no", 2);
  story.BlockEnd();
  story.If(Var(300) > Num(2) && Var(50) != Num(40000));
  story.Block([&] { story.CountDownWait(10); });
  story.ElseIf(Not(Var(301)));
  story.UserCommand(3, {Num(1), Var(300) * Num(7)});
  story.Else();
  story.CountUpWait({1, 2});
  story.CallScript("sub");
  story.EndGame();
  story.Bind(sub);
  story.Expression(Compound(Var(300), '+', Num(1)));
  story.Return();

  ScriptAssembler loop;
  int32_t top = loop.NewLabel();
  loop.Bind(top);
  // The zero divisor puts a division by zero into the seeds.
  loop.Expression(Compound(Var(302), '%', Num(3)) / Num(0));
  loop.Conditional(Var(302) < Num(5));
  loop.Goto(top);
  loop.Yield();
  return {story.Build(), loop.Build()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordingCallBack game;
  CScriptMachine machine(&game, 8192);
  // Set before the first Run, since a script can loop on itself.
  machine.SetRecordBudget(1000);
  if (!machine.LoadScriptData("spt\\fuzz.spt", {data, size})) return 0;
  for (int run = 0; run < 16; ++run) {
    int32_t r = machine.Run(-1);
    if (r == kRunError || r == kRunEndOfScript) break;
    if (r == kMessageChoiceList) {
      int32_t body = machine.FindCase(-1, 1);
      if (body > 0) machine.SetPC(body);
    } else if (r == kControlRestart) {
      // A restart can come from inside a subroutine, so the call depth is cleared along with the
      // PC.
      machine.SetPC(0);
      machine.SetCallDepth(0);
    } else if (r == kControlEndSubScript || r == kControlEndGame) {
      break;
    }
  }
  int32_t words = machine.GetWordCount();
  (void)machine.FindMessage(1);
  (void)machine.FindChoice(5);
  (void)machine.StartAtLabel(0);
  // For 10 words the positions are 0, 3, 5 and 9; for none, the last is -1.
  for (int32_t at : {0, words / 3, words / 2, words - 1}) {
    (void)machine.FindCase(at, 2);
    (void)machine.Evaluate(at);
  }
  return 0;
}

// libs: game_core
// Script throughput in records per second: a long straight script of
// expressions, commands and user functions, and a loop of expressions,
// subroutine calls and conditional jumps.
#include <benchmark/benchmark.h>

#include "core/script_codes.h"
#include "core/script_machine.h"
#include "core/game_callback.h"
#include "support/script_assembler.h"

using namespace testsupport;
using namespace testsupport::sx;

namespace {

constexpr int32_t kFirstRecord = 19;

// A game that only keeps variables, so the figures are the machine's own.
class VariablesOnly : public CGameCallBack {
 public:
  void SystemCommand(int32_t, int32_t, const void*) override {}
  void SetCommandText(int32_t, int32_t, const char*) override {}
  void UserCommand(int32_t, int32_t, const int32_t*) override {}
  void UserFunction(int32_t, int32_t, const int32_t*) override {}
  int32_t GetVariable(int32_t n) override { return n >= 0 && n < 1000 ? variables_[n] : 0; }
  int32_t GetSpecialVariable(int32_t n) override { return GetVariable(n); }
  void SetVariable(int32_t n, int32_t v) override {
    if (n >= 0 && n < 1000) variables_[n] = v;
  }

 private:
  int32_t variables_[1000] = {};
};

void LoadOrSkip(benchmark::State& state, CScriptMachine& machine, const ScriptAssembler& a) {
  if (!machine.LoadScriptData("spt\\bench.spt", a.Build())) state.SkipWithError("script did not load");
}

void BM_StraightScript(benchmark::State& state) {
  const int32_t groups = 10000;  // four records each
  ScriptAssembler a;
  for (int32_t i = 0; i < groups; ++i) {
    a.Expression(Set(Var(300 + i % 100), Num(i % 1000) + Var(150)));
    a.CommandValue(kCommandNone, i);
    a.UserFunction(7, {Num(i % 100), Var(301)});
    a.Expression(Compound(Var(400), '+', Num(3)));
  }
  a.Yield();
  VariablesOnly game;
  CScriptMachine machine(&game, 524288);
  LoadOrSkip(state, machine, a);
  for (auto _ : state) {
    int32_t r = machine.Run(kFirstRecord);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * (groups * 4 + 1));
}
BENCHMARK(BM_StraightScript);

void BM_LoopWithCalls(benchmark::State& state) {
  const int32_t rounds = 20000;
  ScriptAssembler a;
  int32_t top = a.NewLabel(), sub = a.NewLabel();
  a.Expression(Set(Var(300), Num(0)));
  a.Bind(top);
  a.Expression(Compound(Var(300), '+', Num(1)));
  a.Gosub(sub);
  a.Conditional(Var(300) < Num(rounds));
  a.Goto(top);
  a.Yield();
  a.Bind(sub);
  a.If((Var(300) & Num(1)) == Num(0));
  a.Expression(Set(Var(301), Var(300) * Num(3) + Num(7)));
  a.Return();
  VariablesOnly game;
  CScriptMachine machine(&game, -1);
  LoadOrSkip(state, machine, a);
  for (auto _ : state) {
    int32_t r = machine.Run(kFirstRecord);
    benchmark::DoNotOptimize(r);
  }
  // Per round: the increment, the call, the if, (half the time) its body, the
  // return, the conditional and (but the last) the jump.
  state.SetItemsProcessed(state.iterations() * (int64_t(rounds) * 7 - rounds / 2));
}
BENCHMARK(BM_LoopWithCalls);

}  // namespace

BENCHMARK_MAIN();

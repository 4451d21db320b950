// Effects 0, 1, 52, 66.

#include "effects/plain_display.h"

namespace {
// Each Start passes its effect number, duration and parameter words to Begin; the move and the
// hidden layer take their duration from word 0.
constexpr int32_t kStandsUntilReplaced = 99999;
constexpr int32_t kDefaultDuration = 20;
}  // namespace

int CEffectPlain::Start(EffectLayer& record, int count, const int32_t* params, int) {
  return Begin(record, 0, kStandsUntilReplaced, ReadParams(count, params), 0);
}

int CEffectMove::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 1);
  return Begin(record, 52, p.Or(0, kDefaultDuration), p, 0);
}

// The record itself becomes effect 0, with destination and source set to their end values so that
// the picture rests there.
int CEffectMove::Finish(EffectLayer& record, int) {
  record.effect = 0;
  record.destination = record.moveEnd;
  record.source = record.sourceEnd;
  return 1;
}

int CEffectHide::Start(EffectLayer& record, int count, const int32_t* params, int) {
  Params p = ReadParams(count, params, 1);
  return Begin(record, 66, p.Or(0, kDefaultDuration), p, 0);
}

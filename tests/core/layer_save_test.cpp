// The layers in the save point and in the EFFECT and EFFECTFILENAME records:
// a save then a load gives the same screen, the save point comes back at the
// end of the frame that asks for it, and records from a bad save file are
// mended or reported without anything reading outside the layers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "base/bytes.h"
#include "core/script_machine.h"
#include "graphics/picture.h"
#include "layer_stage.h"

using coretest::BackgroundAndMovingCharacter;
using coretest::kBackgroundTag;
using coretest::Pause;
using testsupport::CodedPixel;
using testsupport::ScriptAssembler;

namespace {

// Runs a real game on the layer stage, saves its layers and then loads either the same bytes or
// bytes changed on purpose. The fixture keeps the two saved records in `effect` and `names`, so a
// test can edit them between the save and the load. Each test starts with the two-phase script and
// stops after phase 1. Loaded layers are applied by ResumeLoadedGame, and a frame has to run
// before the screen can be compared.
constexpr int32_t kEffectPart = 5, kEffectFileNamePart = 6;
// Both sizes come from 16 layers after the 32-byte header: 32 + 16 * 1024 = 16416 for the layer
// records and 32 + 16 * 256 = 4128 for the names.
constexpr size_t kEffectRecordBytes = 16416, kEffectFileNameRecordBytes = 4128;
constexpr size_t kHeaderBytes = 32, kNameBytes = 256;

class LayerSave : public coretest::LayerStage {
 protected:
  // Phase 1: bg001 on layer 0 and ch001 moved to (10, 30). Phase 2: bg002 on
  // layer 0 and layer 5 reset.
  void StartTwoPhases() {
    ScriptAssembler a;
    BackgroundAndMovingCharacter(a, 10, 30, 2);
    a.CommandText(kCommandLayerPicture, 0, "bg002");
    a.Command(kCommandResetLayer, {5});
    Pause(a);
    Start(a);
    RunScriptStep();
    // The move takes two frames, so four let it end. The layers then stand still, and the save
    // holds plain display (effect 0) at (10, 30) instead of a position on the way.
    h.RunFrames(4);
  }
  void Save() {
    // The save point comes first because the two parts are written from the state it captures. A
    // failed ASSERT leaves just this helper, not the calling test.
    game->TakeSavePoint();
    ASSERT_EQ(game->SaveStatePart(kEffectPart, effect.data()), 1);
    ASSERT_EQ(game->SaveStatePart(kEffectFileNamePart, names.data()), 1);
  }
  std::string NameEntry(size_t layer) const {
    // Reads up to the first zero byte, so it suits entries written by the game, not the
    // unterminated one made in the last test.
    return reinterpret_cast<const char*>(names.data() + kHeaderBytes + layer * kNameBytes);
  }
  std::vector<uint8_t> effect = std::vector<uint8_t>(kEffectRecordBytes);
  std::vector<uint8_t> names = std::vector<uint8_t>(kEffectFileNameRecordBytes);
};

// Words of a record; `at` lies inside it (the tables below name real fields).
void PutWord(std::vector<uint8_t>& record, size_t at, int32_t value) { base::StoreI32(record.data() + at, value); }
int32_t WordAt(const std::vector<uint8_t>& record, size_t at) { return base::LoadI32(record.data() + at); }

}  // namespace

TEST_F(LayerSave, ALoadedGameShowsTheScreenItWasSavedWith) {
  StartTwoPhases();
  const std::vector<uint32_t> saved = Screen();
  Save();
  EXPECT_EQ(NameEntry(0), "bg\\BG001");
  EXPECT_EQ(NameEntry(5), "ch\\ch001");
  EXPECT_EQ(NameEntry(1), "");
  // Layer 5's record at its place: active, picture 5, effect 0, at (10, 30).
  const size_t layer5 = kHeaderBytes + 5 * 1024;
  EXPECT_EQ(WordAt(effect, layer5 + 0), 1);
  EXPECT_EQ(WordAt(effect, layer5 + 4), 5);
  EXPECT_EQ(WordAt(effect, layer5 + 8), 0);
  EXPECT_EQ(WordAt(effect, layer5 + 28), 10);
  EXPECT_EQ(WordAt(effect, layer5 + 32), 30);

  RunScriptStep();
  h.RunFrames(1);
  // Phase 2 must have changed the picture, or the comparison after the load would prove nothing.
  ASSERT_NE(Screen(), saved);

  // The layer records go in before the names: a name is passed over when its layer is not active,
  // as the last test shows.
  EXPECT_EQ(game->LoadStatePart(kEffectPart, effect.data()), 1);
  EXPECT_EQ(game->LoadStatePart(kEffectFileNamePart, names.data()), 1);
  game->ResumeLoadedGame();
  game->RequestFullScreenUpdate();
  h.RunFrames(1);
  EXPECT_EQ(Screen(), saved);
  // Phase 2 had put bg002 into this buffer, so the old name shows that the load fetched the
  // picture again.
  EXPECT_STREQ(game->GetBufferPicture(0)->GetName(), "bg\\BG001");
  EXPECT_TRUE(h.BoxLines().empty());
}

TEST_F(LayerSave, TheSavePointComesBackAtTheEndOfTheFrameThatAsksForIt) {
  StartTwoPhases();
  const std::vector<uint32_t> saved = Screen();
  const int32_t pc = game->GetScriptMachine(0)->GetPC();
  game->TakeSavePoint();

  RunScriptStep();
  h.RunFrames(1);
  // Both asserts make sure phase 2 really ran: the script moved on and layer 5 was reset.
  // Otherwise the restore would have nothing to undo.
  ASSERT_NE(game->GetScriptMachine(0)->GetPC(), pc);
  ASSERT_EQ(Layer(5).active, 0);

  game->RequestSavePointRestore();
  h.RunFrames(1);
  EXPECT_EQ(game->GetScriptMachine(0)->GetPC(), pc);
  EXPECT_EQ(Layer(5).active, 1);
  // The restore happens at the end of its frame, after the drawing, so one more whole frame is
  // needed to see it.
  game->RequestFullScreenUpdate();
  h.RunFrames(1);
  EXPECT_EQ(Screen(), saved);
  // The request is used once.
  RunScriptStep();
  // Were the request still pending, phase 1 would return at the end of the script's frame and this
  // frame would show the saved screen again.
  h.RunFrames(1);
  EXPECT_NE(Screen(), saved);
}

TEST_F(LayerSave, BadLayerRecordsAreMendedBeforeAnythingRunsThem) {
  StartTwoPhases();
  Save();
  const std::vector<uint8_t> good = effect;

  struct Field {
    size_t offset;  // in the layer's record
    int32_t value;
  };
  struct Case {
    const char* what;
    int layer;
    std::vector<Field> fields;
    std::function<void(coretest::LayerStage&, const EffectLayer&)> check;
  };
  // What becomes of a layer whose effect number cannot be run: the whole layer is emptied, not
  // just the effect word.
  auto reset = [](coretest::LayerStage&, const EffectLayer& r) {
    EXPECT_EQ(r.active, 0);
    EXPECT_EQ(r.effect, 0);
    EXPECT_EQ(r.pictureIndex, -1);
  };
  // For extreme numbers that are accepted: the layer has to come through the frames and the skip
  // still active.
  auto runs = [](coretest::LayerStage&, const EffectLayer& r) { EXPECT_EQ(r.active, 1); };
  // Offsets used here: 4 is the picture, 8 the effect, 12 to 24 the source, 28 to 40 the
  // destination and 1012 the opaque word. Effect numbers 3 and 200 lie inside the table but have
  // no object, while 300 lies past its end.
  const std::vector<Case> cases = {
      {"effect past the table", 5, {{8, 300}}, reset},
      {"effect without an object", 5, {{8, 3}}, reset},
      {"negative effect", 5, {{8, -5}}, reset},
      {"no effect", 5, {{8, -1}},
       [](coretest::LayerStage& s, const EffectLayer& r) {
         // -1 is a valid way to say "no effect", so it is kept and not reset. (11, 31) is pixel
         // (1, 1) of the character at (10, 30), which would be opaque if the layer were drawn.
         EXPECT_EQ(r.effect, -1);
         EXPECT_EQ(s.At(11, 31), CodedPixel(kBackgroundTag, 11, 31));  // not drawn
       }},
      {"picture past the layers", 5, {{4, 99}}, [](coretest::LayerStage&, const EffectLayer& r) {
         EXPECT_EQ(r.pictureIndex, -1);
       }},
      {"background without an object", 0, {{8, 200}},
       [](coretest::LayerStage& s, const EffectLayer& r) {
         EXPECT_EQ(r.active, 0);
         EXPECT_EQ(s.At(40, 0), 0u);  // nothing covers the screen: black
       }},
      {"opaque word", 5, {{1012, 7}}, [](coretest::LayerStage&, const EffectLayer& r) { EXPECT_EQ(r.opaque, 0); }},
      {"counters at the ends", 5, {{108, INT_MIN}, {112, INT_MAX}}, runs},
      {"move with extreme ends", 5, {{8, 52}, {108, 0}, {112, 3}, {60, INT_MIN}, {64, INT_MAX}, {92, INT_MAX}, {96, INT_MIN}},
       runs},
      {"huge destination", 5, {{28, INT_MAX}, {32, INT_MIN}, {36, INT_MAX}, {40, INT_MAX}}, runs},
      {"huge source", 5, {{12, INT_MIN}, {16, INT_MAX}, {20, -5}, {24, INT_MIN}}, runs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the intact record, so damage from one case does not carry over to the
    // next.
    effect = good;
    for (const Field& f : c.fields) PutWord(effect, kHeaderBytes + size_t(c.layer) * 1024 + f.offset, f.value);
    ASSERT_EQ(game->LoadStatePart(kEffectPart, effect.data()), 1);
    game->ResumeLoadedGame();
    // Three frames carry the case with the value 3 at offset 112 through its move, and the skip
    // afterwards sends whatever still runs to its end. The extreme values thus pass through
    // stepping, drawing and skipping before the check.
    for (int frame = 0; frame < 3; ++frame) {
      game->RequestFullScreenUpdate();
      h.RunFrames(1);
    }
    game->SkipLayerEffects();
    game->RequestFullScreenUpdate();
    h.RunFrames(1);
    c.check(*this, Layer(c.layer));
  }
}

TEST_F(LayerSave, BadPictureNamesAreReportedAndTheLoadGoesOn) {
  StartTwoPhases();
  Save();
  const std::vector<uint8_t> good = names;
  struct Case {
    const char* what;
    size_t layer;
    std::string entry;    // up to 256 bytes
    std::string boxText;  // empty: no box
  };
  // The first entry fills all 256 bytes without a zero, and the reported name is cut to 254
  // characters. Names that climb out of the folder or start with a drive are reported just as they
  // were stored, like a missing picture. bg002 does exist, so the empty name in the last case
  // means that an inactive layer's entry is ignored.
  const std::vector<Case> cases = {
      {"unterminated", 0, std::string(256, 'a'), std::string(254, 'a')},
      {"out of the game folder", 0, "..\\..\\bg001", "..\\..\\bg001"},
      {"drive letter", 0, "C:\\bg001", "C:\\bg001"},
      {"missing", 5, "ch\\ch404", "ch\\ch404"},
      {"layer not active", 1, "bg\\bg002", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    names = good;
    // Clearing the whole entry also supplies the end of the string, as the copy below brings no
    // zero byte of its own.
    std::memset(names.data() + kHeaderBytes + c.layer * kNameBytes, 0, kNameBytes);
    std::memcpy(names.data() + kHeaderBytes + c.layer * kNameBytes, c.entry.data(), c.entry.size());
    h.Boxes().boxes.clear();
    // The part still reports success: a bad name costs one picture, not the load.
    EXPECT_EQ(game->LoadStatePart(kEffectFileNamePart, names.data()), 1);
    const std::vector<std::string> boxes = BoxTexts("LOADDWQ ERROR");
    if (c.boxText.empty()) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_STREQ(game->GetBufferPicture(int(c.layer))->GetName(), "");
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{c.boxText});
    }
    // The other layers' pictures were loaded all the same.
    EXPECT_STREQ(game->GetBufferPicture(c.layer == 0 ? 5 : 0)->GetName(), c.layer == 0 ? "ch\\ch001" : "bg\\BG001");
  }
}

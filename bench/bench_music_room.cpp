// libs: game_product game_screens
// The music room's frame while a piece plays: the frame asks the music
// thread whether the piece still plays (a command and its answer), advances
// the row cursor and redraws the cursor row and the digits. Shown as the
// share of one 33 ms frame and of the 4 ms a frame's work may take.
#include <benchmark/benchmark.h>

#include "frame_shares.h"

#include <cstdlib>
#include <vector>

#include "core/mode_table.h"
#include "screens/listen_bgm.h"
#include "sound/music_player.h"
#include "support/game_harness.h"
#include "support/sound_writer.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"

namespace {

using namespace testsupport;

constexpr double kFrameMs = 33.0;

void BM_MusicRoomFramePlaying(benchmark::State& state) {
  // The disk driver runs the mixer in real time, as a sound card would.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  GameHarness h;
  WriteMinimalGameFiles(h.Folder());
  h.Folder().Write("spt/bgmlist.xtx", SoundNameTable({"piece"}));
  std::vector<uint8_t> file(64, 0);
  const auto ogg = EncodeOggVorbis(MusicSamples(2, 44100, 4000), 2, 44100);
  file.insert(file.end(), ogg.begin(), ogg.end());
  h.Folder().Write("wgq/piece.wgq", file);
  h.Folder().Write("kel/listenbgmlist.xtx", "\x82\x60,piece,0,4,\x81\x48,0,0,0\r\n");
  h.Folder().Write("init/ListenBGM.xtx", XtxFromPairs({{"bgmLoopFlag", "1"}}));
  CSystemFile system;
  GameStart start;
  start.systemFile = &system;
  CGame& game = h.Start(start);
  auto* room = dynamic_cast<CListenBGM*>(game.GetModeClass(mode::kListenBgm));
  game.SetNextMode(mode::kListenBgm);
  game.ChangeMode();
  h.RunFrames(1);
  room->PlaySelected();
  for (auto _ : state) {
    h.RunFrames(1);
    if (room->GetPlayState() != CListenBGM::kPlaying) state.SkipWithError("the piece stopped");
  }
  CountFrameShares(state, kFrameMs);
  state.SetLabel("'frame_share', 'budget_share' = the share of a 33 ms frame, of 4 ms, one room frame takes");
  h.Stop();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}
BENCHMARK(BM_MusicRoomFramePlaying)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

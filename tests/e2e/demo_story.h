// The demo game written into a test's game folder, set to start past its
// logo and title, straight into the story.
#pragma once

#include "demo/demo_game.h"
#include "support/table_writer.h"
#include "support/game_folder_fixture.h"

namespace e2e {

inline bool WriteDemoStory(testsupport::TempGameFolder& folder) {
  if (!demo::WriteDemoGame(folder.Root())) return false;
  folder.Write("init/nothing.xtx", testsupport::XtxFromPairs({{"startupJumpScriptFlag", "1"}}));
  return true;
}

}  // namespace e2e

// The quick end of the program: what was written to a stream and not yet
// flushed reaches its file, the exit handlers do not run (a sanitizer build
// runs them, for its leak check), and the code is the process's.
#include "host/process_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/game_folder_fixture.h"

namespace {

std::string g_file;

TEST(ProcessEnd, BufferedOutputReachesItsFileAndNoExitHandlerRuns) {
  testsupport::TempGameFolder folder;
  g_file = folder.Root() + "/out.txt";
  EXPECT_EXIT(
      {
        std::FILE* out = std::fopen(g_file.c_str(), "w");
        if (!out) std::abort();
        std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
        std::fputs("written", out);
        std::atexit([] {
          if (std::FILE* f = std::fopen(g_file.c_str(), "a")) {
            std::fputs(" and the exit handler", f);
            std::fclose(f);
          }
        });
        host::EndProcess(7);
      },
      ::testing::ExitedWithCode(7), "");
  std::ifstream in(g_file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, host::EndSkipsExitHandlers() ? "written" : "written and the exit handler");
}

}  // namespace

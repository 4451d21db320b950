/*
 * Gives a test a fresh directory as the program's game folder, and records message boxes in place
 * of showing them. Reads, writes and lookups first wait for the program's queued writes, so a test
 * never meets a file that is still on its way. Both classes set global state when constructed and
 * on destruction reset it to a fixed default, not to what was set before.
 */
#include "support/game_folder_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/game_folder.h"
#include "host/message_box.h"

namespace fs = std::filesystem;

namespace testsupport {

TempGameFolder::TempGameFolder() {
  std::string tmpl = (fs::temp_directory_path() / "gamefolder-XXXXXX").string();
  // mkdtemp fills in the six X characters in place, so afterwards tmpl itself holds the real path.
  char* made = ::mkdtemp(tmpl.data());
  EXPECT_NE(made, nullptr);
  root_ = tmpl;
  host::SetGameFolder(root_);
}

TempGameFolder::~TempGameFolder() {
  host::SetGameFolder(".");
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void TempGameFolder::MakeFolder(std::string_view relPath) const {
  host::WaitForQueuedWrites();
  fs::create_directories(fs::path(root_) / relPath);
}

void TempGameFolder::Write(std::string_view relPath, std::string_view bytes) const {
  host::WaitForQueuedWrites();
  fs::path p = fs::path(root_) / relPath;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void TempGameFolder::Write(std::string_view relPath, const std::vector<uint8_t>& bytes) const {
  Write(relPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> TempGameFolder::Read(std::string_view relPath) const {
  host::WaitForQueuedWrites();
  std::ifstream in(fs::path(root_) / relPath, std::ios::binary);
  // A file that cannot be opened reads as an empty vector, the same as an empty file.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool TempGameFolder::Exists(std::string_view relPath) const {
  host::WaitForQueuedWrites();
  return fs::exists(fs::path(root_) / relPath);
}

RecordedBoxes::RecordedBoxes() {
  // Each recording starts a run of its own: every kind of fault is said anew.
  host::ForgetFaultsSaidForTesting();
  host::SetMessageBoxHandler([this](std::string_view text, std::string_view caption, int type) {
    boxes.push_back({std::string(text), std::string(caption), type});
    if (!answers.empty()) {
      int a = answers.front();
      answers.erase(answers.begin());
      return a;
    }
    // The low four bits of the type hold the button set; the icon and default-button flags lie
    // above them.
    return (type & 0xF) == host::kMbYesNo ? host::kIdYes : host::kIdOk;
  });
}

RecordedBoxes::~RecordedBoxes() { host::SetMessageBoxHandler(nullptr); }

}  // namespace testsupport

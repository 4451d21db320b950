// Access to the files of the game folder. Every data path is relative to the
// game folder and written with backslashes in the build's encoding. Each
// component is matched without regard to ASCII case (the spelling on disk is
// kept); absolute paths, drive letters and ".." are refused, so a name taken
// from data never leaves the game folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The game folder: the current working directory unless a test sets another.
void SetGameFolder(std::string root);
const std::string& GameFolder();

// Resolves a game path to a path on disk. With mayBeMissing the last
// component need not exist (its parent must); it then keeps the given
// spelling. False when the path is refused or not found.
bool ResolveGamePath(std::string_view gamePath, std::string* diskPath, bool mayBeMissing = false);

bool GameFileExists(std::string_view gamePath);
// True when a game path names something inside the game folder: not empty,
// no leading separator, no drive letter and no "..".
bool IsSafeGamePath(std::string_view gamePath);
// Reads a whole file; false (and out empty) when it cannot be read.
bool ReadGameFile(std::string_view gamePath, std::vector<uint8_t>* out);
// Reads up to maxBytes from offset on (fewer at the end of the file); false
// (and out empty) when the file cannot be read or offset lies past its end.
bool ReadGameFileRange(std::string_view gamePath, uint64_t offset, size_t maxBytes, std::vector<uint8_t>* out);
// Replaces a file as a whole: the data goes to a temporary file in the same
// folder, is flushed and synced, then renamed over the old file. Any failure
// leaves the old file untouched and returns false.
bool WriteGameFileReplacing(std::string_view gamePath, std::span<const uint8_t> data);
// Creates a folder (its parent must exist); true when it exists afterwards.
bool CreateGameFolder(std::string_view gamePath);
// Copies a file, replacing the target as WriteGameFileReplacing does.
bool CopyGameFile(std::string_view from, std::string_view to);

// Test seam: make the next replacing writes fail after this many bytes
// (-1 switches the fault off).
void SetWriteFaultForTesting(long failAfterBytes);

}  // namespace host

// Pictures read and decoded ahead, off the frame: a screen names the pictures
// the next screen will load, a worker thread of idle priority reads and
// decodes them, and the LoadDWQ of such a name takes the decoded storage
// instead of reading and decoding the file again. A decoded picture is taken
// only while the file it came from is unchanged (the same stamp), so a load
// gives what it gives without the preload; one that failed ahead, whose file
// changed or went missing, or whose main part is a JPEG stream (decoded on
// the game's thread, where the tables of the streams before it are) is loaded
// the usual way, which says what a load says. (A rewrite in place that keeps
// the file's size within one tick of the file system's clock keeps its stamp
// too; game pictures are not written while the game runs.)
#pragma once

#include <string>
#include <vector>

class CPicture;

// The most bytes of decoded pictures held for loads to come: what lies past
// it is loaded the usual way.
constexpr size_t kPreloadedPictureBytes = size_t(12) << 20;

// Names pictures as LoadDWQ takes them (the dwq folder, 32-bit) to read and
// decode ahead. Those of an earlier call not taken yet and not named again
// are dropped.
void PreloadPictures(const std::vector<std::string>& names);
// The LoadDWQ of path and name on the game's thread: true when a picture
// decoded ahead of that file, unchanged since, was given to `picture` (see
// CPicture::TakeLoadOf); a decode under way is waited for. Any other preload
// of the name is dropped.
bool TakePreloadedPicture(const char* path, const char* name, CPicture* picture);
// Ends the worker and frees what it holds; preloads start it again. Called
// before the pack indexes it reads by go.
void StopPicturePreloads();
// Waits until the worker has done every preload named so far.
void WaitForPicturePreloads();
// The names decoded ahead and not yet taken, in the order named.
std::vector<std::string> PreloadedPictureNames();

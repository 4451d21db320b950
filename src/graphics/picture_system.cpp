#include "graphics/picture_system.h"

#include "graphics/jpeg_decoder.h"
#include "graphics/picture_pack.h"
#include "graphics/picture_preload.h"

namespace {

int g_packLevels = 0;
int g_missingMessage = 0;

}  // namespace

// Pack files are named with their level; far more levels than any game ships
// would only cost a file look-up each.
constexpr int kMaxPackLevels = 100;

void SetPicturePackLevelCount(int count) { g_packLevels = count < 0 ? 0 : count > kMaxPackLevels ? kMaxPackLevels : count; }
int GetPicturePackLevelCount() { return g_packLevels; }
void SetMissingPictureMessage(int on) { g_missingMessage = on; }
int IsMissingPictureMessageOn() { return g_missingMessage; }

void InitPictureSystem() {
  LoadPictureIndexes(g_packLevels);
  AllocateJpegWorkArea();
}

void ShutdownPictureSystem() {
  StopPicturePreloads();
  FreeJpegWorkArea();
  FreePictureIndexes();
}

#include "graphics/picture_system.h"

#include "graphics/jpeg_decoder.h"
#include "graphics/picture_pack.h"

namespace {

int g_packLevels = 0;
int g_missingMessage = 0;

}  // namespace

void SetPicturePackLevelCount(int count) { g_packLevels = count > 0 ? count : 0; }
int GetPicturePackLevelCount() { return g_packLevels; }
void SetMissingPictureMessage(int on) { g_missingMessage = on; }
int IsMissingPictureMessageOn() { return g_missingMessage; }

void InitPictureSystem() {
  LoadPictureIndexes(g_packLevels);
  AllocateJpegWorkArea();
}

void ShutdownPictureSystem() {
  FreeJpegWorkArea();
  FreePictureIndexes();
}

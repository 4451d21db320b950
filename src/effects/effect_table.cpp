/*
 * Fills the table that turns an effect number into the object that runs it. Put builds a class
 * with the manager and stores it under its number; CreateEffectTable does this for its whole list
 * and then hands the same table to AddScreenEffects. The order of the statements matters: some
 * constructors, CEffectMaskWipe's among them, draw random numbers, so moving a line changes what
 * later code gets from the generator. Layers that run the same number share its object and
 * whatever state it keeps.
 */
#include "effects/effect_table.h"

#include "effects/animation_file.h"
#include "effects/colour_fill.h"
#include "effects/effect.h"
#include "effects/effect_shatter.h"
#include "effects/falling_snow.h"
#include "effects/layer_transitions.h"
#include "effects/light_overlays.h"
#include "effects/particle_effects.h"
#include "effects/depth_effects.h"
#include "effects/petals_rain_lines.h"
#include "effects/picture_alpha.h"
#include "effects/picture_colour.h"
#include "effects/picture_motion.h"
#include "effects/picture_moves.h"
#include "effects/picture_rotation.h"
#include "effects/picture_transitions.h"
#include "effects/plain_display.h"
#include "effects/screen_effect.h"
#include "effects/screen_snapshot.h"
#include "effects/sprite_effects.h"

namespace {

// T must be constructible from the manager alone, which is why the snow class, whose constructor
// also wants a number, enters through CEffectSnow14 and CEffectSnow57. The number indexes the
// array unchecked and must stay in 0..255; a second Put under one number would destroy the first
// object.
template <typename T>
void Put(std::array<std::unique_ptr<CEffect>, 256>& table, int number, CEffectLayerManager* manager) {
  table[number] = std::make_unique<T>(manager);
}

}  // namespace

void CreateEffectTable(CEffectLayerManager* manager, std::array<std::unique_ptr<CEffect>, 256>& table) {
  // A record also arrives at number 0 without a script asking for it: CEffectJitterDrop::Finish
  // sets the record's effect to 0.
  Put<CEffectPlain>(table, 0, manager);
  Put<CEffectNone>(table, 1, manager);
  Put<CEffectShowSnapshot>(table, 2, manager);
  Put<CEffectAlphaPicture>(table, 8, manager);
  Put<CEffectAnimatedRect>(table, 9, manager);
  Put<CEffectPetals>(table, 12, manager);
  Put<CEffectRain>(table, 13, manager);
  // When the snow sheet cannot be loaded, this constructor creates all its flakes at once and so
  // draws random numbers here. The generator's position after this line therefore depends on that
  // file.
  Put<CEffectSnow14>(table, 14, manager);
  Put<CEffectLightShafts>(table, 15, manager);
  Put<CEffectFrameCycle>(table, 19, manager);
  Put<CEffectGlowingEdges>(table, 26, manager);
  Put<CEffectWanderSprites>(table, 27, manager);
  Put<CEffectBoxZoom>(table, 36, manager);
  Put<CEffectZoomRect>(table, 37, manager);
  Put<CEffectTileScroll>(table, 39, manager);
  Put<CEffectLayerCrossFade>(table, 40, manager);
  Put<CEffectSparkle>(table, 42, manager);
  Put<CEffectJitterDrop>(table, 48, manager);
  Put<CEffectLightOrbs>(table, 51, manager);
  Put<CEffectMove>(table, 52, manager);
  Put<CEffectBackColor>(table, 54, manager);
  Put<CEffectFlickerLines>(table, 55, manager);
  Put<CEffectTilePlanes>(table, 56, manager);
  Put<CEffectSnow57>(table, 57, manager);
  Put<CEffectTransition>(table, 59, manager);
  Put<CEffectMaskTransition>(table, 60, manager);
  Put<CEffectEasedMove>(table, 61, manager);
  Put<CEffectColorFill62>(table, 62, manager);
  Put<CEffectSpriteSheet>(table, 63, manager);
  Put<CEffectRotate>(table, 64, manager);
  Put<CEffectZoom>(table, 65, manager);
  Put<CEffectHide>(table, 66, manager);
  Put<CEffectPerspectiveTilt>(table, 67, manager);
  Put<CEffectDistortCrossFade>(table, 69, manager);
  Put<CEffectSpriteParticles>(table, 70, manager);
  Put<CEffectGlowParticles>(table, 71, manager);
  Put<CEffectMaskShift>(table, 72, manager);
  Put<CEffectTakeSnapshot>(table, 73, manager);
  Put<CEffectCenterZoom>(table, 74, manager);
  Put<CEffectFrameWindow>(table, 75, manager);
  Put<CEffectMaskedLight>(table, 78, manager);
  Put<CEffectAnimationFile>(table, 79, manager);
  Put<CEffectGradientAlpha>(table, 80, manager);
  Put<CEffectShatter>(table, 81, manager);
  Put<CEffectPerspectivePlane>(table, 82, manager);
  Put<CEffectLightCurtain>(table, 83, manager);
  Put<CEffectCenterOpen>(table, 84, manager);
  Put<CEffectAngledSlide>(table, 86, manager);
  Put<CEffectLightStreaks>(table, 85, manager);
  Put<CEffectColorFill88>(table, 88, manager);
  Put<CEffectBlink>(table, 90, manager);
  Put<CEffectWaterSurface>(table, 93, manager);
  Put<CEffectEndlessScroll>(table, 94, manager);
  Put<CEffectColorFill95>(table, 95, manager);
  Put<CEffectColorCycle>(table, 96, manager);
  Put<CEffectMaskWipe>(table, 97, manager);
  Put<CEffectCellAnimation>(table, 98, manager);
  Put<CEffectColorShift>(table, 99, manager);
  Put<CEffectMapDistortFade>(table, 101, manager);
  Put<CEffectZoomTunnel>(table, 102, manager);
  Put<CEffectOrbitSprites>(table, 104, manager);
  Put<CEffectTwirl>(table, 105, manager);
  Put<CEffectJitterSprites>(table, 108, manager);
  Put<CEffectFlicker>(table, 109, manager);
  Put<CEffectGradientFade>(table, 110, manager);
  Put<CEffectBouncingSprites>(table, 111, manager);
  Put<CEffectShineSweep>(table, 112, manager);
  // Their constructors draw no random numbers, so making them last keeps the
  // generator's sequence.
  AddScreenEffects(manager, table);
}

// The mode numbers of the game: every screen is a mode from 1 to 99 with one
// screen object. The name table (index = number) names the settings keys
// ("%sClassDisable", "%sIsDefault") and the modes that settings may give by name.
#pragma once

#include <cstdint>

constexpr int kModeCount = 100;     // mode numbers 0..99; 0 names no screen
constexpr int kOverlayCount = 32;   // overlay entries per mode
constexpr int kModeLevels = 16;     // mode stack depth

// Overlay entry flag bits (the overlay's mode number stands in bits 8-15).
constexpr int32_t kOverlayCalc = 2;
constexpr int32_t kOverlayPrint = 4;
constexpr int32_t kOverlayCalcWhileFading = 32;
constexpr int32_t kOverlayPrintWhileFading = 64;

namespace mode {
constexpr int32_t kNothing = 1;
constexpr int32_t kLogo = 2;
constexpr int32_t kOpening = 3;
constexpr int32_t kTitle = 4;
constexpr int32_t kLoad = 5;
constexpr int32_t kSave = 6;
constexpr int32_t kBackLog = 7;
constexpr int32_t kListenBgm = 8;
constexpr int32_t kSelectMessage = 9;
constexpr int32_t kPrintMessage = 10;
constexpr int32_t kConfig = 12;
constexpr int32_t kSystemMenu = 13;
constexpr int32_t kOmake = 15;
constexpr int32_t kSelectCGChara = 16;
constexpr int32_t kSelectCG = 17;
constexpr int32_t kSelectScene = 18;
constexpr int32_t kSelectSceneChara = 20;
constexpr int32_t kSelectPlace = 22;
constexpr int32_t kPrintCG = 23;
constexpr int32_t kSelectMovieChara = 25;
constexpr int32_t kSelectMovie = 26;
constexpr int32_t kPrintMovie = 27;
constexpr int32_t kPrintCalendar = 30;
constexpr int32_t kSelectHeroin = 31;
constexpr int32_t kCodecError = 32;
constexpr int32_t kMiniGame = 40;
constexpr int32_t kChartMap = 51;
}  // namespace mode

// True for 1..99, the numbers that may index the mode tables.
constexpr bool IsModeNumber(int32_t mode) { return mode >= 1 && mode < kModeCount; }

// The name of a mode ("title"), or null for a number without a name.
const char* GetModeName(int32_t mode);
// The mode named (without regard to ASCII case) among numbers 1 to 50; 0 when none.
int32_t FindModeByName(const char* name);

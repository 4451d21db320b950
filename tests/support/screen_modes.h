// The modes of the product's game that have a screen: the engine screens it
// builds and the flow-chart map, for tests and fuzz targets that visit them all.
#pragma once

#include <cstdint>

#include "core/mode_table.h"

namespace testsupport {

inline constexpr int32_t kScreenModes[] = {
    mode::kNothing,     mode::kLogo,          mode::kTitle,         mode::kOpening,     mode::kConfig,
    mode::kPrintMessage, mode::kBackLog,      mode::kSelectMessage, mode::kSystemMenu,  mode::kCodecError,
    mode::kPrintMovie,  mode::kOmake,         mode::kSelectCGChara, mode::kSelectCG,    mode::kSelectSceneChara,
    mode::kSelectScene, mode::kListenBgm,     mode::kPrintCG,       mode::kLoad,        mode::kSave,
    mode::kMiniGame,    mode::kChartMap};

}  // namespace testsupport

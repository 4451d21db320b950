// The effect table: one object of every effect class under its number, made
// in ascending number order (constructors may draw random numbers, so the
// order fixes the generator's sequence). Numbers without a class stay null.
#pragma once

#include <array>
#include <memory>

class CEffect;
class CEffectLayerManager;

void CreateEffectTable(CEffectLayerManager* manager, std::array<std::unique_ptr<CEffect>, 256>& table);

#pragma once

#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/ElementPalettes.h"

// Our own palettes for the kinds the built-in table leaves out, each as long as the rules and
// tools index it. The scene's sprite list may replace any of them.
const std::vector<DesignerPalette>& DefaultDesignerPalettes();

// The scene's palettes in their order, followed by our default palette of every kind they leave
// out (two scene palettes of one kind still fail the board's creation).
std::vector<DesignerPalette> WithDefaultPalettes(const std::vector<DesignerPalette>& sceneSet);

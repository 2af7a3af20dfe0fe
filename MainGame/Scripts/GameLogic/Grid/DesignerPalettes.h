#pragma once

#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/ElementPalettes.h"

// Our own palettes for the kinds the built-in table leaves out, each as long as the rules and
// tools index it. The scene's sprite list may replace any of them.
const std::vector<DesignerPalette>& DefaultDesignerPalettes();

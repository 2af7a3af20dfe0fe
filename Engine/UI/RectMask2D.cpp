#include "Engine/UI/RectMask2D.h"

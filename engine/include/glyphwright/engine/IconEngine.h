// The whole icon resource engine.
#pragma once

#include "glyphwright/engine/IMColorTables.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMPreset.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/engine/IMTypes.h"

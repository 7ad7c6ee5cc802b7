/*
 * Fails the build if the ground mask stops being layers 14, 19 and 20.
 */
#include "game/core/LayerManager.h"

static_assert(knockabout::LayerManager::GroundMask() == ((1 << 14) | (1 << 19) | (1 << 20)));

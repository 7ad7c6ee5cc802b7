#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {

// Clips the object's children (drawing and pointer hits) to its rectangle's screen bounds.
class RectMask : public Component {};

}  // namespace engine::ui

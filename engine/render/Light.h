#pragma once
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

// The scene's directional light, shining along its object's forward. The first enabled light of
// the world lights the frame and also sets the ambient light.
class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.6f;  // 0 = shadows invisible, 1 = only ambient light in shadow
    Color ambientSky{0.42f, 0.45f, 0.52f, 1.0f};     // ambient on surfaces facing up
    Color ambientGround{0.22f, 0.2f, 0.18f, 1.0f};   // ambient on surfaces facing down
};

}  // namespace engine

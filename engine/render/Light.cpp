/*
 * Registers the light's colour, strength, shadow and ambient settings under their names, so that
 * they can be reached as component fields.
 */
#include "engine/render/Light.h"

#include "engine/scene/Registry.h"

namespace engine {

KNOCKABOUT_COMPONENT(Light) {
    r.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround);
}

}  // namespace engine

#pragma once
// GLSL bodies kept to what both GL 3.3 core and GLES 3.0 accept; GlShader adds the #version line.

namespace engine::shaders {

// Lit shaders come in variants: SHADOWS and RIM are defined to 0 or 1 before the source, because a
// software rasteriser runs both sides of every branch; features a draw does not use cost nothing.
// The light is worked out at the vertices (a wrapped diffuse for a soft terminator, a sky/ground
// ambient, a rim): the arena's faces are flat, so that is exact for them, and the fighters' round
// parts are fine enough for it; a pixel then only blends the two colours by its shadow tap.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vAmbient;  // the surface's colour where the light does not reach
out vec3 vDirect;   // what the light adds where it does
#if RIM
uniform vec3 uEyePosition;
uniform vec4 uRimColor;
uniform float uRimMin;
#endif
#if SHADOWS
uniform mat4 uLightViewProjection;
uniform float uShadowStrength;
uniform float uShadowBias;
out vec3 vShadowPosition;  // in the map, with the biased depth it is compared against
out float vShadowWeight;   // how much a shadow darkens the direct light here
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    float ndl = dot(n, uToLight);
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    vAmbient = uColor.rgb * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vDirect = uColor.rgb * uLightColor * diffuse;
#if RIM
    vec3 toEye = normalize(uEyePosition - world.xyz);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = clamp((edge - uRimMin) / max(1.0 - uRimMin, 0.001), 0.0, 1.0);
    vAmbient += uRimColor.rgb * uRimColor.a * rim;
#endif
#if SHADOWS
    // Sides turned from the light hold their own depth in the map: they are left lit.
    float facing = clamp(ndl, 0.0, 1.0);
    vec3 p = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    vShadowPosition = vec3(p.xy, p.z - uShadowBias * (2.0 - facing));
    vShadowWeight = uShadowStrength * step(0.001, facing);
#endif
    gl_Position = uViewProjection * world;
}
)";

// One bilinear comparison tap: the sampler blends four depth tests into a soft edge (more taps
// cost a software rasteriser dearly). The map's outermost texels stay at the far plane, so a
// point outside the map, or beyond its far plane, is lit.
inline constexpr const char* kLitFragment = R"(
in vec3 vAmbient;
in vec3 vDirect;
uniform float uAlpha;
layout(location = 0) out vec4 fragColor;
#if SHADOWS
in vec3 vShadowPosition;
in float vShadowWeight;
uniform sampler2DShadow uShadowMap;
#endif
void main() {
#if SHADOWS
    float shade = 1.0 - vShadowWeight * (1.0 - texture(uShadowMap, vShadowPosition));
    fragColor = vec4(vAmbient + vDirect * shade, uAlpha);
#else
    fragColor = vec4(vAmbient + vDirect, uAlpha);
#endif
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelLightViewProjection;
void main() { gl_Position = uModelLightViewProjection * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor.abgr;  // 0xRRGGBBAA read as bytes on a little-endian machine
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace engine::shaders

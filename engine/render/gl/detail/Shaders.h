#pragma once
// GLSL bodies kept to what both GL 3.3 core and GLES 3.0 accept; GlShader adds the #version line.

namespace engine::shaders {

// Lit shaders come in variants: SHADOWS and RIM are defined to 0 or 1 before the source, because a
// software rasteriser runs both sides of every branch; features a draw does not use cost nothing.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
#if RIM
out vec3 vWorldPosition;
#endif
#if SHADOWS
out vec4 vShadowPosition;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
#if RIM
    vWorldPosition = world.xyz;
#endif
#if SHADOWS
    vShadowPosition = uLightViewProjection * world;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Wrapped diffuse for a soft terminator, a sky/ground ambient, a filtered shadow map and a rim.
inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
layout(location = 0) out vec4 fragColor;

#if SHADOWS
in vec4 vShadowPosition;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform sampler2DShadow uShadowMap;

// One bilinear comparison tap: the sampler blends four depth tests into a soft edge (more taps
// cost a software rasteriser dearly). Outside the map, and on sides turned from the light (where
// the map holds their own depth), it is lit.
float ShadowFactor(float facing) {
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    float lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias * (2.0 - facing)));
    vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
    float applies = inside.x * inside.y * step(p.z, 1.0) * step(0.001, facing);
    return mix(1.0, lit, uShadowStrength * applies);
}
#endif

#if RIM
in vec3 vWorldPosition;
uniform vec3 uEyePosition;
uniform vec4 uRimColor;
uniform float uRimMin;
#endif

void main() {
    vec3 n = normalize(vNormal);
    float ndl = dot(n, uToLight);
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
#if SHADOWS
    diffuse *= ShadowFactor(clamp(ndl, 0.0, 1.0));
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = uColor.rgb * (ambient + uLightColor * diffuse);
#if RIM
    vec3 toEye = normalize(uEyePosition - vWorldPosition);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = clamp((edge - uRimMin) / max(1.0 - uRimMin, 0.001), 0.0, 1.0);
    color += uRimColor.rgb * uRimColor.a * rim;
#endif
    fragColor = vec4(color, uColor.a);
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

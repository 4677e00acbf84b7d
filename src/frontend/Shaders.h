/*
 * Two shader pairs, joined by matching in and out names. The lit vertex stage places each instance
 * in the world and sums its point lights; the fragment stage adds ambient, sun, shadow, glow and
 * fog. At half a light's range the falloff is 0.5, squared to 0.25. uPointCount is not clamped, so
 * it must stay within the 8 array slots, and ranges must be above zero. The sky pair needs no
 * vertex attributes, and its depth of 1 passes against a buffer cleared to 1 only if the depth
 * test accepts equal values.
 */
#pragma once
// GLSL 3.30 sources of the 3D renderer (turned into GLSL ES 3.00 for the browser by GlslDialect).

namespace frontend::shaders {

// Lit geometry: static environment meshes and instanced object shapes share it;
// per-instance model matrix and tint (alpha = glow) come from attributes 4..8.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
layout(location = 3) in float aEmissive;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in float aSurface;
uniform mat4 uViewProj;
// World to the sun's shadow map ([0, 1] in x, y and depth).
uniform mat4 uShadowMatrix;
// How far a point is pushed along its normal before it is looked up in the shadow map, so a
// surface does not shadow itself where its depth and the map's round differently.
uniform float uShadowNormalOffset;
// Point lights (torches, lamps): colour already scaled by intensity; light ends at its range.
// Worked out per vertex, which a software renderer affords where per pixel it would not.
const int kMaxPointLights = 8;
uniform int uPointCount;
uniform vec3 uPointPos[kMaxPointLights];
uniform vec3 uPointColour[kMaxPointLights];
uniform float uPointRange[kMaxPointLights];
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColour;
out float vEmissive;
out vec3 vPointLight;
out vec3 vShadowCoord;
flat out int vSurface;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vec3 n = normalize(vNormal);
    vPointLight = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toPoint = uPointPos[i] - world.xyz;
        float d = length(toPoint);
        float fall = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
        // Half-wrapped, so surfaces beside a torch glow a little even when turned away.
        float facing = 0.45 + 0.55 * abs(dot(n, toPoint / max(d, 1e-4)));
        vPointLight += uPointColour[i] * (fall * fall * facing);
    }
    vColour = aColour * iTint.rgb;
    vEmissive = max(aEmissive, iTint.a);
    // The map is an orthographic projection, so the coordinate is linear in the position and
    // may be worked out per vertex.
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
    vSurface = int(aSurface + 0.5);
    gl_Position = uViewProj * world;
}
)";

// uToLight must have unit length, as it is not normalised here. A back face flips its normal
// first, so both sides of a thin sheet can take sunlight. The picture is doubled so that its
// average of 0.5 leaves the colour unchanged; a texel of 0.25 gives 0.5, and mixed at 0.8 scales
// the colour by 0.6. Shadows fade over the outer twelfth of the map, and points outside it count
// as sunlit. Ambient runs from 1.0 facing up to 0.3 facing down. Fog comes last, so glowing
// surfaces fade too: 100 metres past uFogStart at density 0.01 leaves about 37% of the colour.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColour;
in float vEmissive;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform float uFogStart;
// Surface pictures, one layer per engine surface (layer 0 plain grey); each averages 0.5, so it
// adds its pattern and leaves the hue to the vertex colour.
uniform sampler2DArray uSurfaces;
uniform float uSurfaceScale;  // picture repeats per metre
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
in vec3 vPointLight;
in vec3 vShadowCoord;
flat in int vSurface;
out vec4 fragColour;
// 1 in the sun, 0 in a caster's shadow; fades to sunlit at the map's edges so its end never shows
// as a line on the ground.
float sunlight() {
    if (uShadows == 0) return 1.0;
    vec2 edge = min(vShadowCoord.xy, 1.0 - vShadowCoord.xy);
    float reach = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) * step(vShadowCoord.z, 1.0);
    return mix(1.0, texture(uShadowMap, vShadowCoord), reach);
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // The picture lies on the plane the surface faces most: one lookup, no seams on flat faces.
    vec3 a = abs(n);
    vec2 uv = a.y >= max(a.x, a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
    vec3 pattern = 2.0 * texture(uSurfaces, vec3(uv * uSurfaceScale, float(vSurface))).rgb;
    vec3 base = vColour * mix(vec3(1.0), pattern, 0.8);
    float diffuse = max(dot(n, uToLight), 0.0) * sunlight();
    // Sky-facing surfaces get more of the ambient light than those facing down.
    vec3 ambient = uAmbient * (0.65 + 0.35 * n.y);
    vec3 lit = base * (ambient + uLightColour * diffuse + vPointLight);
    vec3 colour = mix(lit, vColour * 1.1, clamp(vEmissive, 0.0, 1.0));
    if (uFog == 1) {
        float d = max(length(vWorld - uCameraPos) - uFogStart, 0.0) * uFogDensity;
        colour = mix(uFogColour, colour, clamp(exp(-d * d), 0.0, 1.0));
    }
    fragColour = vec4(colour, 1.0);
}
)";

// Sky: one screen-covering triangle; the view ray of each pixel picks the colour.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    // At the far plane: drawn after the world, the sky only shades pixels nothing covers.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's near and far points are taken back to the world, and their difference gives the
// view direction; e is its height, from -1 to 1. Ground colour is full at e = -0.2. uSunDir must
// have unit length and uSunSize be above zero, or the disc's two edges coincide. About one star
// cell in 200 lights up. Clouds are mixed in after sun and stars, so they hide both by up to 90%;
// with uClouds at 0.5 they begin at noise 0.5 and are full at 0.85. Fog takes 95% at the horizon
// and 10% from e = 0.4 upwards.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform float uSunSize;
uniform float uClouds;
uniform vec3 uCloudColour;
uniform float uStars;
uniform int uFog;
uniform vec3 uFogColour;
out vec4 fragColour;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float e = dir.y;
    vec3 c = e >= 0.0 ? mix(uHorizon, uZenith, pow(e, 0.6)) : mix(uHorizon, uGround, clamp(-e * 5.0, 0.0, 1.0));
    float s = dot(dir, uSunDir);
    float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.8), s);
    c += uSunColour * (disc + 0.25 * pow(max(s, 0.0), 24.0));
    if (e > 0.0) {
        if (uStars > 0.0) {
            vec2 cell = floor(dir.xz / (e + 0.3) * 220.0);
            float star = step(0.995, hash(cell)) * uStars * smoothstep(0.0, 0.25, e);
            c += vec3(star);
        }
        if (uClouds > 0.0) {
            vec2 uv = dir.xz / max(e, 0.08) * 1.5;
            float n = noise(uv) * 0.55 + noise(uv * 2.3) * 0.3 + noise(uv * 5.1) * 0.15;
            // Gone before the horizon: below e = 0.08 the cloud plane's projection is clamped, and
            // what showed there were pale upright streaks.
            float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.35, n) * smoothstep(0.08, 0.3, e);
            c = mix(c, uCloudColour, cover * 0.9);
        }
    }
    if (uFog == 1) c = mix(c, uFogColour, clamp(1.0 - abs(e) * 2.5, 0.0, 1.0) * 0.85 + 0.1);
    fragColour = vec4(c, 1.0);
}
)";

}  // namespace frontend::shaders

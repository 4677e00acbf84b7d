/*
 * Turns a sky material name into the colours, sun direction, cloud cover and star strength of a
 * procedural sky. skyLookFor() tries fixed names in turn and builds the match through make(),
 * which normalises the sun direction. It keeps no state and has no failure result, so callers get
 * a usable look for any name.
 */
#include "frontend/SkyLook.h"

namespace frontend {

namespace {

// Values fill SkyLook by position, so their order must follow its fields. The sun vector may have
// any length but zero: {0.3, 0.7, 0.4} is about 0.86 long and becomes roughly {0.35, 0.81, 0.47}.
SkyLook make(Rgb zenith, Rgb horizon, Rgb ground, V3 sun, Rgb sunColour, float sunSize, float clouds, Rgb cloud,
             float stars) {
    return SkyLook{zenith, horizon, ground, normalize(sun), sunColour, sunSize, clouds, cloud, stars};
}

}  // namespace

SkyLook skyLookFor(std::string_view name) {
    if (name == "MEP_Sky_01")  // bright day with scattered cumulus
        return make({0.18f, 0.42f, 0.85f}, {0.70f, 0.82f, 0.95f}, {0.35f, 0.33f, 0.30f}, {0.3f, 0.7f, 0.4f},
                    {1.0f, 0.97f, 0.85f}, 0.025f, 0.45f, {1, 1, 1}, 0);
    if (name == "MEP_Sky_02")  // overcast grey
        return make({0.45f, 0.48f, 0.52f}, {0.68f, 0.70f, 0.72f}, {0.30f, 0.30f, 0.30f}, {0.1f, 0.5f, 0.6f},
                    {0.85f, 0.85f, 0.85f}, 0.04f, 0.9f, {0.75f, 0.76f, 0.78f}, 0);
    // The small y keeps the sun low: normalised it is about 0.086, some 5 degrees above the
    // horizon.
    if (name == "MEP_Sky_03")  // low orange sunset
        return make({0.22f, 0.25f, 0.50f}, {0.98f, 0.55f, 0.25f}, {0.25f, 0.15f, 0.12f}, {-0.6f, 0.08f, -0.7f},
                    {1.0f, 0.75f, 0.4f}, 0.04f, 0.3f, {1.0f, 0.7f, 0.55f}, 0);
    if (name == "AEP_Skybox_01")  // violet dusk
        return make({0.16f, 0.10f, 0.32f}, {0.80f, 0.45f, 0.60f}, {0.18f, 0.12f, 0.18f}, {0.7f, 0.05f, 0.3f},
                    {1.0f, 0.6f, 0.7f}, 0.035f, 0.2f, {0.85f, 0.6f, 0.75f}, 0.25f);
    if (name == "AEP_Skybox_02")  // dark storm
        return make({0.10f, 0.14f, 0.16f}, {0.32f, 0.38f, 0.38f}, {0.12f, 0.13f, 0.12f}, {0.2f, 0.6f, -0.5f},
                    {0.6f, 0.65f, 0.65f}, 0.03f, 0.8f, {0.22f, 0.25f, 0.26f}, 0);
    if (name == "MEP_MoonShine")  // night with moon and stars
        return make({0.01f, 0.02f, 0.07f}, {0.07f, 0.10f, 0.20f}, {0.02f, 0.02f, 0.03f}, {0.4f, 0.5f, -0.6f},
                    {0.85f, 0.90f, 1.0f}, 0.03f, 0.1f, {0.15f, 0.17f, 0.25f}, 1.0f);
    // "MEP_MS" and anything unknown: clear morning sky.
    return make({0.25f, 0.50f, 0.90f}, {0.78f, 0.88f, 0.98f}, {0.38f, 0.36f, 0.32f}, {0.5f, 0.45f, 0.3f},
                {1.0f, 0.95f, 0.8f}, 0.03f, 0.1f, {1, 1, 1}, 0);
}

}  // namespace frontend

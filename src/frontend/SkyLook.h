#pragma once
// The look of each named sky material, drawn procedurally.
#include "frontend/MeshData.h"

#include <string_view>

namespace frontend {

struct SkyLook {
    Rgb zenith, horizon, ground;
    V3 sunDirection;       // towards the sun or moon
    Rgb sunColour;
    float sunSize = 0.02f;  // angular radius in radians
    float clouds = 0.0f;    // 0 clear .. 1 overcast
    Rgb cloudColour{1, 1, 1};
    float stars = 0.0f;     // 0 none .. 1 bright
};

// The look for a material name; an unknown name gets the first sky's look.
SkyLook skyLookFor(std::string_view materialName);

// The seven material names in sky-list order.
inline constexpr std::string_view kSkyMaterialNames[7] = {"MEP_MS",        "MEP_Sky_01",    "MEP_Sky_02", "MEP_Sky_03",
                                                          "AEP_Skybox_01", "AEP_Skybox_02", "MEP_MoonShine"};

}  // namespace frontend

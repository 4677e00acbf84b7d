#pragma once
// What the renderer needs to know about a scene's look: the sky material (by name), the ambient
// colour and fog. Lights, cameras and meshes are components (Light.h, Camera.h, MeshRenderer.h).

#include <string>

#include "engine/core/Math.h"

namespace engine {

class RenderSettings {
public:
    std::string skyMaterial;  // empty = the renderer's default sky
    Color ambientColor{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStart = 0.0f;  // metres of clear air around the camera before the fog begins
};

// The current runtime's settings.
RenderSettings& renderSettings();

}  // namespace engine

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

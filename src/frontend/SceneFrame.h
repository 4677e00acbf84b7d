#pragma once
// Everything the 3D renderer needs for one picture, gathered from the engine
// each frame so editor changes show at once. Plain data: the renderer never
// reaches into the engine itself.
#include "frontend/Mat4.h"
#include "frontend/LightPath.h"
#include "frontend/MeshData.h"

#include "engine/image/Image.h"
#include "engine/render/Surface.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace frontend {

// The simple shapes objects can be drawn with.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone };

struct MeshInstance {
    MeshShape shape = MeshShape::Box;
    Mat4 model = Mat4::identity();
    Rgb colour;
    float emissive = 0.0f;
};

// An authored mesh drawn at an object's place (uploaded once per mesh, drawn per instance).
struct CustomMeshInstance {
    engine::SharedMesh mesh;
    Mat4 model = Mat4::identity();
    Rgb colour;
};

// Everything of a scene that stands still (ground, static props, water), merged in the
// renderer's space when the scene starts; the renderer cuts it into pieces it can skip unseen.
struct StaticGeometry {
    MeshData mesh;
};

// The tiling picture of each engine surface (index = engine::Surface; Plain's and missing ones are
// null and draw plain). Shared: gathered once per scene, uploaded once by the renderer.
struct SurfacePictures {
    std::array<std::shared_ptr<const engine::Image>, engine::kSurfaceCount> pictures;
};

// A spawn point shown in the editor; group k's label comes from the marker hook.
struct SpawnMarker {
    V3 position;
    int group = 0;
    int slot = 0;
    std::string label;
    bool used = true;  // unused groups are drawn dimmed
};

// A light shining from a point in all directions; `colour` is scaled by its intensity.
struct PointLight {
    V3 position;
    Rgb colour;
    float range = 10.0f;
};
inline constexpr std::size_t kMaxPointLights = 8;  // the nearest ones to the camera are drawn

struct CameraView {
    V3 position{0, 2, 10};
    V3 forward{0, 0, -1};
    V3 up{0, 1, 0};
    float fovYDegrees = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

struct SceneFrame {
    bool showsWorld = false;  // the scene has ground: sky and fog around it; else (menus) the background
    Rgb background{0.10f, 0.11f, 0.14f};  // behind scenes that have no world (a camera's background colour)
    std::string skyMaterial;  // sky material name, e.g. "MEP_Sky_01"
    Rgb ambient{0.4f, 0.4f, 0.45f};
    Rgb lightColour{1, 0.96f, 0.88f};
    float lightIntensity = 1.0f;
    V3 lightDirection = normalize(V3{-0.4f, -0.8f, -0.3f});  // direction the light travels
    bool sunShadows = true;  // the main light casts shadows (a cheaper light path may turn them off)
    bool fog = false;
    Rgb fogColour{0.6f, 0.65f, 0.7f};
    float fogDensity = 0.02f;
    float fogStart = 0.0f;  // metres before the fog begins
    CameraView camera;
    std::vector<MeshInstance> meshes;
    std::vector<CustomMeshInstance> customMeshes;
    // Shared with the reader, which rebuilds it only when the scene's static parts change.
    std::shared_ptr<const StaticGeometry> staticGeometry;
    std::vector<SpawnMarker> markers;
    std::vector<PointLight> pointLights;  // at most kMaxPointLights, nearest to the camera
    std::shared_ptr<const SurfacePictures> surfaces;  // null: every surface plain
};

}  // namespace frontend

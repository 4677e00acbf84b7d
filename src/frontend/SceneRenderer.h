#pragma once
// Draws a SceneFrame into the bound framebuffer: the sky, the static geometry in pieces culled
// out of view, authored meshes and object shapes as instanced draws, then the spawn markers.
#include "frontend/GlProgram.h"
#include "frontend/SceneFrame.h"
#include "frontend/SurfaceTextures.h"
#include "frontend/UiFrame.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace frontend {

// One uploaded mesh with its own instance buffer.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws the mesh once per instance; `instances` holds 20 floats each (matrix, tint).
    void draw(const std::vector<float>& instances);

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instanceVbo_ = 0;
    GLsizei indexCount_ = 0;
    std::size_t instanceCapacity_ = 0;
};

class ShadowMap;

class SceneRenderer {
public:
    // How often a surface picture repeats along a metre of ground or wall.
    static constexpr float kSurfaceRepeatsPerMetre = 0.4f;

    // Needs a current GL 3.3 context.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool valid() const { return lit_.valid() && sky_.valid(); }
    // Draws into the bound framebuffer, whose size is width x height pixels. Pixels under
    // `covered` (reference units: areas an opaque interface hides) may be left undrawn.
    void render(const SceneFrame& frame, int width, int height, const std::vector<UiRect>& covered = {});
    // The combined view-projection used by the last render (marker labels project with it).
    const Mat4& lastViewProjection() const { return viewProj_; }
    // Draw calls issued by the last render, and those of its shadow pass (not among them).
    int lastDrawCalls() const { return drawCalls_; }
    int lastShadowDrawCalls() const { return shadowDrawCalls_; }
    // Whether shadows can be drawn (not where the GL refuses a depth target).
    bool shadowsAvailable() const { return shadowMap_ != nullptr; }
    // Whether the last render drew the shadow map.
    bool lastDrewShadows() const { return shadowsDrawn_; }

private:
    void maskCovered(const std::vector<UiRect>& covered, int width, int height);
    // Whether a world box shows only under the interface's covered areas (so it need not be drawn).
    bool hiddenUnderCover(const V3& min, const V3& max) const;
    void drawSky(const SceneFrame& frame, int width, int height);
    void drawObjects(const SceneFrame& frame);
    void setPointLights(const std::vector<PointLight>& lights);
    void setSurfacesAndShadows(const SceneFrame& frame);
    // The frame's meshes are gathered once and drawn twice: into the shadow map, then lit.
    void chunkStaticGeometry(const std::shared_ptr<const StaticGeometry>& geometry);
    void collectCustomMeshes(const std::vector<CustomMeshInstance>& instances);
    void collectShapes(const std::vector<MeshInstance>& meshes);
    void drawShadowMap(const SceneFrame& frame);
    // Static pieces seen through `viewProjection`; `skipCovered` also skips those under the interface.
    void drawStaticGeometry(const Mat4& viewProjection, bool skipCovered);
    void drawCustomMeshes();
    void drawShapes();
    struct Chunk {
        std::unique_ptr<GpuMesh> mesh;
        V3 min, max;
    };
    // An authored mesh uploaded once; `source` tells when the engine let it go.
    struct UploadedMesh {
        std::weak_ptr<const engine::Mesh> source;
        std::unique_ptr<GpuMesh> gpu;
        std::vector<float> instances;
    };

    GlProgram lit_;
    GlProgram sky_;
    GLuint emptyVao_ = 0;
    std::shared_ptr<const StaticGeometry> chunkedGeometry_;
    std::vector<Chunk> staticChunks_;
    std::unordered_map<const engine::Mesh*, UploadedMesh> uploaded_;
    void drawMarkers(const std::vector<SpawnMarker>& markers);
    static std::uint64_t markerKey(const std::vector<SpawnMarker>& markers);

    static constexpr int kShapeCount = 5;
    std::array<std::unique_ptr<GpuMesh>, kShapeCount> shapeMeshes_;
    std::array<std::vector<float>, kShapeCount> shapeInstances_;
    std::unique_ptr<GpuMesh> markerMesh_;
    std::uint64_t markerKey_ = 0;
    Mat4 viewProj_ = Mat4::identity();
    std::vector<UiRect> covered_;  // of the frame being drawn
    UiViewport viewport_;          // where the reference layout sits in the frame being drawn
    float viewportWidth_ = kReferenceWidth, viewportHeight_ = kReferenceHeight;
    int drawCalls_ = 0;
    std::unique_ptr<ShadowMap> shadowMap_;
    bool shadowsDrawn_ = false;
    int shadowDrawCalls_ = 0;
    SurfaceTextures surfaceTextures_;
};

// Whether any part of a box may be inside the view of a view-projection matrix.
bool boxInView(const Mat4& viewProjection, const V3& min, const V3& max);

// Projection helpers shared with the label overlay.
Mat4 viewMatrixFor(const CameraView& camera);
Mat4 projectionMatrixFor(const CameraView& camera, int width, int height);

}  // namespace frontend

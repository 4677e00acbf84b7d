#pragma once
// Draws a SceneFrame into the bound framebuffer: the sky, the static geometry in pieces culled
// out of view, authored meshes and object shapes as instanced draws, then the spawn markers.
#include "frontend/GlProgram.h"
#include "frontend/InstanceSelection.h"
#include "frontend/SceneFrame.h"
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
    std::size_t vertexCount() const { return vertexCount_; }
    // The sphere round the mesh in its own space.
    const SphereBounds& bounds() const { return bounds_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instanceVbo_ = 0;
    GLsizei indexCount_ = 0;
    std::size_t vertexCount_ = 0;
    SphereBounds bounds_;
    std::size_t instanceCapacity_ = 0;
};

class SceneRenderer {
public:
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
    // Draw calls issued by the last render.
    int lastDrawCalls() const { return drawCalls_; }
    // Vertices the last render handed to GL (each instance's counted), and the object instances it
    // left out (out of view or lost in fog).
    std::size_t lastVerticesDrawn() const { return verticesDrawn_; }
    std::size_t lastSkippedInstances() const { return skippedInstances_; }
    // Off: every mesh is drawn as authored at any distance (to compare pictures and costs).
    void setCoarseLevels(bool on) { coarseLevels_ = on; }

private:
    void maskCovered(const std::vector<UiRect>& covered, int width, int height);
    // Whether a world box shows only under the interface's covered areas (so it need not be drawn).
    bool hiddenUnderCover(const V3& min, const V3& max) const;
    void drawSky(const SceneFrame& frame, int width, int height);
    void drawObjects(const SceneFrame& frame);
    void setPointLights(const std::vector<PointLight>& lights);
    void drawStaticGeometry(const std::shared_ptr<const StaticGeometry>& geometry);
    void drawCustomMeshes(const std::vector<CustomMeshInstance>& instances, const ViewReach& reach);
    // Draws a mesh's instances that were kept, those no point light reaches without the lights.
    void drawSelected(GpuMesh& mesh, const InstanceLists& lists);
    struct Chunk {
        std::unique_ptr<GpuMesh> mesh;
        V3 min, max;
    };
    // An authored mesh uploaded once; `source` tells when the engine let it go.
    // Its levels of detail run from the mesh as authored to the coarsest (MeshCoarsening.h).
    struct UploadedMesh {
        std::weak_ptr<const engine::Mesh> source;
        std::vector<std::unique_ptr<GpuMesh>> levels;
        std::vector<float> cellSizes;  // of each level's grid
        std::vector<InstanceLists> instances;  // of each level
    };
    static UploadedMesh upload(const engine::SharedMesh& mesh);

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
    std::array<InstanceLists, kShapeCount> shapeInstances_;
    std::unique_ptr<GpuMesh> markerMesh_;
    std::uint64_t markerKey_ = 0;
    Mat4 viewProj_ = Mat4::identity();
    std::vector<UiRect> covered_;  // of the frame being drawn
    UiViewport viewport_;          // where the reference layout sits in the frame being drawn
    float viewportWidth_ = kReferenceWidth, viewportHeight_ = kReferenceHeight;
    int drawCalls_ = 0;
    std::size_t verticesDrawn_ = 0, skippedInstances_ = 0;
    GLint pointLightCount_ = 0;  // of the frame being drawn
    float pixelAngle_ = 0;       // one pixel's angle at the middle of the frame being drawn
    bool coarseLevels_ = true;
};

// Whether any part of a box may be inside the view of a view-projection matrix.
bool boxInView(const Mat4& viewProjection, const V3& min, const V3& max);

// Projection helpers shared with the label overlay.
Mat4 viewMatrixFor(const CameraView& camera);
Mat4 projectionMatrixFor(const CameraView& camera, int width, int height);

}  // namespace frontend

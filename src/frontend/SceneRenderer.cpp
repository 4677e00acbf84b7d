/*
 * Draws a SceneFrame with OpenGL, which needs a current context throughout, construction and
 * destruction included. render clears the target, masks what the interface covers and stores the
 * view values (viewProj_, pixelAngle_, covered_) that the later steps read; then come the lit
 * objects and, for scenes with a world, the sky. Static geometry is cut into pieces and culled,
 * authored meshes are sorted into instance lists by level of detail, simple shapes are instanced,
 * and markers are merged into one mesh. Uploaded buffers stay cached between frames and are
 * rebuilt when their source changes.
 */
#include "frontend/SceneRenderer.h"

#include <string>

#include "frontend/InstanceSelection.h"
#include "frontend/MeshCoarsening.h"
#include "frontend/Shaders.h"
#include "frontend/SkyLook.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace frontend {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

void setVec3(GLint loc, Rgb c) { glUniform3f(loc, c.r, c.g, c.b); }
void setVec3(GLint loc, V3 v) { glUniform3f(loc, v.x, v.y, v.z); }

MeshData shapeData(MeshShape shape) {
    switch (shape) {
    case MeshShape::Box: return toRenderMesh(engine::meshshapes::box());
    case MeshShape::Sphere: return toRenderMesh(engine::meshshapes::sphere(8, 12));
    case MeshShape::Capsule: return toRenderMesh(engine::meshshapes::capsule(8, 12));
    case MeshShape::Cylinder: return toRenderMesh(engine::meshshapes::cylinder(12));
    case MeshShape::Cone: return toRenderMesh(engine::meshshapes::cone(12));
    }
    // Reached only by a value outside the enum, which then still draws as a box.
    return toRenderMesh(engine::meshshapes::box());
}

Rgb scaled(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// At most 5 * 5 = 25 pieces, with one draw call for each piece in view: more pieces would cull
// more tightly but cost more calls.
constexpr int kStaticChunksPerSide = 5;
// A coarser version of a mesh is drawn once its grid's cells span at most this many pixels: a fight's
// crowd then costs less than half the vertices (500 figures: 497 k -> 205 k a frame) with the
// picture's figures still the same to the eye.
constexpr float kPixelsPerCell = 2.0f;

}  // namespace

// The vertex array records the whole layout, so draw() only has to bind it: attributes 0 to 3
// advance per vertex, 4 to 8 per instance. The vertices and indices are copied to GL here, so the
// MeshData may go away afterwards.
GpuMesh::GpuMesh(const MeshData& data)
    : indexCount_(static_cast<GLsizei>(data.indices.size())), vertexCount_(data.vertices.size()), bounds_(boundsOf(data)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, emissive)));
    // The index buffer's binding belongs to the vertex array, so it has to be bound while vao_ is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Must precede the pointers below: each glVertexAttribPointer call captures the array buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // An instance is 20 floats, read as five vec4 attributes; the last starts at byte 4 * 4 * 4 =
    // 64. The divisions by 20 in draw() and drawSelected() depend on the same size.
    const GLsizei istride = 20 * sizeof(float);
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(4 + i));
        glVertexAttribPointer(static_cast<GLuint>(4 + i), 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
        // Divisor 1 moves these attributes on once per instance instead of once per vertex.
        glVertexAttribDivisor(static_cast<GLuint>(4 + i), 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Expects whole groups of 20 floats per instance. The instance buffer is overwritten by each call,
// so a list lives on the GPU only for its own draw.
void GpuMesh::draw(const std::vector<float>& instances) {
    std::size_t count = instances.size() / 20;
    if (count == 0 || indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (count > instanceCapacity_) {
        // Growing at least twofold keeps reallocations rare: a capacity of 100 becomes 200 when
        // 101 instances arrive, and 500 when 500 do. It never shrinks.
        instanceCapacity_ = std::max<std::size_t>(count, instanceCapacity_ * 2);
        // The null pointer only reserves storage; the call below fills in the part that is used.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * 20 * sizeof(float)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

// The target is one step along forward, because lookAt takes a point and not a direction.
Mat4 viewMatrixFor(const CameraView& c) { return Mat4::lookAt(c.position, c.position + c.forward, c.up); }

// Forces unusable camera settings into a range that still gives a finite matrix. A height of 0
// counts as square, and the far plane stays at least 0.1 beyond the near one: near 5 with far 2
// becomes 5 and 5.1.
Mat4 projectionMatrixFor(const CameraView& c, int width, int height) {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    float fov = std::clamp(c.fovYDegrees, 1.0f, 179.0f) * kDegToRad;
    float nearZ = std::max(c.nearClip, 0.01f);
    float farZ = std::max(c.farClip, nearZ + 0.1f);
    return Mat4::perspective(fov, aspect, nearZ, farZ);
}

SceneRenderer::SceneRenderer()
    : lit_(shaders::kLitVertex, shaders::kLitFragment), sky_(shaders::kSkyVertex, shaders::kSkyFragment) {
    // The core profile refuses to draw without a bound vertex array, so the sky, which has no
    // vertex buffers, gets an empty one.
    glGenVertexArrays(1, &emptyVao_);
    // The slot is the MeshShape value itself; drawObjects indexes by the same cast, so the enum's
    // order and this count have to agree.
    for (int i = 0; i < 5; ++i) shapeMeshes_[i] = std::make_unique<GpuMesh>(shapeData(static_cast<MeshShape>(i)));
}

SceneRenderer::~SceneRenderer() { glDeleteVertexArrays(1, &emptyVao_); }

void SceneRenderer::drawStaticGeometry(const std::shared_ptr<const StaticGeometry>& geometry) {
    // Compares pointers, not contents: changed static parts must arrive in a new object, since
    // edits made inside the old one go unnoticed here. Keeping the shared pointer also stops the
    // old address from being reused.
    if (geometry != chunkedGeometry_) {
        // Cut once per change of the scene's static parts, over the square that holds them all.
        staticChunks_.clear();
        chunkedGeometry_ = geometry;
        if (geometry && !geometry->mesh.indices.empty()) {
            V3 mn, mx;
            geometry->mesh.bounds(mn, mx);
            // The square is centred on the origin, so the largest absolute coordinate sets its
            // half size: x from -30 to 80 and z within 50 give 80, hence cells 32 wide. The 1.0
            // keeps the size above zero for splitIntoChunks.
            float half = std::max({std::fabs(mn.x), std::fabs(mx.x), std::fabs(mn.z), std::fabs(mx.z), 1.0f});
            for (MeshData& piece : splitIntoChunks(geometry->mesh, kStaticChunksPerSide, half)) {
                Chunk c;
                // Measured from the piece, not from its grid cell, because triangles are assigned
                // by their centre and may hang over the cell's edge.
                piece.bounds(c.min, c.max);
                c.mesh = std::make_unique<GpuMesh>(piece);
                staticChunks_.push_back(std::move(c));
            }
        }
    }
    if (staticChunks_.empty()) return;
    std::vector<float> one;
    // The vertices are already in world space and coloured, so one identity instance in white is
    // enough.
    pushInstance(one, Mat4::identity(), {1, 1, 1}, 0);
    for (Chunk& c : staticChunks_) {
        if (!boxInView(viewProj_, c.min, c.max) || hiddenUnderCover(c.min, c.max)) continue;
        // Goes straight to the mesh rather than through drawSelected, so the full light count from
        // setPointLights applies.
        c.mesh->draw(one);
        ++drawCalls_;
        verticesDrawn_ += c.mesh->vertexCount();
    }
}

// levels, cellSizes and instances run in parallel: index i is the same level in all three.
// levelsOf returns the authored mesh first, so levels.front() always exists. The mesh must not be
// null.
SceneRenderer::UploadedMesh SceneRenderer::upload(const engine::SharedMesh& mesh) {
    UploadedMesh entry;
    entry.source = mesh;
    for (MeshLevel& level : levelsOf(toRenderMesh(*mesh))) {
        entry.levels.push_back(std::make_unique<GpuMesh>(level.mesh));
        entry.cellSizes.push_back(level.cellSize);
    }
    entry.instances.resize(entry.levels.size());
    return entry;
}

// Works in three passes: empty last frame's lists, sort each visible instance into the list of its
// mesh and level, then draw list by list. Meshes are uploaded the first time an instance names
// them.
void SceneRenderer::drawCustomMeshes(const std::vector<CustomMeshInstance>& instances, const ViewReach& reach) {
    for (auto& [key, entry] : uploaded_)
        for (InstanceLists& lists : entry.instances) lists.clear();
    for (const CustomMeshInstance& c : instances) {
        auto it = uploaded_.find(c.mesh.get());
        // The same address may hold a new mesh once the old one is gone.
        if (it == uploaded_.end() || it->second.source.expired())
            it = uploaded_.insert_or_assign(c.mesh.get(), upload(c.mesh)).first;
        UploadedMesh& entry = it->second;
        const SphereBounds& local = entry.levels.front()->bounds();
        const SphereBounds world = placed(local, c.model);
        if (!reach.mayShow(world)) {
            ++skippedInstances_;
            continue;
        }
        // The ratio of the bounding spheres gives the instance's scale: a radius of 0.5 that
        // becomes 1.0 means 2. Cells grow by the same factor, so a larger copy keeps its detail to
        // a greater distance.
        const float scale = local.radius > 0 ? world.radius / local.radius : 1.0f;
        const std::size_t level = !coarseLevels_ ? 0 : levelFor(entry.cellSizes, reach.distanceTo(world), scale, pixelAngle_, kPixelsPerCell);
        entry.instances[level].put(reach, world, c.model, c.colour, 0);
    }
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (it->second.source.expired()) {
            // Erasing releases the GPU buffers of a mesh that nobody owns any more; the loop has
            // to go on from the iterator returned, as the old one is invalid.
            it = uploaded_.erase(it);
            continue;
        }
        for (std::size_t i = 0; i < it->second.levels.size(); ++i) drawSelected(*it->second.levels[i], it->second.instances[i]);
        ++it;
    }
}

// May answer true for a box just outside a corner of the view, since each plane is tested alone;
// such a box is merely drawn for nothing. A box that reaches into the view is not rejected.
bool boxInView(const Mat4& m, const V3& mn, const V3& mx) {
    // Planes of the clip volume: w +- x, w +- y, w +- z, from the matrix rows.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            float a = m.at(3, 0) + sign * m.at(axis, 0), b = m.at(3, 1) + sign * m.at(axis, 1);
            float c = m.at(3, 2) + sign * m.at(axis, 2), d = m.at(3, 3) + sign * m.at(axis, 3);
            // The box corner furthest along the plane's normal.
            float x = a >= 0 ? mx.x : mn.x, y = b >= 0 ? mx.y : mn.y, z = c >= 0 ? mx.z : mn.z;
            // If even the furthest corner lies outside, the whole box does. With an identity
            // matrix the first plane is x + 1 >= 0: a box from x = -3 to -2 gives -2 + 1 = -1 and
            // is rejected.
            if (a * x + b * y + c * z + d < 0) return false;
        }
    return true;
}

// The order matters: the masks must follow the full clear, which would wipe them, and precede the
// drawing they hold back. The stored view values must be set before drawObjects runs.
void SceneRenderer::render(const SceneFrame& frame, int width, int height, const std::vector<UiRect>& covered) {
    drawCalls_ = 0;
    verticesDrawn_ = 0;
    skippedInstances_ = 0;
    viewport_ = UiViewport::fit(static_cast<float>(width), static_cast<float>(height));
    viewportWidth_ = static_cast<float>(width);
    viewportHeight_ = static_cast<float>(height);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    // The scissor and the depth mask also govern glClear, so both are reset before it.
    glDisable(GL_SCISSOR_TEST);
    // Both sides of a triangle have to draw, as coarseVersion keeps only one face of a slab
    // thinner than a cell.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    maskCovered(covered, width, height);
    covered_ = covered;
    Mat4 view = viewMatrixFor(frame.camera);
    Mat4 proj = projectionMatrixFor(frame.camera, width, height);
    viewProj_ = proj * view;
    // The view's height at distance 1, divided by the pixel rows: 60 degrees over 1080 rows gives
    // 2 * 0.577 / 1080 = 0.00107. At distance 100, with 2 pixels per cell, cells up to about 0.21
    // are then accepted.
    pixelAngle_ = 2.0f * std::tan(std::clamp(frame.camera.fovYDegrees, 1.0f, 179.0f) * kDegToRad * 0.5f) /
                  static_cast<float>(std::max(height, 1));
    if (!valid()) return;
    if (!frame.showsWorld) {
        // Menus and loading screens: their objects over the camera's background, no sky.
        glClearColor(frame.background.r, frame.background.g, frame.background.b, 1);
        // Clears colour only; clearing depth again would remove the masks.
        glClear(GL_COLOR_BUFFER_BIT);
        drawObjects(frame);
        return;
    }
    drawObjects(frame);
    drawSky(frame, width, height);
}

// Tells whether a box lies wholly behind one covered rectangle. Any doubt returns false, which
// costs a needless draw but never loses a visible piece.
bool SceneRenderer::hiddenUnderCover(const V3& mn, const V3& mx) const {
    if (covered_.empty()) return false;
    // The box's outline on screen, in reference units; a corner behind the eye makes it unknown.
    float x0 = kReferenceWidth, y0 = kReferenceHeight, x1 = 0, y1 = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: i = 5 (binary 101) takes the largest x, the
        // smallest y and the largest z.
        const V3 p{i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z};
        const float w = viewProj_.at(3, 0) * p.x + viewProj_.at(3, 1) * p.y + viewProj_.at(3, 2) * p.z + viewProj_.at(3, 3);
        if (w <= 1e-4f) return false;
        const V3 ndc = viewProj_.transformPoint(p);
        // Maps -1..1 to target pixels and then to reference units; y is flipped because the
        // rectangles count from the top while GL's y points up.
        const float x = viewport_.toReferenceX((ndc.x * 0.5f + 0.5f) * viewportWidth_),
                    y = viewport_.toReferenceY((0.5f - ndc.y * 0.5f) * viewportHeight_);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // One rectangle has to hold the whole outline; two adjoining ones that cover it together do
    // not count.
    for (const UiRect& r : covered_)
        if (x0 >= r.x0 && x1 <= r.x1 && y0 >= r.y0 && y1 <= r.y1) return true;
    return false;
}

void SceneRenderer::maskCovered(const std::vector<UiRect>& covered, int width, int height) {
    if (covered.empty()) return;
    // Depth 0 where the interface covers the picture: the world and the sky fail the depth test
    // there, so the pixels nobody sees are never shaded (a software renderer pays for each one).
    glEnable(GL_SCISSOR_TEST);
    glClearDepth(0.0);
    const UiViewport v = UiViewport::fit(static_cast<float>(width), static_cast<float>(height));
    for (const UiRect& r : covered) {
        // Whole pixels inside the rectangle only, so no seen pixel is lost at its edges.
        const int x0 = static_cast<int>(std::ceil(v.toTargetX(r.x0))), x1 = static_cast<int>(std::floor(v.toTargetX(r.x1)));
        const int top = static_cast<int>(std::ceil(v.toTargetY(r.y0))), bottom = static_cast<int>(std::floor(v.toTargetY(r.y1)));
        if (x1 <= x0 || bottom <= top) continue;
        // GL measures the scissor from the bottom: with a height of 720, rows 10 to 60 from the
        // top start at 660 and span 50.
        glScissor(x0, height - bottom, x1 - x0, bottom - top);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Both settings outlive this call; left as they were, the next frame's clear would fill the
    // depth with 0 or touch only the last rectangle.
    glClearDepth(1.0);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::drawSky(const SceneFrame& frame, int width, int height) {
    SkyLook look = skyLookFor(frame.skyMaterial);
    // The sky ignores the camera's position so it never shows parallax.
    CameraView atOrigin = frame.camera;
    atOrigin.position = {0, 0, 0};
    // The inverse leads from clip space back to world directions, so the sky follows the camera's
    // turning and field of view.
    Mat4 inv = (projectionMatrixFor(atOrigin, width, height) * viewMatrixFor(atOrigin)).inverse();
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, inv.m.data());
    setVec3(sky_.uniform("uZenith"), look.zenith);
    setVec3(sky_.uniform("uHorizon"), look.horizon);
    setVec3(sky_.uniform("uGround"), look.ground);
    setVec3(sky_.uniform("uSunDir"), look.sunDirection);
    // The visible sun takes on the main light's colour so light edits read in the sky too.
    Rgb sun{look.sunColour.r * frame.lightColour.r, look.sunColour.g * frame.lightColour.g,
            look.sunColour.b * frame.lightColour.b};
    setVec3(sky_.uniform("uSunColour"), sun);
    glUniform1f(sky_.uniform("uSunSize"), look.sunSize);
    glUniform1f(sky_.uniform("uClouds"), look.clouds);
    setVec3(sky_.uniform("uCloudColour"), look.cloudColour);
    glUniform1f(sky_.uniform("uStars"), look.stars);
    glUniform1i(sky_.uniform("uFog"), frame.fog ? 1 : 0);
    setVec3(sky_.uniform("uFogColour"), frame.fogColour);
    glEnable(GL_DEPTH_TEST);
    // GL_LEQUAL lets a fragment at depth 1 pass where the buffer still holds the cleared 1;
    // GL_LESS would refuse it. Masked areas hold 0 and stay untouched.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    // No buffers feed these three vertices, so the vertex shader has to produce their positions.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Needs lit_ in use, since glUniform acts on the current program. Lights past kMaxPointLights are
// ignored, so the list has to start with those that matter most. The count is remembered for
// drawSelected to restore.
void SceneRenderer::setPointLights(const std::vector<PointLight>& lights) {
    const auto count = static_cast<GLint>(std::min(lights.size(), kMaxPointLights));
    pointLightCount_ = count;
    glUniform1i(lit_.uniform("uPointCount"), count);
    for (GLint i = 0; i < count; ++i) {
        const PointLight& l = lights[static_cast<std::size_t>(i)];
        // Array elements are looked up by their full name, such as uPointPos[3].
        const std::string at = "[" + std::to_string(i) + "]";
        setVec3(lit_.uniform(("uPointPos" + at).c_str()), l.position);
        setVec3(lit_.uniform(("uPointColour" + at).c_str()), l.colour);
        glUniform1f(lit_.uniform(("uPointRange" + at).c_str()), std::max(l.range, 0.01f));
    }
}

void SceneRenderer::drawObjects(const SceneFrame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    lit_.use();
    glUniformMatrix4fv(lit_.uniform("uViewProj"), 1, GL_FALSE, viewProj_.m.data());
    // Reversed because the uniform points toward the light; a zero direction becomes straight up
    // through normalize.
    V3 toLight = normalize(-frame.lightDirection);
    setVec3(lit_.uniform("uToLight"), toLight);
    setVec3(lit_.uniform("uLightColour"), scaled(frame.lightColour, std::max(frame.lightIntensity, 0.0f)));
    setVec3(lit_.uniform("uAmbient"), frame.ambient);
    setVec3(lit_.uniform("uCameraPos"), frame.camera.position);
    glUniform1i(lit_.uniform("uFog"), frame.fog ? 1 : 0);
    setVec3(lit_.uniform("uFogColour"), frame.fogColour);
    glUniform1f(lit_.uniform("uFogDensity"), std::max(frame.fogDensity, 0.0f));
    glUniform1f(lit_.uniform("uFogStart"), std::max(frame.fogStart, 0.0f));
    setPointLights(frame.pointLights);

    drawStaticGeometry(frame.staticGeometry);
    const ViewReach reach(viewProj_, frame);
    drawCustomMeshes(frame.customMeshes, reach);

    // The lists are members, so clearing them keeps their memory for the next frame.
    for (auto& list : shapeInstances_) list.clear();
    for (const MeshInstance& m : frame.meshes) {
        const int shape = static_cast<int>(m.shape);
        shapeInstances_[shape].offer(reach, shapeMeshes_[shape]->bounds(), m.model, m.colour, m.emissive);
    }
    drawMarkers(frame.markers);
    for (int i = 0; i < kShapeCount; ++i) drawSelected(*shapeMeshes_[i], shapeInstances_[i]);
}

// Draws one mesh for both lists of instances, with at most one call for each. It changes
// uPointCount on the way and puts it back, because drawMarkers draws without setting it.
void SceneRenderer::drawSelected(GpuMesh& mesh, const InstanceLists& lists) {
    skippedInstances_ += lists.skipped;
    const GLint pointCount = lit_.uniform("uPointCount");
    for (const std::vector<float>* list : {&lists.plain, &lists.nearLights}) {
        if (list->empty()) continue;
        // The point lights' loop only for the instances one of them reaches.
        glUniform1i(pointCount, list == &lists.plain ? 0 : pointLightCount_);
        mesh.draw(*list);
        ++drawCalls_;
        // A list of 60 floats holds 60 / 20 = 3 instances, so the mesh's vertices count three
        // times.
        verticesDrawn_ += mesh.vertexCount() * (list->size() / 20);
    }
    glUniform1i(pointCount, pointLightCount_);
}

// Hashes just what shapes the merged mesh: the count, and each marker's position, slot and used
// flag. A marker property that comes to affect the drawing must be mixed in too, or its changes
// will not show. Fields go in one by one so that padding bytes cannot alter the key.
std::uint64_t SceneRenderer::markerKey(const std::vector<SpawnMarker>& markers) {
    std::uint64_t h = 1469598103934665603ull ^ markers.size();
    auto mixIn = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const SpawnMarker& m : markers) {
        mixIn(&m.position, sizeof m.position);
        mixIn(&m.slot, sizeof m.slot);
        mixIn(&m.used, sizeof m.used);
    }
    return h;
}

void SceneRenderer::drawMarkers(const std::vector<SpawnMarker>& markers) {
    if (markers.empty()) return;
    // Markers stand still: their shapes are merged into one mesh, rebuilt only when they change,
    // since a software renderer pays for every instance of an instanced draw.
    std::uint64_t key = markerKey(markers);
    if (!markerMesh_ || key != markerKey_) {
        // Converted once, on the first rebuild, and reused by later ones.
        static const MeshData post = toRenderMesh(engine::meshshapes::cylinder(5)),
                              cap = toRenderMesh(engine::meshshapes::sphere(3, 5)),
                              disc = toRenderMesh(engine::meshshapes::disc(8));
        MeshData merged;
        for (const SpawnMarker& mk : markers) {
            // The group's first slot carries a post with a glowing cap; its other slots a small disc.
            // Unused groups are grey and faint.
            Rgb colour = mk.used ? Rgb{0.25f, 0.90f, 0.45f} : Rgb{0.55f, 0.57f, 0.62f};
            if (mk.slot == 0) {
                // The product scales first and moves second, so the marker's position is not
                // scaled.
                merged.append(post, Mat4::translation(mk.position) * Mat4::scale({0.25f, 2.0f, 0.25f}), colour);
                merged.append(cap, Mat4::translation(mk.position + V3{0, 2.2f, 0}) * Mat4::scale({0.6f, 0.6f, 0.6f}),
                              colour, mk.used ? 0.9f : 0.2f);
                // The small lift keeps the disc from sharing its depth with a floor at the
                // marker's height.
                merged.append(disc, Mat4::translation(mk.position + V3{0, 0.04f, 0}) * Mat4::scale({1.6f, 1, 1.6f}),
                              colour, mk.used ? 0.5f : 0.0f);
            } else {
                merged.append(disc, Mat4::translation(mk.position + V3{0, 0.04f, 0}) * Mat4::scale({0.8f, 1, 0.8f}),
                              colour, mk.used ? 0.4f : 0.0f);
            }
        }
        markerMesh_ = std::make_unique<GpuMesh>(merged);
        markerKey_ = key;
    }
    std::vector<float> one;
    // append has already placed and coloured the shapes, so the instance adds nothing of its own.
    pushInstance(one, Mat4::identity(), {1, 1, 1}, 0);
    markerMesh_->draw(one);
    ++drawCalls_;
    verticesDrawn_ += markerMesh_->vertexCount();
}

}  // namespace frontend

#pragma once
// A simple mesh drawn at its object's place: a primitive kind and a colour. Whether any camera
// sees it is decided every frame before drawing; when no enabled camera does any longer, every
// component of the object gets onBecameInvisible.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

// Custom draws `customMesh`, authored by a scene builder.
enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Custom };

class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Cube;
    Color color = Color::white();  // tints a Custom mesh's vertex colours
    SharedMesh customMesh;         // used when mesh == Custom
    // Radius of the bounding sphere at scale 1; negative = the kind's own.
    float boundsRadius = -1;
    // A Custom mesh that never moves, changes or goes away while its scene runs (ground props):
    // the frontend may merge it with the scene's other static geometry when the scene starts.
    bool isStatic = false;

    float worldBoundsRadius() const;
    bool isVisible() const { return visible_; }

    // Subclasses that override these must call them.
    void onEnable() override;
    void onDisable() override;

private:
    friend class Visibility;
    bool visible_ = false;
    std::size_t visibilitySlot_ = 0;  // index in Visibility's list while enabled
};

class Camera;

// The enabled renderers and cameras of a runtime, and the per-frame check of who sees what.
//
// Renderers come and go by the thousand when a scene is built or torn down, so removal costs
// O(1): the renderer's slot is emptied and the list is closed up (keeping its order) when
// renderers() is read, or by the frame's check once half of it is empty.
class Visibility {
public:
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Camera& c) { cameras_.push_back(&c); }
    void remove(Camera& c) { std::erase(cameras_, &c); }
    // Called once per frame before drawing.
    void update();
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The enabled renderers in the order they were enabled.
    const std::vector<MeshRenderer*>& renderers() const;

private:
    void compact() const;

    mutable std::vector<MeshRenderer*> renderers_;  // nullptr marks an emptied slot
    mutable std::size_t holes_ = 0;
    std::vector<Camera*> cameras_;
};

}  // namespace engine

#pragma once
// Small physics scenes for tests: a flat ground (a box or a height field), boxes, balls.

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/Terrain.h"

namespace physicstest {

using namespace engine;

// A 100 m box whose top is at y = 0.
inline GameObject& boxGround(Runtime& rt, std::uint32_t layer = layers::Ground) {
    GameObject& g = rt.createObject("Ground");
    g.transform.position = {0, -0.5f, 0};
    auto& c = g.addComponent<Collider>();
    c.shape = ColliderShape::Box;
    c.size = {100, 1, 100};
    c.layer = layer;
    c.blocksNavigation = false;
    return g;
}

// A height field `size` metres square centred on the origin; height(x, z) gives each sample.
template <class F>
GameObject& terrainGround(Runtime& rt, float size, int samples, F height) {
    GameObject& g = rt.createObject("Terrain");
    auto& t = g.addComponent<Terrain>();
    t.samplesPerSide = samples;
    t.size = size;
    t.heights.resize(static_cast<std::size_t>(samples) * samples);
    for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i)
            t.heights[static_cast<std::size_t>(j) * samples + i] =
                height(-size / 2 + t.cellSize() * i, -size / 2 + t.cellSize() * j);
    auto& c = g.addComponent<Collider>();
    c.shape = ColliderShape::HeightField;
    c.layer = layers::Ground;
    c.blocksNavigation = false;
    return g;
}

inline GameObject& box(Runtime& rt, std::string name, Vec3 at, Vec3 size, std::uint32_t layer = layers::Obstacle) {
    GameObject& o = rt.createObject(std::move(name));
    o.transform.position = at;
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Box;
    c.size = size;
    c.layer = layer;
    return o;
}

inline GameObject& ball(Runtime& rt, std::string name, Vec3 at, float radius = 0.5f, float mass = 1) {
    GameObject& o = rt.createObject(std::move(name));
    o.transform.position = at;
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Sphere;
    c.radius = radius;
    o.addComponent<Rigidbody>().mass = mass;
    return o;
}

}  // namespace physicstest

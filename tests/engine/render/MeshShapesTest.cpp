#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/MeshShapes.h"

using namespace engine;

namespace {

struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    Vec3 min, max;  // the documented extents
    Vec3 inside;    // a point inside the shape, that every face looks away from
};

const ShapeCase kShapes[] = {
    {"box", [] { return meshshapes::box(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {"cone", [] { return meshshapes::cone(6); }, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {0, 0.25f, 0}},
    {"cylinder", [] { return meshshapes::cylinder(8); }, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {0, 0.5f, 0}},
    {"sphere", [] { return meshshapes::sphere(6, 8); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {"capsule", [] { return meshshapes::capsule(7, 8); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, 0, 0}},
};

TEST(MeshShapes, ExtentsAndOutwardFaces) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        Mesh m = c.make();
        ASSERT_GT(m.triangleCount(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 mn, mx;
        m.bounds(mn, mx);
        EXPECT_NEAR(mn.y, c.min.y, 1e-4f);
        EXPECT_NEAR(mx.y, c.max.y, 1e-4f);
        EXPECT_NEAR(mx.x, c.max.x, 1e-4f);
        EXPECT_GE(mn.z, c.min.z - 1e-4f);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            ASSERT_LT(m.indices[t + 2], m.vertices.size());
            Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                 d = m.vertices[m.indices[t + 2]].position;
            Vec3 face = Vec3::cross(b - a, d - a);
            if (face.lengthSquared() < 1e-12f) continue;  // the poles of a sphere hold degenerate slivers
            Vec3 centre = (a + b + d) / 3.0f;
            EXPECT_GT(Vec3::dot(face, centre - c.inside), 0) << "triangle " << t / 3 << " faces inward";
            // Each vertex normal leans the same way as its face.
            EXPECT_GT(Vec3::dot(face, m.vertices[m.indices[t]].normal), 0) << "triangle " << t / 3;
        }
    }
}

TEST(MeshShapes, DiscIsFlatAndFacesUp) {
    Mesh m = meshshapes::disc(8);
    ASSERT_EQ(m.triangleCount(), 8u);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
             d = m.vertices[m.indices[t + 2]].position;
        EXPECT_GT(Vec3::cross(b - a, d - a).y, 0);
    }
    for (const MeshVertex& v : m.vertices) EXPECT_EQ(v.position.y, 0);
}

TEST(MeshShapes, AppendPlacesTintsAndOffsetsIndices) {
    Mesh into = meshshapes::box();
    const std::size_t before = into.vertices.size();
    Mesh part = meshshapes::box();
    part.vertices[0].emissive = 0.7f;
    // Scaled 2 x 4 x 2, turned a quarter about y, moved up by 10.
    MeshPlacement at{{0, 10, 0}, yawRadians(kPi / 2), {2, 4, 2}};
    appendMesh(into, part, at, {0.5f, 0.25f, 1, 1}, 0.3f);

    ASSERT_EQ(into.vertices.size(), before * 2);
    ASSERT_EQ(into.indices.size(), part.indices.size() * 2);
    for (std::size_t i = part.indices.size(); i < into.indices.size(); ++i)
        EXPECT_GE(into.indices[i], before) << "appended triangles refer to appended vertices";
    Vec3 mn, mx;
    into.bounds(mn, mx);
    EXPECT_NEAR(mx.y, 12, 1e-4f);
    EXPECT_NEAR(mn.y, -0.5f, 1e-4f);
    const MeshVertex& first = into.vertices[before];
    EXPECT_FLOAT_EQ(first.color.g, 0.25f);
    EXPECT_FLOAT_EQ(first.emissive, 0.7f) << "a part's own glow is kept when stronger";
    EXPECT_FLOAT_EQ(into.vertices[before + 1].emissive, 0.3f);
    // The +x face of the part now faces along -z or +z (a quarter turn), and stays unit length.
    const Vec3 n = into.vertices[before].normal;
    EXPECT_NEAR(n.length(), 1, 1e-5f);
    EXPECT_NEAR(std::fabs(n.z), 1, 1e-5f);
}

TEST(MeshShapes, SquashedNormalsFollowTheSurface) {
    // A sphere of radius 0.5 squashed to an ellipsoid: at each point p its true normal is the
    // gradient of x^2/a^2 + y^2/b^2 + z^2/c^2, which a plainly rotated normal would miss.
    const Vec3 s{4, 1, 2};
    Mesh m;
    appendMesh(m, meshshapes::sphere(8, 8), {{}, {}, s});
    for (const MeshVertex& v : m.vertices) {
        Vec3 p = v.position;
        Vec3 gradient = Vec3{p.x / (s.x * s.x), p.y / (s.y * s.y), p.z / (s.z * s.z)}.normalized();
        EXPECT_NEAR(Vec3::dot(gradient, v.normal), 1, 1e-4f) << p.x << "," << p.y << "," << p.z;
    }
}

}  // namespace

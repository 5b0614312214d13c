/*
 * Checks the geometry of the built meshes: size, unit normals, winding and which shapes count as
 * flat-faced. One parameterised test runs the same checks over seven kinds, telling closed shapes
 * from flat ones by the `solid` flag, and the plain tests after it cover what differs between
 * shapes.
 */
#include "render/MeshBuilder.h"

#include <gtest/gtest.h>

namespace {

using Engine::MeshBuilder;
using Engine::MeshKind;

struct ShapeCase {
    MeshKind kind;
    glm::vec3 extent;  // half size of the bounding box
    bool solid;        // closed and convex around the origin
};

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShapes, FillsItsBoxWithValidOutwardTriangles) {
    const ShapeCase& c = GetParam();
    Engine::MeshData m = MeshBuilder::Build(c.kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Turned inside out, so that the first vertex replaces both bounds.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], c.extent[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-4f) << "axis " << axis;
    }
    int facing = 0, degenerate = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i], m.vertices.size());
        ASSERT_LT(m.indices[i + 1], m.vertices.size());
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  d = m.vertices[m.indices[i + 2]].position;
        // The cross product points to the side from which the corners run counter-clockwise, so
        // its sign against `away` tests the winding.
        glm::vec3 n = glm::cross(b - a, d - a);
        // The length is twice the triangle's area; a collapsed triangle has no direction to test,
        // so it is counted apart.
        if (glm::length(n) < 1e-7f) {
            ++degenerate;
            continue;
        }
        // Outwards: away from the centre for closed shapes, along the stated normal for flat ones.
        glm::vec3 away = c.solid ? (a + b + d) / 3.0f : m.vertices[m.indices[i]].normal;
        EXPECT_GT(glm::dot(n, away), 0.0f) << "triangle " << i / 3;
        // Only the first corner's normal is compared here; the total is checked after the loop.
        if (glm::dot(n, m.vertices[m.indices[i]].normal) > 0.0f) ++facing;
    }
    // Each triangle must have either faced its normal or collapsed.
    EXPECT_EQ(facing + degenerate, static_cast<int>(m.indices.size() / 3));
}

// The capsule is half as wide as it is tall, and the flat shapes have no extent along their
// normal.
INSTANTIATE_TEST_SUITE_P(AllShapes, MeshBuilderShapes,
                         ::testing::Values(ShapeCase{MeshKind::Box, glm::vec3(0.5f), true},
                                           ShapeCase{MeshKind::RoundedBox, glm::vec3(0.5f), true},
                                           ShapeCase{MeshKind::Cylinder, glm::vec3(0.5f), true},
                                           ShapeCase{MeshKind::Sphere, glm::vec3(0.5f), true},
                                           ShapeCase{MeshKind::Capsule, glm::vec3(0.25f, 0.5f, 0.25f), true},
                                           ShapeCase{MeshKind::Plane, glm::vec3(0.5f, 0.0f, 0.5f), false},
                                           ShapeCase{MeshKind::Quad, glm::vec3(0.5f, 0.5f, 0.0f), false}));

TEST(MeshBuilderTest, FlatShapesFaceTheirStatedWay) {
    for (const auto& v : MeshBuilder::Plane().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    for (const auto& v : MeshBuilder::Quad().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

TEST(MeshBuilderTest, OnlyShapesWithOneNormalPerTriangleAreFlatFaced) {
    struct Case {
        MeshKind kind;
        bool flat;
    };
    const Case cases[] = {{MeshKind::Box, true},         {MeshKind::Plane, true},     {MeshKind::Quad, true},
                          {MeshKind::RoundedBox, false}, {MeshKind::Cylinder, false}, {MeshKind::Sphere, false},
                          {MeshKind::Capsule, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MeshBuilder::FlatFaced(MeshBuilder::Build(c.kind)), c.flat) << static_cast<int>(c.kind);
    Engine::MeshData bent = MeshBuilder::Plane();
    // This is the second corner of the first triangle, so that triangle now has two different
    // normals.
    bent.vertices[bent.indices[1]].normal = glm::normalize(glm::vec3(0.1f, 1.0f, 0.0f));
    EXPECT_FALSE(MeshBuilder::FlatFaced(bent)) << "one corner's normal differs";
}

TEST(MeshBuilderTest, RoundedBoxNormalsTurnAroundItsEdges) {
    Engine::MeshData m = MeshBuilder::RoundedBox(0.2f, 3);
    // A sharp-edged box has normals along one axis each; a normal leaning along both x and y shows
    // a rounded edge.
    bool diagonal = false;
    for (const auto& v : m.vertices)
        if (std::abs(v.normal.x) > 0.3f && std::abs(v.normal.y) > 0.3f) diagonal = true;
    EXPECT_TRUE(diagonal);
    // Fewer than 65536 vertices can all be numbered by 16-bit indices.
    EXPECT_LT(m.vertices.size(), 65536u);
}

}  // namespace

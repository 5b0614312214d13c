/*
 * Checks the box geometry that stands alone from any world: overlap, bounds, closest point,
 * containment and ray entry. The tests build their boxes through one helper and compare the
 * results with values worked out by hand, mostly for boxes turned 45 degrees, where a half extent
 * of 1 reaches sqrt(2) along the world axes.
 */
#include "engine/physics/OrientedBox.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine::OrientedBox;

// Takes full edge lengths and angles in degrees. The axes are turned unit vectors, so they stay
// perpendicular and of length 1, and the half extents alone carry the size.
OrientedBox Box(glm::vec3 center, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
    OrientedBox b;
    const glm::quat q = Engine::Transform::FromEuler(euler);
    b.center = center;
    b.axes[0] = q * glm::vec3(1, 0, 0);
    b.axes[1] = q * glm::vec3(0, 1, 0);
    b.axes[2] = q * glm::vec3(0, 0, 1);
    b.halfExtents = size * 0.5f;
    return b;
}

struct OverlapCase {
    const char* what;
    OrientedBox a;
    OrientedBox b;
    bool overlaps;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, SeparatingAxes) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps) << c.what;
    // Overlap must not depend on which box is asked.
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps) << c.what << " (swapped)";
}

// A plank along the x-z diagonal: its world bounds reach far beyond the plank itself.
const OrientedBox kPlank = Box({0, 0, 0}, {4, 1, 0.2f}, {0, 45, 0});

// Touching faces do not count as overlap. A unit box turned 45 degrees reaches 0.71, so with the
// other's 0.5 the limit is 1.21: 1.1 overlaps and 1.25 does not. Each turned rod reaches 0.14 in
// y, so the rods part at 0.28, between the tested 0.25 and 0.3.
INSTANTIATE_TEST_SUITE_P(
    Boxes, OverlapTest,
    ::testing::Values(
        OverlapCase{"aligned, overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({0.9f, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"aligned, apart", Box({0, 0, 0}, {1, 1, 1}), Box({1.1f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"aligned, faces touching", Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"one inside the other", Box({0, 0, 0}, {4, 4, 4}), Box({0.5f, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"turned 45, corner reaches in", Box({0, 0, 0}, {1, 1, 1}), Box({1.1f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
                    true},
        OverlapCase{"turned 45, corner short", Box({0, 0, 0}, {1, 1, 1}), Box({1.25f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
                    false},
        // Bounds overlap here; only the plank's own face axis separates them.
        OverlapCase{"beside a diagonal plank", kPlank, Box({1.5f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"on a diagonal plank", kPlank, Box({1.0f, 0, 0}, {1, 1, 1}), true},
        // Two crossing rods turned about their own long axes: only the cross product of the long
        // axes (world y) separates them, so the edge axes must be tested.
        OverlapCase{"crossing rods, apart", Box({0, 0, 0}, {4, 0.2f, 0.2f}, {45, 0, 0}),
                    Box({0, 0.3f, 0}, {0.2f, 0.2f, 4}, {0, 0, 45}), false},
        OverlapCase{"crossing rods, touching", Box({0, 0, 0}, {4, 0.2f, 0.2f}, {45, 0, 0}),
                    Box({0, 0.25f, 0}, {0.2f, 0.2f, 4}, {0, 0, 45}), true}));

TEST(OrientedBox, BoundsCoverTurnedBox) {
    glm::vec3 min, max;
    Box({1, 2, 3}, {2, 2, 2}, {0, 45, 0}).Bounds(min, max);
    // The turn is about y, so x and z reach sqrt(2) from the centre while y keeps its half extent
    // of 1.
    const float r = std::sqrt(2.0f);
    EXPECT_NEAR(min.x, 1 - r, 1e-5f);
    EXPECT_NEAR(max.x, 1 + r, 1e-5f);
    EXPECT_NEAR(min.y, 1, 1e-5f);
    EXPECT_NEAR(max.y, 3, 1e-5f);
    EXPECT_NEAR(min.z, 3 - r, 1e-5f);
    EXPECT_NEAR(max.z, 3 + r, 1e-5f);
}

TEST(OrientedBox, ClosestPointIsThePointItselfInsideAndOnTheSurfaceOutside) {
    const OrientedBox b = Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0});
    const glm::vec3 inside(0.3f, -0.2f, 0.4f);
    // Compared exactly: an inside point must come back unchanged, without rounding.
    EXPECT_EQ(b.ClosestPoint(inside), inside);
    // Straight out along the box's own x axis: the nearest point is the face centre.
    const glm::vec3 outward = b.axes[0] * 5.0f;
    // The distance 5 along the axis is clamped to the half extent 1.
    const glm::vec3 p = b.ClosestPoint(outward);
    EXPECT_NEAR(glm::length(p - b.axes[0]), 0.0f, 1e-5f);
    // Beyond a corner: the corner itself.
    const glm::vec3 corner = b.axes[0] + b.axes[1] + b.axes[2];
    EXPECT_NEAR(glm::length(b.ClosestPoint(corner * 3.0f) - corner), 0.0f, 1e-5f);
}

TEST(OrientedBox, ContainsIncludesTheSurface) {
    const OrientedBox b = Box({0, 0, 0}, {2, 2, 2});
    // The surface belongs to the box here, unlike in Overlaps, where touching is not enough.
    EXPECT_TRUE(b.Contains({1, 0, 0}));
    EXPECT_TRUE(b.Contains({0.5f, 0.5f, -0.5f}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
}

TEST(OrientedBox, RayEntryMeasuresToTheEntryFace) {
    const OrientedBox b = Box({0, 0, 10}, {2, 2, 2}, {0, 45, 0});
    float d = 0;
    ASSERT_TRUE(b.RayEntry({0, 0, 0}, {0, 0, 1}, 100.0f, d));
    // The box stands edge-on to the ray, so the entry is at 10 - 1.41 = 8.59.
    EXPECT_NEAR(d, 10 - std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(b.RayEntry({0, 0, 0}, {0, 0, 1}, 5.0f, d)) << "beyond the length";
    EXPECT_FALSE(b.RayEntry({0, 0, 0}, {0, 0, -1}, 100.0f, d)) << "pointing away";
    // The turned box reaches only 1.41 sideways, short of x = 3.
    EXPECT_FALSE(b.RayEntry({3, 0, 0}, {0, 0, 1}, 100.0f, d)) << "passing beside";
}

}  // namespace

/*
 * Checks the transform arithmetic: world values against local ones under a parent, Euler angles
 * against quaternions, look rotations, and conversion of points and directions. Objects come from
 * the fixture's World, while the pure conversions are called as static functions of Transform.
 * Angles are in degrees, forward is +Z, up is +Y and right is +X. Rotations are compared as
 * quaternions where several angle triples can describe the same turn.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/World.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

// A quaternion and its negative describe the same rotation, hence the absolute value of the dot
// product. The dot is the cosine of half the angle between the two, so a limit of 1 - 1e-5 allows
// a difference of about half a degree.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_GT(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f - 1e-5f);
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

struct ReparentCase {
    const char* what;
    Pose parent;
    Pose child;
};

class TransformTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(TransformTest, SetParentKeepsWorldValuesByDefault) {
    // For "scaled parent" the child's world position (0, 3, 0) has to become the local position
    // ((0 - 1) / 2, 3 / 4, 0 / 0.5) = (-0.5, 0.75, 0), so that the parent's scale and offset lead
    // back to where it was.
    const ReparentCase cases[] = {
        {"moved parent", {{3, 1, -2}, {0, 0, 0}, {1, 1, 1}}, {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}},
        {"turned parent", {{0, 0, 5}, {0, 90, 0}, {1, 1, 1}}, {{2, 0, 0}, {10, 20, 30}, {1, 1, 1}}},
        {"scaled parent", {{1, 0, 0}, {0, 0, 0}, {2, 4, 0.5f}}, {{0, 3, 0}, {0, 45, 0}, {1, 2, 3}}},
        {"turned, scaled parent", {{-4, 2, 1}, {30, 200, 10}, {2, 2, 2}}, {{1, 1, 1}, {300, 15, 80}, {3, 3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = world.CreateObject("Parent");
        parent->transform.localPosition = c.parent.position;
        parent->transform.SetLocalEulerAngles(c.parent.euler);
        parent->transform.localScale = c.parent.scale;
        GameObject* child = world.CreateObject("Child");
        // The child has no parent yet, so these world values and its local ones are the same, and
        // setting localScale sets its world scale.
        child->transform.SetPosition(c.child.position);
        child->transform.SetEulerAngles(c.child.euler);
        child->transform.localScale = c.child.scale;
        // Taken before the parent changes, as the reference for both the attach and the detach
        // below.
        const glm::quat rotation = child->transform.Rotation();

        child->transform.SetParent(&parent->transform);
        EXPECT_EQ(child->Parent(), parent);
        ExpectNear(child->transform.Position(), c.child.position);
        ExpectSameRotation(child->transform.Rotation(), rotation);
        ExpectNear(child->transform.LossyScale(), c.child.scale);

        child->transform.SetParent(nullptr);
        EXPECT_EQ(child->Parent(), nullptr);
        ExpectNear(child->transform.Position(), c.child.position);
        ExpectSameRotation(child->transform.Rotation(), rotation);
        // Without a parent the local scale is the world scale, so undoing the parent's scale has
        // to show in the stored field itself.
        ExpectNear(child->transform.localScale, c.child.scale);
    }
}

TEST_F(TransformTest, SetParentWithoutKeepingWorldValuesKeepsTheLocalOnes) {
    GameObject* parent = world.CreateObject("Parent");
    parent->transform.localPosition = {10, 0, 0};
    GameObject* child = world.CreateObject("Child");
    child->transform.localPosition = {1, 2, 3};

    // With false the local position stays (1, 2, 3) and the world position moves by the parent's
    // offset: 10 + 1 = 11 on X.
    child->transform.SetParent(&parent->transform, false);
    ExpectNear(child->transform.localPosition, {1, 2, 3});
    ExpectNear(child->transform.Position(), {11, 2, 3});
    EXPECT_EQ(child->transform.GetSiblingIndex(), 0u);
    EXPECT_EQ(parent->transform.Find("Child"), &child->transform);
    // The child already hangs under this parent, so the call would close a loop in the hierarchy
    // and is refused.
    EXPECT_THROW(parent->transform.SetParent(&child->transform), std::logic_error);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    // Angles wrap by whole turns: -90 + 360 = 270, 450 - 360 = 90, 720 becomes 0. The tiny -1e-6
    // is the hard case: adding 360 rounds to exactly 360 in a float, which lies outside the range,
    // so it has to read as 0.
    const std::pair<glm::vec3, glm::vec3> cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{-90, 0, 0}, {270, 0, 0}},       {{0, 450, 0}, {0, 90, 0}},
        {{0, -30, 720}, {0, 330, 0}}, {{30, 45, 60}, {30, 45, 60}},     {{0, 360, 0}, {0, 0, 0}},
        {{0, -1e-6f, 0}, {0, 0, 0}},  {{10, -170, -5}, {10, 190, 355}},
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(testing::Message() << given.x << "," << given.y << "," << given.z);
        GameObject* o = world.CreateObject("Turned");
        o->transform.SetEulerAngles(given);
        const glm::vec3 read = o->transform.EulerAngles();
        ExpectNear(read, expected, 1e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
            // Negative zero passes the >= 0 check above, so the sign bit is tested separately.
            EXPECT_FALSE(std::signbit(read[i]));
        }
    }
}

TEST_F(TransformTest, EulerAnglesRoundTripEveryRotationOnAGrid) {
    // The grid has 9 * 7 * 5 = 315 rotations. It includes X at -90 and 90, where turns about Y and
    // Z act on the same axis and many angle triples give one rotation.
    for (float x = -180; x <= 180; x += 45)
        for (float y = -180; y <= 180; y += 60)
            for (float z = -180; z <= 180; z += 75) {
                const glm::quat q = Transform::FromEuler({x, y, z});
                const glm::vec3 read = Transform::ToEuler(q);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(read[i], 0.0f);
                    EXPECT_LT(read[i], 360.0f);
                }
                // The angles read back may differ from x, y and z, so the check is that they build
                // the same rotation.
                ExpectSameRotation(Transform::FromEuler(read), q);
            }
}

TEST_F(TransformTest, EulerAnglesTurnAboutZThenXThenY) {
    GameObject* o = world.CreateObject("Car");
    // With the opposite order, the yaw would take forward to (1, 0, 0) and the turn about X would
    // leave it there, so this pair of angles tells the two orders apart.
    o->transform.SetEulerAngles({90, 90, 0});
    // Pitching down first, then yawing, leaves forward pointing down.
    ExpectNear(o->transform.Forward(), {0, -1, 0});
    o->transform.SetEulerAngles({0, 90, 0});
    ExpectNear(o->transform.Forward(), {1, 0, 0});
    ExpectNear(o->transform.Right(), {0, 0, -1});
    ExpectNear(o->transform.Up(), {0, 1, 0});
}

TEST_F(TransformTest, LookRotationFacesTheDirectionAndTheZeroVectorGivesIdentity) {
    // glm::quat takes w first here, so (1, 0, 0, 0) is the identity.
    ExpectSameRotation(Transform::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
    ExpectNear(Transform::ToEuler(Transform::LookRotation({1, 0, 0})), {0, 90, 0});
    // The length of the direction has no effect: (0, 0, -3) gives a forward of (0, 0, -1).
    ExpectNear(Transform::LookRotation({0, 0, -3}) * glm::vec3(0, 0, 1), {0, 0, -1});
    // Straight up is parallel to the up axis, where a cross product of the two is zero, and
    // forward still has to land on the direction.
    ExpectNear(Transform::LookRotation({0, 5, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});

    GameObject* o = world.CreateObject("Camera");
    o->transform.localPosition = {1, 0, 1};
    // Looking at its own position gives a zero direction, which falls under the identity rule
    // above.
    o->transform.LookAt({1, 0, 1});
    ExpectSameRotation(o->transform.Rotation(), glm::quat(1, 0, 0, 0));
    // The direction is target minus position: (1, 0, -4) - (1, 0, 1) = (0, 0, -5).
    o->transform.LookAt({1, 0, -4});
    ExpectNear(o->transform.Forward(), {0, 0, -1});
}

TEST_F(TransformTest, PointsAndDirectionsConvertBothWays) {
    GameObject* parent = world.CreateObject("Lot");
    parent->transform.localPosition = {5, 0, 0};
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    parent->transform.localScale = {2, 2, 2};
    GameObject* child = world.CreateObject("Seat", &parent->transform);
    child->transform.localPosition = {0, 0, 1};

    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0),
    // then moved by (5, 0, 0) to (7, 0, 0).
    ExpectNear(child->transform.Position(), {7, 0, 0});
    ExpectNear(parent->transform.TransformPoint({0, 0, 1}), {7, 0, 0});
    // The inverse undoes the steps in reverse order: subtract 5, turn back to (0, 0, 2), divide by
    // 2.
    ExpectNear(parent->transform.InverseTransformPoint({7, 0, 0}), {0, 0, 1});
    // Directions turn with the object but ignore its position and scale.
    ExpectNear(parent->transform.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->transform.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(child->transform.LossyScale(), {2, 2, 2});
}

}  // namespace
}  // namespace Engine

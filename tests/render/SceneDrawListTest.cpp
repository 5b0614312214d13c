/*
 * Checks how a loaded scene is turned into lists for drawing. The fixture loads a scene and
 * advances it one step; a test may then change objects before it builds the list and counts or
 * inspects the entries. Shapes are grouped by mesh kind, with opaque and translucent ones apart,
 * beside shadows, labels, canvases, a camera and the light.
 */
#include "render/SceneDrawList.h"

#include "engine/assets/Material.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "render/ProceduralAnimation.h"

#include <gtest/gtest.h>

namespace {

using Engine::MeshKind;

class SceneDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the scene must be loaded into the world before the step, and the
        // tests build their list after both.
        world = std::make_unique<Engine::World>(Engine::WorldOptions{LUMO_TEST_FIXTURES "/render", ""});
        ASSERT_TRUE(world->LoadSceneFileNow(LUMO_TEST_FIXTURES "/render/scenes/fixture.json").empty());
        world->Process(1.0 / 120.0);
    }
    // Counts opaque shapes only; a translucent one has to be looked up in its own list.
    std::size_t Count(MeshKind k) const { return list.opaque[static_cast<std::size_t>(k)].size(); }
    // Passing null builds the list without poses, so shapes are drawn where the tree puts them.
    void Build() { list.Build(*world, nullptr); }

    std::unique_ptr<Engine::World> world;
    Engine::SceneDrawList list;
};

TEST_F(SceneDrawListTest, GathersShapesByKindWithShadowsLabelsAndCanvases) {
    Build();
    EXPECT_EQ(Count(MeshKind::Plane), 1u);
    EXPECT_EQ(Count(MeshKind::RoundedBox), 1u);
    EXPECT_EQ(Count(MeshKind::Box), 1u);
    EXPECT_EQ(Count(MeshKind::Capsule), 1u);
    EXPECT_EQ(Count(MeshKind::Sphere), 1u);
    EXPECT_EQ(list.InstanceCount(), 5u);
    EXPECT_EQ(list.shadows.size(), 3u) << "the two cars and the body; not the ground or the head";
    ASSERT_EQ(list.labels.size(), 1u);
    EXPECT_EQ(list.labels[0].text->GetText(), "洗牌");
    EXPECT_EQ(list.canvases.size(), 1u);
    ASSERT_NE(list.camera, nullptr);
    EXPECT_FLOAT_EQ(list.light.shadowStrength, 0.6f);
}

TEST_F(SceneDrawListTest, WorldMatricesFollowTheHierarchyAndColoursTheMaterial) {
    Build();
    const Engine::MeshInstance& body = list.opaque[static_cast<std::size_t>(MeshKind::Capsule)][0];
    // Column 3 of the model matrix is the world position; column 1, row 1 below is the vertical
    // scale, as the body is not turned.
    EXPECT_NEAR(body.model[3].x, 0.0f, 1e-5f);
    EXPECT_NEAR(body.model[3].y, 0.55f, 1e-5f);
    EXPECT_NEAR(body.model[3].z, -2.0f, 1e-5f);
    EXPECT_NEAR(body.model[1].y, 1.1f, 1e-5f);
    const Engine::MeshInstance& red = list.opaque[static_cast<std::size_t>(MeshKind::RoundedBox)][0];
    // 0xE0 is 224, so the expected red is about 0.878. The tolerance is smaller than one colour
    // step of 1/255, about 0.0039.
    EXPECT_NEAR(red.color.x, 0xE0 / 255.0f, 1e-3f);
}

TEST_F(SceneDrawListTest, HiddenDisabledAndTranslucentShapesAreSortedOut) {
    // Three separate ways out of the opaque lists follow: an inactive object, a disabled renderer
    // on an active object, and a material with an alpha below 1.
    world->Find("RedCar")->SetActive(false);
    world->Find("BlueCar")->GetComponent<Engine::MeshRenderer>()->enabled = false;
    auto glass = std::make_shared<Engine::Material>();
    glass->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
    world->Find("Figure/Head")->GetComponent<Engine::MeshRenderer>()->material = glass;
    Build();
    EXPECT_EQ(Count(MeshKind::RoundedBox), 0u);
    EXPECT_EQ(Count(MeshKind::Box), 0u);
    EXPECT_EQ(Count(MeshKind::Sphere), 0u);
    EXPECT_EQ(list.translucent[static_cast<std::size_t>(MeshKind::Sphere)].size(), 1u);
    // Of the three shadows in the untouched scene, those of the two cars are gone and the body's
    // is left.
    EXPECT_EQ(list.shadows.size(), 1u);
}

TEST_F(SceneDrawListTest, ShapesInsideACanvasAreLeftToTheUi) {
    Engine::GameObject* inside = world->CreateObject("Stray", &world->Find("Canvas")->transform);
    inside->AddComponent<Engine::MeshRenderer>();
    Build();
    // The one box is the blue car; a stray drawn as a box would make it two.
    EXPECT_EQ(Count(MeshKind::Box), 1u);
}

TEST_F(SceneDrawListTest, PosesMoveWhatIsDrawnButNotTheTree) {
    Engine::World& w = *world;
    // Thirty steps make 0.25 s, time enough for the walk to lift the body measurably.
    for (int i = 0; i < 30; ++i) w.Process(1.0 / 120.0);
    list.Build(w, w.GetSystem<Engine::ProceduralAnimation>());
    const Engine::MeshInstance& body = list.opaque[static_cast<std::size_t>(MeshKind::Capsule)][0];
    // The resting height is 0.55, so the pose must add more than 0.01, while the transform below
    // still holds 0.55.
    EXPECT_GT(body.model[3].y, 0.56f);
    EXPECT_FLOAT_EQ(w.Find("Figure/Body")->transform.Position().y, 0.55f);
}

}  // namespace

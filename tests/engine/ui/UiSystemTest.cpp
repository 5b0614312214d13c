/*
 * Checks which points count as being over the UI and in what order canvases are tested. The tests
 * build small canvases in code in an otherwise empty world and query its UiSystem without running
 * a frame. One query takes a point directly, while the other uses the position last reported by
 * the pointer calls.
 */
#include "engine/ui/UiSystem.h"

#include "UiTestObjects.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using UiTest::MakeCanvas;
using UiTest::MakeImage;
using UiTest::MakeRect;

TEST(UiSystemTest, ThePointerIsOverTheUiOverAnImageAndNotOverEmptyCanvas) {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    GameObject* canvas = MakeCanvas(world);
    // Covers x 40 to 340 and y 40 to 140, so (100, 80) is inside and (100, 500) is below it.
    MakeImage(world, canvas, "Coins", {40, 40}, {300, 100});
    EXPECT_FALSE(ui.IsPointerOverUi()) << "no pointer yet";

    ui.PointerMove({100, 80});
    EXPECT_TRUE(ui.IsPointerOverUi());
    ui.PointerMove({100, 500});
    EXPECT_FALSE(ui.IsPointerOverUi());
    // The return value tells whether the press landed on the UI. The release that follows ends
    // this press before the next one starts.
    EXPECT_FALSE(ui.PointerDown({100, 500}));
    ui.PointerUp({100, 500});
    EXPECT_TRUE(ui.PointerDown({100, 80}));
}

TEST(UiSystemTest, OnlyShownElementsThatTakePointerInputCount) {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    GameObject* canvas = MakeCanvas(world);
    GameObject* caption = MakeRect(world, canvas, "Caption", {0, 0}, {500, 100});
    Text* text = caption->AddComponent<Text>();
    GameObject* image = MakeImage(world, canvas, "Icon", {0, 200}, {100, 100});
    // Created without a canvas above it, so its text is in world space. It must not count as UI
    // even with raycastTarget on, which the check after hiding the canvas relies on.
    GameObject* label = world.CreateObject("GarageCount");
    Text* worldLabel = label->AddComponent<Text>();
    worldLabel->raycastTarget = true;

    EXPECT_FALSE(ui.IsOverUi({50, 50})) << "labels take no input by default";
    text->raycastTarget = true;
    EXPECT_TRUE(ui.IsOverUi({50, 50}));
    EXPECT_TRUE(ui.IsOverUi({50, 250}));
    image->SetActive(false);
    EXPECT_FALSE(ui.IsOverUi({50, 250}));
    // The caption stays active itself; hiding its canvas is enough to take it out of the test.
    canvas->SetActive(false);
    EXPECT_FALSE(ui.IsOverUi({50, 50}));
    EXPECT_TRUE(worldLabel->IsWorldSpace());
    EXPECT_FALSE(text->IsWorldSpace());
    EXPECT_TRUE(ui.CanvasesTopmostFirst().empty());
}

TEST(UiSystemTest, CanvasesAreTestedTopmostFirst) {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    // A and C tie at order 1, and the one created later comes first. Inner has the highest order
    // but is moved under B, so it gets no entry of its own.
    GameObject* a = MakeCanvas(world, "A", 1);
    GameObject* b = MakeCanvas(world, "B", 0);
    GameObject* c = MakeCanvas(world, "C", 1);
    GameObject* inner = MakeCanvas(world, "Inner", 9);
    inner->transform.SetParent(&b->transform);
    const std::vector<Canvas*> order = ui.CanvasesTopmostFirst();
    ASSERT_EQ(order.size(), 3u) << "a canvas inside another is part of it";
    EXPECT_EQ(order[0]->gameObject, c);
    EXPECT_EQ(order[1]->gameObject, a);
    EXPECT_EQ(order[2]->gameObject, b);
}

TEST(UiSystemTest, ACanvasWithAnotherReferenceSizeIsHitInItsOwnUnits) {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    GameObject* canvas = MakeCanvas(world);
    canvas->GetComponent<Canvas>()->referenceResolution = {540, 960};
    MakeImage(world, canvas, "Corner", {0, 0}, {100, 100});
    // 100 of its units are 200 of the game's reference units on any screen.
    EXPECT_TRUE(ui.IsOverUi({190, 190}));
    // Halved into canvas units, x = 210 is 105, just past the image's edge at 100, while 190 is 95
    // and inside.
    EXPECT_FALSE(ui.IsOverUi({210, 190}));
}

}  // namespace
}  // namespace Engine

/*
 * Checks how anchors, pivot, offset, size and scale turn into a rectangle in canvas units, and how
 * those units relate to screen pixels. A table of placements runs through one parameterised test
 * on a 1080 by 1920 canvas with y growing downwards. The other tests nest objects under a scaled
 * parent, shrink a rectangle to nothing, widen the screen and convert points both ways.
 * PointerInput holds the screen size and is the yardstick for the conversions.
 */
#include "engine/ui/RectTransform.h"

#include "UiTestObjects.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using UiTest::MakeCanvas;
using UiTest::MakeRect;

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// The cases fill these members by position, so swapping two vec2 members would still compile and
// silently change what each case means.
struct PlacementCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size, scale;
    glm::vec2 min, max;
};

class RectPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RectPlacement, PlacesTheRectangleOnTheCanvas) {
    const PlacementCase& c = GetParam();
    World world;
    GameObject* canvas = MakeCanvas(world);
    GameObject* o = world.CreateObject("Box", &canvas->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    o->transform.localScale = glm::vec3(c.scale, 1.0f);
    SCOPED_TRACE(c.what);
    ExpectRect(rt->WorldRect(), c.min, c.max);
}

// Size is the anchor span plus sizeDelta, and the pivot lands on the anchor point plus
// anchoredPosition. The margin case gives 1080 - 20 = 1060 by 1920 - 40 = 1880, centred, so 10 to
// 1070 and 20 to 1900. The bottom band ends at 1920 - 100 = 1820 and starts 300 higher, at 1520.
// Scale works around the pivot: 200 units at 0.5 about x 640 give 590 to 690. The mirrored case
// runs left from 540 to 440, yet min must still be the smaller corner.
INSTANTIATE_TEST_SUITE_P(
    AnchorsPivotScale, RectPlacement,
    ::testing::Values(
        PlacementCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, {490, 935}, {590, 985}},
        PlacementCase{"stretched with a margin",
                      {0, 0},
                      {1, 1},
                      {0.5f, 0.5f},
                      {0, 0},
                      {-20, -40},
                      {1, 1},
                      {10, 20},
                      {1070, 1900}},
        PlacementCase{
            "top-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 30}, {200, 100}, {1, 1}, {870, 30}, {1070, 130}},
        PlacementCase{"bottom band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 300}, {1, 1}, {0, 1520}, {1080, 1820}},
        PlacementCase{"scaled around a top-left pivot",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0, 0},
                      {0, 0},
                      {100, 100},
                      {2, 2},
                      {540, 960},
                      {740, 1160}},
        PlacementCase{"scaled around its centre",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {100, 0},
                      {200, 200},
                      {0.5f, 0.5f},
                      {590, 910},
                      {690, 1010}},
        PlacementCase{
            "mirrored", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {-1, 1}, {440, 960}, {540, 1060}}));

TEST(RectTransformTest, AParentsScaleShrinksItsWholeSubtreeAroundItsPivot) {
    World world;
    GameObject* canvas = MakeCanvas(world);
    GameObject* panel = world.CreateObject("Panel", &canvas->transform);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->sizeDelta = {400, 400};
    panel->transform.localScale = glm::vec3(0.5f);
    GameObject* child = MakeRect(world, panel, "Icon", {0, 0}, {100, 100});
    // Gets no RectTransform here, so PlacementOf has to fall back on the area of its parent, the
    // panel.
    GameObject* filler = world.CreateObject("Filler", &panel->transform);

    // LocalRect leaves out the panel's own scale and gives 400 units around (540, 960), while
    // WorldRect halves that about the same centre.
    ExpectRect(prt->LocalRect(), {340, 760}, {740, 1160});
    ExpectRect(prt->WorldRect(), {440, 860}, {640, 1060});
    ExpectRect(child->GetComponent<RectTransform>()->WorldRect(), {440, 860}, {490, 910});
    ExpectRect(RectTransform::PlacementOf(*filler).CanvasRect(), {440, 860}, {640, 1060});
    EXPECT_TRUE(child->GetComponent<RectTransform>()->Contains({445, 865}));
    EXPECT_FALSE(child->GetComponent<RectTransform>()->Contains({435, 865}));
}

TEST(RectTransformTest, ARectangleScaledToNothingContainsNoPoint) {
    World world;
    GameObject* canvas = MakeCanvas(world);
    GameObject* popup = MakeRect(world, canvas, "Popup", {0, 0}, {1080, 1920});
    // A scale of 0 cannot be inverted to map a point back into the rectangle. Both points below
    // lie in the unscaled 1080 by 1920 area and must still be refused.
    popup->transform.localScale = glm::vec3(0.0f);
    EXPECT_FALSE(popup->GetComponent<RectTransform>()->Contains({0, 0}));
    EXPECT_FALSE(popup->GetComponent<RectTransform>()->Contains({540, 960}));
}

TEST(RectTransformTest, TheCanvasCoversAWiderScreenAroundTheCentredReferenceArea) {
    World world;
    world.System<PointerInput>().SetScreenSize({2160, 1920});
    GameObject* canvas = MakeCanvas(world);
    GameObject* back = world.CreateObject("Dim", &canvas->transform);
    auto* rt = back->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // The scale is the smaller of 2160 / 1080 = 2 and 1920 / 1920 = 1, so the canvas is 2160 units
    // wide. The spare 1080 units split evenly, 540 on each side of the reference area.
    ExpectRect(rt->WorldRect(), {-540, 0}, {1620, 1920});
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 1.0f);
    EXPECT_EQ(rt->GetCanvas(), canvas->GetComponent<Canvas>());
}

TEST(RectTransformTest, ScreenAndCanvasPointsConvertBothWaysAsThePointerLayerPlacesTheLayout) {
    struct Screen {
        glm::vec2 size;
        float scale;
    };
    for (const Screen s : {Screen{{1080, 1920}, 1.0f}, Screen{{540, 1200}, 0.5f}, Screen{{1920, 1080}, 0.5625f}}) {
        World world;
        PointerInput& input = world.System<PointerInput>();
        input.SetScreenSize(s.size);
        EXPECT_FLOAT_EQ(UiSystem::CanvasScale(s.size), s.scale);
        for (const glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(300, 1500)}) {
            // On the 1920 by 1080 screen the layout is 1080 * 0.5625 = 607.5 pixels wide, with
            // (1920 - 607.5) / 2 = 656.25 left over on each side. Canvas point (300, 1500)
            // therefore lands on x 656.25 + 168.75 = 825 and y 1080 - 843.75 = 236.25.
            const glm::vec2 screen = UiSystem::CanvasToScreen(p, s.size);
            EXPECT_NEAR(screen.x, input.ReferenceToScreen(p).x, 1e-3f);
            EXPECT_NEAR(screen.y, input.ReferenceToScreen(p).y, 1e-3f);
            const glm::vec2 back = UiSystem::ScreenToCanvas(screen, s.size);
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
    }
    // Screen pixels count up from the bottom edge; canvas units count down from the top.
    EXPECT_EQ(UiSystem::ScreenToCanvas({0, 1920}, {1080, 1920}), glm::vec2(0, 0));
    EXPECT_EQ(UiSystem::ScreenToCanvas({100, 0}, {1080, 1920}), glm::vec2(100, 1920));
}

}  // namespace
}  // namespace Engine

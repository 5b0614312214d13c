/*
 * Checks dragging and positioning of content inside a scroll viewport. Each test builds a
 * ScrollScene, moves the content by pointer events through UiSystem or by a normalized position,
 * and reads anchoredPosition.y, which goes negative as the content moves up. The last tests put
 * buttons in the content to see when a press is a click, when it becomes a drag, and when the
 * viewport keeps it out.
 */
#include "engine/ui/ScrollRect.h"

#include "UiTestObjects.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using UiTest::MakeButton;
using UiTest::MakeCanvas;
using UiTest::MakeImage;

// A viewport from y 200 to 1200 across the screen, with content 3000 units tall at its top.
struct ScrollScene {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    explicit ScrollScene(float contentHeight = 3000.0f) {
        GameObject* canvas = MakeCanvas(world);
        GameObject* view = MakeImage(world, canvas, "View", {0, 200}, {1080, 1000});
        scroll = view->AddComponent<ScrollRect>();
        content = MakeImage(world, view, "Content", {0, 0}, {1080, contentHeight})->GetComponent<RectTransform>();
        scroll->content = content;
    }
    // Goes through a halfway point, so a drag is made of several moves and the content must follow
    // the total distance.
    void Drag(glm::vec2 from, glm::vec2 to) {
        ui.PointerDown(from);
        ui.PointerMove((from + to) * 0.5f);
        ui.PointerMove(to);
        ui.PointerUp(to);
    }
};

TEST(ScrollRectTest, DraggingMovesTheContentWithThePointerClampedToTheViewport) {
    struct Case {
        float dragY;
        float expectedY;
    };
    // The content can move up by 3000 - 1000 = 2000 at most, so -5000 stops at -2000, and a pull
    // down from the top stays at 0.
    for (const Case c : {Case{-400, -400}, Case{-5000, -2000}, Case{300, 0}}) {
        ScrollScene s;
        s.Drag({540, 1100}, {500, 1100 + c.dragY});
        EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, c.expectedY) << "drag " << c.dragY;
        EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0.0f) << "the area does not scroll sideways";
        EXPECT_FALSE(s.scroll->IsDragging());
    }
}

TEST(ScrollRectTest, ASecondDragStartsWhereTheFirstLeftTheContent) {
    ScrollScene s;
    s.Drag({540, 1100}, {540, 500});
    s.Drag({540, 1100}, {540, 100});
    // The first drag leaves -600 and the second adds -1000. Moving back by 850 then gives -750.
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, -1600.0f);
    s.Drag({540, 300}, {540, 1150});
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, -750.0f);
}

TEST(ScrollRectTest, NormalizedPositionRunsFromOneAtTheTopToZeroAtTheBottom) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 1.0f);
    s.content->anchoredPosition.y = -1000;
    EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 0.5f);
    // The position is y = -(1 - n) * 2000, so 0.25 gives -1500. Values below 0 are clamped, so -3
    // ends at the bottom, -2000.
    s.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, -1500.0f);
    s.scroll->SetVerticalNormalizedPosition(-3.0f);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, -2000.0f);
}

TEST(ScrollRectTest, ContentSmallerThanTheViewportStaysAtItsTop) {
    ScrollScene s(500.0f);
    // With 500 units in a viewport of 1000 there is no range to divide by, so the normalized
    // position is fixed at 1. The drag then pulls the misplaced content back to 0.
    s.content->anchoredPosition.y = 100;
    EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 1.0f);
    s.Drag({540, 400}, {540, 900});
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0.0f);
}

TEST(ScrollRectTest, DraggingOverAButtonScrollsWithoutClickingIt) {
    ScrollScene s;
    int clicks = 0;
    Button* row = MakeButton(s.world, s.content->gameObject, "Row", {0, 800}, {1080, 200}, clicks);

    // The row starts at y 200 + 800 = 1000 and moves up 200 with the content, so the release at
    // 900 is still on it. The click has to be cancelled by the drag itself, not by leaving the
    // button.
    s.Drag({540, 1100}, {540, 900});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(row->IsPressed());
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, -200.0f);

    // A small wobble stays a press.
    s.ui.PointerDown({540, 850});
    // A move of (5, 6) is about 7.8 units long, too short to start a drag, so the content stays
    // put and the release clicks.
    s.ui.PointerMove({545, 856});
    s.ui.PointerUp({545, 856});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, -200.0f);
}

TEST(ScrollRectTest, ContentOutsideTheViewportTakesNoPointerInput) {
    ScrollScene s;
    int clicks = 0;
    // The row covers y 1700 to 1900, below the viewport's end at 1200. Both it and the content
    // image reach the point at 1750, yet neither may take it.
    MakeButton(s.world, s.content->gameObject, "FarRow", {0, 1500}, {1080, 200}, clicks);
    EXPECT_TRUE(s.ui.IsOverUi({540, 1100}));
    EXPECT_FALSE(s.ui.IsOverUi({540, 1750}));
    s.ui.PointerDown({540, 1750});
    s.ui.PointerUp({540, 1750});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace Engine

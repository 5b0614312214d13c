/*
 * Checks where a vertical layout group puts its child rows. A small helper builds a canvas, a
 * content rectangle and the group, and the tests add rows, trigger a layout and compare world
 * rectangles. Layout is triggered in three ways: by processing a frame, by rebuilding one group
 * directly, or by asking the UiSystem to rebuild the shown groups.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "UiTestObjects.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using UiTest::MakeCanvas;
using UiTest::MakeRect;

constexpr double kFrame = 1.0 / 120.0;

// The content covers x 100 to 700 and y 200 to 1200. The padding is left, right, top, bottom,
// which leaves x 120 to 670 and y 240 to 1150 for the rows.
struct Column {
    World world;
    GameObject* content = nullptr;
    VerticalLayoutGroup* group = nullptr;

    Column() {
        GameObject* canvas = MakeCanvas(world);
        content = MakeRect(world, canvas, "Content", {100, 200}, {600, 1000});
        group = content->AddComponent<VerticalLayoutGroup>();
        group->spacing = 10;
        group->padding = {20, 30, 40, 50};
    }
    GameObject* AddRow(const std::string& name, glm::vec2 size) {
        GameObject* row = MakeRect(world, content, name, {0, 0}, size);
        // A centred pivot differs from the corner pivot MakeRect gives, so the group has to allow
        // for the pivot to put the row's edges in the right place.
        row->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        return row;
    }
    static Rect RectOf(GameObject* o) { return o->GetComponent<RectTransform>()->WorldRect(); }
};

TEST(VerticalLayoutGroupTest, StacksShownChildrenTopToBottomInChildOrderAtTheEndOfTheFrame) {
    Column c;
    GameObject* a = c.AddRow("A", {200, 100});
    GameObject* hidden = c.AddRow("Hidden", {200, 70});
    GameObject* b = c.AddRow("B", {300, 50});
    hidden->SetActive(false);
    // A takes y 240 to 340 and B follows after the spacing of 10, at 350. The hidden row uses up
    // neither height nor spacing.
    c.world.Process(kFrame);

    EXPECT_EQ(Column::RectOf(a).min, glm::vec2(120, 240));
    EXPECT_EQ(Column::RectOf(a).max, glm::vec2(320, 340));
    EXPECT_EQ(Column::RectOf(b).min, glm::vec2(120, 350));
    EXPECT_EQ(Column::RectOf(b).max, glm::vec2(420, 400));

    // A row shown again takes its place between the others.
    hidden->SetActive(true);
    // The returning row takes 350 to 420, which pushes B to 420 + 10 = 430.
    c.world.Process(kFrame);
    EXPECT_EQ(Column::RectOf(hidden).min.y, 350.0f);
    EXPECT_EQ(Column::RectOf(b).min.y, 430.0f);
}

TEST(VerticalLayoutGroupTest, AlignmentAndControlledSizesPlaceChildrenInThePaddedArea) {
    Column c;
    GameObject* a = c.AddRow("A", {200, 100});
    GameObject* b = c.AddRow("B", {300, 50});
    c.group->childAlignment = TextAnchor::LowerRight;
    c.group->Rebuild();
    // Padded area: x 120..670, y 240..1150; the stack is 160 tall.
    EXPECT_EQ(Column::RectOf(a).min, glm::vec2(470, 990));
    EXPECT_EQ(Column::RectOf(b).max, glm::vec2(670, 1150));

    c.group->childAlignment = TextAnchor::MiddleCenter;
    c.group->childControlWidth = true;
    c.group->childControlHeight = true;
    // With both sizes controlled, the height of 910 less the spacing of 10 is split evenly, 450 to
    // each row. The rows then fill the area, and the alignment has no free room to act on.
    c.group->Rebuild();
    EXPECT_EQ(Column::RectOf(a).min, glm::vec2(120, 240));
    EXPECT_EQ(Column::RectOf(a).max, glm::vec2(670, 690));
    EXPECT_EQ(Column::RectOf(b).min, glm::vec2(120, 700));
    EXPECT_EQ(Column::RectOf(b).max, glm::vec2(670, 1150));
}

TEST(VerticalLayoutGroupTest, ScaledRowsKeepTheirPlacesSoAPopInDoesNotPushTheOthers) {
    Column c;
    GameObject* a = c.AddRow("A", {200, 100});
    GameObject* b = c.AddRow("B", {200, 100});
    // The group reckons with the unscaled height of 100, so B stays at 350. A grows around its
    // centre pivot to 400 by 200 and overlaps its neighbour instead of moving it.
    a->transform.localScale = glm::vec3(2.0f);
    c.group->Rebuild();
    EXPECT_EQ(Column::RectOf(b).min.y, 350.0f);
    EXPECT_EQ(Column::RectOf(a).Center(), glm::vec2(220, 290));
    EXPECT_EQ(Column::RectOf(a).Size(), glm::vec2(400, 200));
}

TEST(VerticalLayoutGroupTest, OnlyShownGroupsAreLaidOutAndAnOuterGroupBeforeAnInnerOne) {
    Column c;
    GameObject* a = c.AddRow("A", {200, 100});
    GameObject* inner = c.AddRow("Inner", {200, 100});
    auto* innerGroup = inner->AddComponent<VerticalLayoutGroup>();
    innerGroup->childControlWidth = true;
    GameObject* leaf = MakeRect(c.world, inner, "Leaf", {0, 0}, {10, 30});
    c.group->childControlWidth = true;
    c.content->SetActive(false);
    c.world.Process(kFrame);
    // The row still has the position it was created with, so the frame did not lay it out.
    EXPECT_EQ(a->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, 0)) << "a hidden group waits";

    c.content->SetActive(true);
    c.world.System<UiSystem>().RebuildLayouts();
    EXPECT_EQ(Column::RectOf(a).min, glm::vec2(120, 240));
    // The inner group saw the width the outer one gave its row in the same pass.
    EXPECT_EQ(Column::RectOf(leaf).min, glm::vec2(120, 350));
    EXPECT_EQ(Column::RectOf(leaf).max, glm::vec2(670, 380));
}

}  // namespace
}  // namespace Engine

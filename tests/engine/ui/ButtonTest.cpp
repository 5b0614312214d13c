/*
 * Sends pointer events to UI buttons and checks which clicks reach their listeners. Most cases
 * build a ButtonScene, a fresh world with one canvas and two buttons, pass down and up points in
 * canvas units straight to UiSystem, then read the counters that the buttons raise. Others add
 * images, a label, a second canvas or a clone to see which object wins a point. The last case goes
 * through PointerInput in screen pixels, where nothing is clicked until the world processes a
 * frame.
 */
#include "engine/ui/Button.h"

#include "UiTestObjects.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Engine {
namespace {

using UiTest::MakeButton;
using UiTest::MakeCanvas;
using UiTest::MakeImage;

constexpr double kFrame = 1.0 / 120.0;

// Members are set up in the order they are declared, so world must stay first, the canvas ahead of
// the buttons, and each counter ahead of the button that is handed it. The first button spans x
// 100 to 400 and y 100 to 250, the second x 600 to 900 at the same height.
struct ButtonScene {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    GameObject* canvas = MakeCanvas(world);
    int clicks = 0;
    int otherClicks = 0;
    Button* button = MakeButton(world, canvas, "Restart", {100, 100}, {300, 150}, clicks);
    Button* other = MakeButton(world, canvas, "Next", {600, 100}, {300, 150}, otherClicks);

    void Click(glm::vec2 down, glm::vec2 up) {
        ui.PointerDown(down);
        ui.PointerUp(up);
    }
};

TEST(ButtonTest, APressAndReleaseOnTheButtonClicksItOnce) {
    ButtonScene s;
    s.ui.PointerDown({200, 150});
    EXPECT_TRUE(s.button->IsPressed());
    EXPECT_EQ(s.clicks, 0) << "nothing happens until the release";
    s.ui.PointerMove({380, 240});
    s.ui.PointerUp({390, 245});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.otherClicks, 0);
    EXPECT_FALSE(s.button->IsPressed());
    s.ui.PointerUp({200, 150});
    EXPECT_EQ(s.clicks, 1) << "a release without a press clicks nothing";
}

TEST(ButtonTest, AReleaseAwayFromThePressedButtonClicksNothing) {
    struct Case {
        const char* where;
        glm::vec2 up;
    };
    // The last point has x = 100 + 300 = 400, which already counts as outside: the right edge is
    // not part of the button.
    for (const Case c : {Case{"empty canvas", {500, 1000}}, Case{"another button", {700, 150}},
                         Case{"just past the edge", {400, 150}}}) {
        ButtonScene s;
        s.Click({200, 150}, c.up);
        EXPECT_EQ(s.clicks, 0) << c.where;
        EXPECT_EQ(s.otherClicks, 0) << c.where;
        EXPECT_FALSE(s.button->IsPressed()) << c.where;
    }
}

TEST(ButtonTest, AHiddenOrNonInteractableButtonIsNotClickable) {
    ButtonScene s;
    s.button->gameObject->SetActive(false);
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FALSE(s.ui.IsOverUi({200, 150}));

    s.button->gameObject->SetActive(true);
    s.button->interactable = false;
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.button->TintColor().w, 0.5f);

    s.button->interactable = true;
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonTest, AButtonHiddenDuringThePressIsNotClickedWhenShownAgain) {
    ButtonScene s;
    s.ui.PointerDown({200, 150});
    // The button is active again by the time of the release, so the count stays 0 only if hiding
    // it drops the press for good.
    s.button->gameObject->SetActive(false);
    s.button->gameObject->SetActive(true);
    s.ui.PointerUp({200, 150});
    EXPECT_EQ(s.clicks, 0);
}

TEST(ButtonTest, AButtonCoveredByALaterImageIsNotClickable) {
    ButtonScene s;
    GameObject* cover = MakeImage(s.world, s.canvas, "Dim", {0, 0}, {1080, 1920});
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.ui.ButtonAt({200, 150}), nullptr);

    // An image that takes no pointer input lets the press through.
    cover->GetComponent<Image>()->raycastTarget = false;
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonTest, AnImageBeforeTheButtonLiesBelowIt) {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    GameObject* canvas = MakeCanvas(world);
    MakeImage(world, canvas, "Background", {0, 0}, {1080, 1920});
    int clicks = 0;
    MakeButton(world, canvas, "Play", {100, 100}, {300, 150}, clicks);
    ui.PointerDown({200, 150});
    ui.PointerUp({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, AHigherCanvasCoversALowerOneWhateverTheSceneOrder) {
    World world;
    UiSystem& ui = world.System<UiSystem>();
    // The popup canvas is created first with order 5 and the level canvas second with order 0, so
    // creation order alone would put the button on top. The order value has to win, and it stops
    // mattering once the popup canvas is inactive.
    GameObject* top = MakeCanvas(world, "Popups", 5);
    MakeImage(world, top, "Shade", {0, 0}, {1080, 1920});
    GameObject* bottom = MakeCanvas(world, "Level", 0);
    int clicks = 0;
    MakeButton(world, bottom, "Skip", {0, 0}, {500, 500}, clicks);
    ui.PointerDown({100, 100});
    ui.PointerUp({100, 100});
    EXPECT_EQ(clicks, 0);
    top->SetActive(false);
    ui.PointerDown({100, 100});
    ui.PointerUp({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, ALabelOnTheButtonPassesItsPressToTheButton) {
    ButtonScene s;
    // A child of the button at offset 0 with the same 300 by 150 size, so the label is hit first.
    // The raycast returns the Text, and the click has to find its way from there to the Button on
    // the parent.
    GameObject* label = UiTest::MakeRect(s.world, s.button->gameObject, "Caption", {0, 0}, {300, 150});
    label->AddComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(s.ui.RaycastTarget({200, 150}), label->GetComponent<Text>());
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonTest, ListenersRunInOrderAndAFailingOneIsLoggedWithoutStoppingTheOthers) {
    ButtonScene s;
    std::vector<int> order;
    s.button->onClick.RemoveAllListeners();
    s.button->onClick.AddListener([&] { order.push_back(1); });
    s.button->onClick.AddListener([] { throw std::runtime_error("no level manager"); });
    s.button->onClick.AddListener([&] {
        order.push_back(3);
        // Listeners changed during a click count from the next one.
        s.button->onClick.RemoveAllListeners();
        s.button->onClick.AddListener([&] { order.push_back(4); });
    });
    const std::size_t mark = Log::Count();
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    // Asserts rather than expects, because the next line reads entry 0 and must not run without
    // one.
    ASSERT_EQ(Log::Count(), mark + 1);
    EXPECT_NE(Log::Since(mark)[0].find("no level manager"), std::string::npos);
    // The second click adds just 4: the third listener's swap also took out the first one and the
    // throwing one.
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

TEST(ButtonTest, AClonedButtonKeepsItsFieldsButNotTheListenersAddedInCode) {
    ButtonScene s;
    s.button->interactable = false;
    GameObject* copy = s.world.Instantiate(*s.button->gameObject, &s.canvas->transform);
    Button* clone = copy->GetComponent<Button>();
    EXPECT_FALSE(clone->interactable);
    // The copied reference has to point at the clone's own Image, not at the original's.
    EXPECT_EQ(clone->targetGraphic.Raw(), copy->GetComponent<Image>());
    EXPECT_EQ(clone->onClick.ListenerCount(), 0u);
    int cloneClicks = 0;
    clone->interactable = true;
    clone->onClick.AddListener([&] { ++cloneClicks; });
    s.Click({200, 150}, {200, 150});
    EXPECT_EQ(cloneClicks, 1) << "the clone lies on top of the original";
    EXPECT_EQ(s.clicks, 0);
}

TEST(ButtonTest, PointerEventsFromThePointerLayerClickButtonsInTheNextFrame) {
    ButtonScene s;
    PointerInput& input = s.world.System<PointerInput>();
    input.SetScreenSize({540, 960});
    // The button's centre (250, 175) in canvas units is (125, 872.5) on this half-size screen.
    input.Press({125, 872.5f});
    // Press and release both arrive before a frame is processed, and the pair must still give one
    // click.
    input.Release({125, 872.5f});
    EXPECT_EQ(s.clicks, 0);
    s.world.Process(kFrame);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(input.IsPointerOverUI());
    // On the half-size screen this is (800, 1920 - 200) = (800, 1720) in canvas units, far below
    // both buttons.
    input.Move({400, 100});
    s.world.Process(kFrame);
    EXPECT_FALSE(input.IsPointerOverUI());
}

}  // namespace
}  // namespace Engine

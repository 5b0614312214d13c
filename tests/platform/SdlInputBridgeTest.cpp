/*
 * Drives a whole offscreen game with synthetic SDL events and checks what reaches a collider and a
 * UI button. The fixture loads a scene with a car that counts taps and a button that counts
 * clicks; its helpers turn positions in that scene into drawable pixels, and those into the
 * coordinates each kind of SDL event carries. Pushed events only wait in SDL's queue, so a test
 * must call Step, or Frame itself, before it looks at the counts.
 */
#include "platform/SdlInputBridge.h"

#include "engine/camera/Camera.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/GameApp.h"
#include "platform/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

/// Counts the taps that reach its object's collider.
class TapCounter : public Engine::Component {
public:
    int taps = 0;
    void OnMouseDown() override { ++taps; }
};

class SdlInputBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name must be known before Start loads the scene, because the lookup below expects
        // the car to carry this component already.
        Engine::ComponentRegistry::Register<TapCounter>("TapCounter");
        Engine::GameOptions options;
        options.common.assetsDir = LUMO_TEST_FIXTURES "/platform";
        options.common.sceneFile = LUMO_TEST_FIXTURES "/platform/scenes/tap.json";
        options.offscreen = true;
        options.width = 270;
        options.height = 480;
        app = std::make_unique<Engine::GameApp>(options);
        std::string error;
        ASSERT_TRUE(app->Start(error)) << error;
        Step();
        counter = app->GetWorld().Find("Car")->GetComponent<TapCounter>();
        button = app->GetWorld().Find("Canvas/Button")->GetComponent<Engine::Button>();
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(button, nullptr);
        button->onClick.AddListener([this] { ++clicks; });
    }

    // Frame returns false on a quit event, which fails the test here. The assertion leaves only
    // Step; the calling test goes on.
    void Step() { ASSERT_TRUE(app->Frame(1.0 / 120.0)); }

    glm::vec2 Drawable() const { return glm::vec2(app->Window().DrawableSize()); }

    /// Drawable pixels (bottom-left origin) of the car's centre.
    glm::vec2 CarPixel() {
        Engine::World& w = app->GetWorld();
        glm::vec3 p = Engine::Camera::Main(w)->WorldToScreenPoint(w.Find("Car")->transform.Position(), Drawable());
        return {p.x, p.y};
    }
    /// Drawable pixels (bottom-left origin) of the button's centre.
    glm::vec2 ButtonPixel() {
        Engine::Rect r = app->GetWorld().Find("Canvas/Button")->GetComponent<Engine::RectTransform>()->WorldRect();
        return Engine::UiSystem::CanvasToScreen(r.Center(), Drawable());
    }

    // SDL gives mouse positions in whole window points from the top left, so the pixel is scaled
    // by points over drawable and its y is flipped. With both sizes 270 by 480, pixel (135, 120)
    // becomes point (135, 360). A `which` of SDL_TOUCH_MOUSEID marks the event as emulated from a
    // touch.
    void PushMouse(Uint32 type, glm::vec2 pixel, Uint32 which = 0) {
        glm::vec2 points(app->Window().WindowSize());
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(pixel.x * points.x / Drawable().x);
        e.button.y = static_cast<Sint32>((Drawable().y - pixel.y) * points.y / Drawable().y);
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window from the top left: y 120 of 480 pixels becomes
    // 0.75.
    void PushFinger(Uint32 type, glm::vec2 pixel, SDL_FingerID finger = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = pixel.x / Drawable().x;
        e.tfinger.y = 1.0f - pixel.y / Drawable().y;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        SDL_PushEvent(&e);
    }
    /// A touch as SDL delivers it: the finger events plus the mouse events it emulates from them.
    void Touch(glm::vec2 pixel) {
        PushFinger(SDL_FINGERDOWN, pixel);
        PushMouse(SDL_MOUSEBUTTONDOWN, pixel, SDL_TOUCH_MOUSEID);
        PushFinger(SDL_FINGERUP, pixel);
        PushMouse(SDL_MOUSEBUTTONUP, pixel, SDL_TOUCH_MOUSEID);
    }
    void Click(glm::vec2 pixel) {
        PushMouse(SDL_MOUSEBUTTONDOWN, pixel);
        PushMouse(SDL_MOUSEBUTTONUP, pixel);
    }

    std::unique_ptr<Engine::GameApp> app;
    TapCounter* counter = nullptr;
    Engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(SdlInputBridgeTest, MouseClickOnAnObjectReachesOnMouseDownOnce) {
    Click(CarPixel());
    Step();
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputBridgeTest, OneTouchIsOnePressDespiteEmulatedMouseEvents) {
    // Four events are queued here, two from the finger and two emulated; counting both kinds would
    // give two taps.
    Touch(CarPixel());
    Step();
    EXPECT_EQ(counter->taps, 1);
    Touch(CarPixel());
    Step();
    EXPECT_EQ(counter->taps, 2);
}

TEST_F(SdlInputBridgeTest, TouchAndClickOnAButtonEachClickItOnce) {
    Touch(ButtonPixel());
    Step();
    EXPECT_EQ(clicks, 1);
    Click(ButtonPixel());
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(counter->taps, 0);
}

TEST_F(SdlInputBridgeTest, TapOffTheObjectReachesNothing) {
    Click(glm::vec2(5.0f, Drawable().y * 0.5f));
    Step();
    EXPECT_EQ(counter->taps, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputBridgeTest, ASecondFingerWhileTheFirstIsDownIsIgnored) {
    // The second finger goes down and up over the button while the first holds the car, so a
    // bridge that followed both would click the button.
    PushFinger(SDL_FINGERDOWN, CarPixel(), 0);
    PushFinger(SDL_FINGERDOWN, ButtonPixel(), 1);
    PushFinger(SDL_FINGERUP, ButtonPixel(), 1);
    PushFinger(SDL_FINGERUP, CarPixel(), 0);
    Step();
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputBridgeTest, PointsBecomeBottomLeftDrawablePixels) {
    // A bridge of the test's own lets it call the conversions directly, without events.
    Engine::SdlInputBridge bridge(app->Window(), app->GetWorld().System<Engine::PointerInput>());
    glm::vec2 size = Drawable();
    glm::vec2 points(app->Window().WindowSize());
    EXPECT_EQ(bridge.FromWindowPoints(0.0f, 0.0f), glm::vec2(0.0f, size.y));
    EXPECT_EQ(bridge.FromWindowPoints(points.x, points.y), glm::vec2(size.x, 0.0f));
    // A quarter of the way down is three quarters of the way up: y is 360 when the drawable is 480
    // high.
    EXPECT_EQ(bridge.FromNormalised(0.5f, 0.25f), glm::vec2(size.x * 0.5f, size.y * 0.75f));
    EXPECT_EQ(app->GetWorld().System<Engine::PointerInput>().ScreenSize(), size);
}

TEST_F(SdlInputBridgeTest, QuitEventEndsTheFrameLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The same call that takes the quit event from the queue must report the end.
    EXPECT_FALSE(app->Frame(1.0 / 120.0));
}

}  // namespace

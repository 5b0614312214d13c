#pragma once

#include "engine/scene/Ref.h"
#include "services/AdvertProvider.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace Engine

namespace PublicComponentCenter {

/// What the stand-in advert layer is showing.
enum class StandInShowing { Nothing, Rewarded, Interstitial, Page };

/// The package's own advert layer, used where no advert network is linked: it shows stand-in
/// adverts and pages instead of real ones.
///
/// A rewarded advert counts down `RewardedSeconds` of real time and then reports its reward; closing
/// it earlier earns nothing. An interstitial shows for `InterstitialSeconds` or until closed. A
/// page stays until closed. One stand-in shows at a time: a new request replaces an interstitial
/// or a page, while nothing interrupts a rewarded advert (requests meanwhile are refused).
/// The stand-ins are drawn on a full-screen canvas of their own ("PublisherAdverts", kept across
/// scene loads and above every other canvas) with a title, a countdown and a close button; it is
/// made in code the first time something is shown, so it works in every scene.
class StandInAdvertProvider : public AdvertProvider {
public:
    /// Real seconds a rewarded stand-in runs before its reward is earned.
    static constexpr double RewardedSeconds = 5.0;
    /// Real seconds an interstitial stand-in stays unless closed earlier.
    static constexpr double InterstitialSeconds = 3.0;
    /// Sorting order of the stand-in canvas: above the game's canvases and the toast.
    static constexpr int SortingOrder = 1000;

    /// A stand-in layer for `world`.
    explicit StandInAdvertProvider(Engine::World& world);
    /// Removes the stand-in canvas.
    ~StandInAdvertProvider() override;

    bool ShowRewarded(std::function<void()> earned) override;
    bool ShowInterstitial() override;
    bool ShowBaoXiang() override;
    bool OpenPage(StorePage page) override;
    void SetPlatform(GamePlatform value) override { platform = value; }
    void Advance(double seconds) override;
    /// Until the countdown's shown whole second changes or the advert ends; forever when no
    /// advert counts down.
    double QuietFor() const override;

    /// What is showing now.
    StandInShowing Showing() const { return showing; }
    /// Real seconds left on the rewarded countdown or the interstitial.
    double SecondsLeft() const { return secondsLeft; }
    /// The page shown, while one is.
    std::optional<StorePage> Page() const { return page; }
    /// The store the layer serves.
    GamePlatform Platform() const { return platform; }

    /// Ends the rewarded advert now with its reward earned; false when none is showing.
    bool FinishRewarded();
    /// Closes what is showing (a rewarded advert earns nothing); false when nothing is.
    bool Close();

private:
    void Begin(StandInShowing what, double seconds);
    void End();
    void BuildOverlay();
    void ShowOverlay();

    Engine::Ref<Engine::GameObject> overlay;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> countdown;
    Engine::Ref<Engine::Button> closeButton;

    Engine::World& world;
    StandInShowing showing = StandInShowing::Nothing;
    double secondsLeft = 0.0;
    std::optional<StorePage> page;
    std::function<void()> earned;
    GamePlatform platform = GamePlatform::Hw;
};

}  // namespace PublicComponentCenter

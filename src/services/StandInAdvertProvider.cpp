/*
 * Runs one simulated advert or page at a time as a small state machine mirrored on a canvas. A
 * request that is accepted goes through Begin, which resets the state, and then ShowOverlay, which
 * draws it. Advance counts the timed kinds down and finishes them, while the close button goes
 * through Close. Both ways out lead to End, but only FinishRewarded calls the reward callback
 * first taken out of the state.
 */
#include "services/StandInAdvertProvider.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PublicComponentCenter {

namespace {

// Real time arrives in frame steps whose sum drifts by a few ulps; this much left counts as none.
constexpr double kTimeSlack = 1e-6;

// Both anchors get the same point, so the rectangle hangs from one spot of its parent instead of
// spanning a part of it.
Engine::RectTransform* Place(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

Engine::Text* Label(Engine::World& world, Engine::GameObject& parent, const char* name, int size) {
    Engine::GameObject* object = world.CreateObject(name, &parent.transform);
    auto* text = object->AddComponent<Engine::Text>();
    text->fontSize = size;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    return text;
}

}  // namespace

StandInAdvertProvider::StandInAdvertProvider(Engine::World& world) : world(world) {}

StandInAdvertProvider::~StandInAdvertProvider() {
    // The buttons call back into this object, so they must not outlive it.
    if (closeButton.Alive()) closeButton->onClick.RemoveAllListeners();
    // The canvas may never have been built, as that waits for the first thing shown.
    if (overlay.Alive()) world.Destroy(overlay.Raw());
}

void StandInAdvertProvider::BuildOverlay() {
    Engine::GameObject* root = world.CreateObject("PublisherAdverts");
    world.DontDestroyOnLoad(root);
    root->AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;

    // The screen-filling backdrop takes every press, so the game below cannot be played meanwhile.
    Engine::GameObject* screen = world.CreateObject("Screen", &root->transform);
    screen->AddComponent<Engine::Image>()->color = {0.05f, 0.05f, 0.08f, 0.96f};

    Engine::Text* heading = Label(world, *screen, "Title", 72);
    Place(*heading->gameObject, {0.5f, 0.4f}, {0.0f, 0.0f}, {900.0f, 160.0f});
    title = heading;
    Engine::Text* timer = Label(world, *screen, "Countdown", 48);
    Place(*timer->gameObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 100.0f});
    countdown = timer;

    Engine::GameObject* close = world.CreateObject("Close", &screen->transform);
    Place(*close, {1.0f, 0.0f}, {-110.0f, 110.0f}, {140.0f, 140.0f});
    auto* closeImage = close->AddComponent<Engine::Image>();
    closeImage->color = {0.3f, 0.3f, 0.35f, 1.0f};
    auto* button = close->AddComponent<Engine::Button>();
    button->targetGraphic = closeImage;
    // The listener holds a bare pointer to this provider, which is why the destructor removes it.
    button->onClick.AddListener([this] { Close(); });
    closeButton = button;
    Label(world, *close, "Label", 64)->SetText("X");

    overlay = root;
}

// Redraws everything from the current state, so it can be called again on each countdown step. A
// canvas that is gone is built anew first.
void StandInAdvertProvider::ShowOverlay() {
    if (!overlay.Alive()) BuildOverlay();
    if (showing == StandInShowing::Nothing) {
        overlay->SetActive(false);
        return;
    }
    switch (showing) {
        case StandInShowing::Rewarded:
            title->SetText("Rewarded advert");
            // Rounds up, so 4.2 s left reads 5. The slack keeps a drifted 4.0000001 at 4 instead
            // of jumping back to 5.
            countdown->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft - kTimeSlack))) +
                               " s");
            break;
        case StandInShowing::Interstitial:
            title->SetText("Advert");
            countdown->SetText("");
            break;
        case StandInShowing::Page:
            title->SetText(page ? StorePageTitle(*page) : std::string());
            countdown->SetText("");
            break;
        case StandInShowing::Nothing:
            break;
    }
    overlay->SetActive(true);
}

// Clears the page and the reward callback of whatever showed before, so callers must set their own
// after this call, not before it.
void StandInAdvertProvider::Begin(StandInShowing what, double seconds) {
    showing = what;
    secondsLeft = seconds;
    page.reset();
    earned = nullptr;
}

void StandInAdvertProvider::End() {
    Begin(StandInShowing::Nothing, 0.0);
    if (overlay.Alive()) overlay->SetActive(false);
}

// A refused request drops its callback without calling it, and the running advert keeps its own.
bool StandInAdvertProvider::ShowRewarded(std::function<void()> onEarned) {
    if (showing == StandInShowing::Rewarded) return false;
    Begin(StandInShowing::Rewarded, RewardedSeconds);
    earned = std::move(onEarned);
    ShowOverlay();
    return true;
}

bool StandInAdvertProvider::ShowInterstitial() {
    if (showing == StandInShowing::Rewarded) return false;
    Begin(StandInShowing::Interstitial, InterstitialSeconds);
    ShowOverlay();
    return true;
}

// The treasure-box placement has no stand-in of its own: there is nothing to show.
bool StandInAdvertProvider::ShowBaoXiang() { return false; }

bool StandInAdvertProvider::OpenPage(StorePage which) {
    if (showing == StandInShowing::Rewarded) return false;
    // The zero time does not end the page, because Advance ignores pages.
    Begin(StandInShowing::Page, 0.0);
    page = which;
    ShowOverlay();
    return true;
}

void StandInAdvertProvider::Advance(double seconds) {
    if (showing != StandInShowing::Rewarded && showing != StandInShowing::Interstitial) return;
    secondsLeft -= seconds;
    if (secondsLeft > kTimeSlack) {
        // Only the rewarded caption shows the time left; the interstitial's text stays the same
        // until it ends.
        if (showing == StandInShowing::Rewarded) ShowOverlay();
        return;
    }
    if (showing == StandInShowing::Rewarded)
        FinishRewarded();
    else
        End();
}

double StandInAdvertProvider::QuietFor() const {
    // Nothing visible changes before an interstitial ends, so the whole remaining time is quiet.
    if (showing == StandInShowing::Interstitial) return std::max(secondsLeft, 0.0);
    if (showing != StandInShowing::Rewarded) return std::numeric_limits<double>::infinity();
    // The caption shows the seconds left rounded up; it changes when they pass a whole number.
    const double shown = std::ceil(secondsLeft - kTimeSlack);
    // With 4.3 s left the caption reads 5 and changes at 4, giving 0.3 s. With exactly 4 left it
    // reads 4 and the next change is 1 s away.
    return std::max(secondsLeft - (shown - 1.0), 0.0);
}

bool StandInAdvertProvider::FinishRewarded() {
    if (showing != StandInShowing::Rewarded) return false;
    // The callback is moved out first because End clears it. It runs last, when nothing is showing
    // any more, so it can ask for another advert without being refused.
    std::function<void()> report = std::move(earned);
    End();
    if (report) report();
    return true;
}

bool StandInAdvertProvider::Close() {
    if (showing == StandInShowing::Nothing) return false;
    // End also discards a pending reward callback, so closing early reports nothing.
    End();
    return true;
}

}  // namespace PublicComponentCenter

/*
 * Builds the level map's road as a window of rows around the current level and scrolls it into
 * place. Start works out the window and whether the level is new since the last visit;
 * SetContentHeight then sizes the content, picks the scroll positions and has SetLevelImages build
 * the rows. For a new level a coroutine grows the current marker while the road scrolls. The gift
 * box lays the road out again through SetContentHeight, so that path must work repeatedly on the
 * fields Start has set.
 */
#include "game/map/LevelMapInstantiator.h"

#include "engine/log/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/bridge/AdEventUtils.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/map/GiftBox.h"
#include "game/presentation/SoundController.h"

#include <algorithm>
#include <stdexcept>

namespace Map {

using ::Lumo::Scripts::LevelManager;
using ::Lumo::Scripts::PlayerPrefsManager;
using ::Lumo::Scripts::SoundController;

const std::string LevelMapInstantiator::RoadLevelKey = "RoadLevel";

namespace {

// The marker of a row: its second child, a picture with a rectangle.
Engine::Transform& Marker(const Engine::Transform& row) {
    if (row.ChildCount() < 2)
        throw std::runtime_error("row \"" + row.gameObject->name + "\" has no marker (a second child)");
    return *row.GetChild(1);
}

}  // namespace

void LevelMapInstantiator::Start() {
    // A map without its play button is broken level data, but the road is still worth showing.
    if (_playButton)
        _playButton->onClick.AddListener([this] { Play(); });
    else
        Engine::Log::Error(Describe() + ": no play button (_playButton) to start the next level from");

    Engine::SettingsStore& prefs = GetWorld().Prefs();
    isNewLevel = false;
    level = PlayerPrefsManager::LevelNumber(prefs);
    // A missing key counts as level 1: a player on level 1 sees a still road, while one already on
    // level 5 gets the new-level animation.
    if (!prefs.HasKey(RoadLevelKey)) prefs.SetInt(RoadLevelKey, 1);
    if (level != prefs.GetInt(RoadLevelKey, 1)) {
        isNewLevel = true;
        // Stored at once, so the next visit on the same level finds no change and shows the road
        // at rest.
        prefs.SetInt(RoadLevelKey, level);
    }

    // Early levels show the road from row 1. Later the window starts LevelsBefore rows back, which
    // always puts the current level at index LevelsBefore; one fixed scroll position can therefore
    // serve all later levels.
    if (level <= LevelsBefore) {
        startLevel = 1;
        totalLevelCount += level;
    } else {
        startLevel = level - LevelsBefore;
        totalLevelCount += LevelsBefore;
    }
    totalLevelCount += LevelsAfter;

    SetContentHeight();

    // Level 1 also leaves remainder 0, so it needs its own exclusion. The stored flag keeps the
    // panel from opening again on another visit to the same level.
    if ((level - 1) % GiftInterval == 0 && prefs.GetInt(PlayerPrefsManager::giftClaimed, 0) == 0 && level != 1)
        OpenGiftBox();
}

void LevelMapInstantiator::SetContentHeight() {
    auto* content = GetComponent<Engine::RectTransform>();
    if (!content) throw std::runtime_error(Describe() + " needs a RectTransform to size the road");

    float n = static_cast<float>(std::min(totalLevelCount, MaxHeightRows));
    if (level <= ShortenUpToLevel) n -= ShortenRows;

    float height = 0.0f;
    // Measured before SetLevelImages reassigns `levelImages`: a first layout uses the stored row,
    // a repeated one the kind of row built last. Without a row the height stays 0.
    const Engine::RectTransform* row = levelImages ? levelImages->GetComponent<Engine::RectTransform>() : nullptr;
    if (row) {
        float spacing = 0.0f;
        if (const auto* layout = GetComponent<Engine::VerticalLayoutGroup>())
            spacing = layout->spacing;
        else
            Engine::Log::Error(Describe() + " has no VerticalLayoutGroup: the rows are not stacked");
        // Spacing is counted once per row, the last included: 10 rows of height 100 with spacing
        // 20 give 1200.
        height = n * (row->LocalRect().Height() + spacing);
    }
    content->sizeDelta = {content->sizeDelta.x, height};

    // The road is put where the animation would end, so a level that is not new needs no further
    // scrolling. `startPos` only matters to the animation.
    if (level <= LevelsBefore) {
        SetAnchoredPosition(firstPos);
        startPos = firstPos02;
        endPos = firstPos;
    } else {
        SetAnchoredPosition(secondPos);
        startPos = secondPos02;
        endPos = secondPos;
    }

    // Comes last, because building the current row may start the animation, which reads `startPos`
    // and `endPos`.
    SetLevelImages();
}

void LevelMapInstantiator::SetLevelImages() {
    // A second layout (the gift box's claim) replaces the road instead of stacking a copy below it.
    RemoveRows();

    Engine::World& world = GetWorld();
    const std::int32_t count = totalLevelCount;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t k = startLevel + i;
        // Only multiples of GiftInterval from the current level onwards get the gift look; those
        // already passed are drawn as normal rows.
        levelImages = (k % GiftInterval == 0 && k >= level) ? giftLevel : normalLevel;

        Engine::GameObject* clone = world.Instantiate(*levelImages);
        clone->transform.SetParent(transform, true);
        clone->name = levelImages->name + std::to_string(k);
        // Recorded before the checks below can throw, so RemoveRows can still clear this row.
        rows.emplace_back(clone);

        auto* label = clone->GetComponentInChildren<Engine::Text>();
        if (!label) throw std::runtime_error("row \"" + clone->name + "\" has no Text to show its level number");
        label->SetText(std::to_string(k));

        if (k != level) continue;
        Engine::Transform& marker = Marker(clone->transform);
        // A current gift row keeps the gift look.
        if (level % GiftInterval != 0) {
            auto* image = marker.gameObject->GetComponent<Engine::Image>();
            if (!image) throw std::runtime_error("the marker of row \"" + clone->name + "\" has no Image");
            image->sprite = currSprite;
            label->color = {1.0f, 1.0f, 1.0f, 1.0f};
        }
        // A new level starts the marker small and lets the coroutine grow it; otherwise it gets
        // its final size right away. The old level is passed empty, so no other marker shrinks.
        if (isNewLevel)
            animation = Engine::StartCoroutine(*this, NextLevelAnimation({}, &clone->transform));
        else
            marker.localScale = glm::vec3(CurrentMarkerScale);
    }
}

void LevelMapInstantiator::RemoveRows() {
    // The animation has to stop before the rows go, since it reaches into the current row's marker
    // on every frame.
    if (animation.Running()) Engine::StopCoroutine(*this, animation);
    for (const auto& row : rows) {
        if (!row) continue;
        // Hidden at once so that the layout of this frame no longer counts it.
        row->SetActive(false);
        GetWorld().Destroy(row.Raw());
    }
    rows.clear();
}

Engine::Routine LevelMapInstantiator::NextLevelAnimation(Engine::Ref<Engine::Transform> oldLevel,
                                                         Engine::Ref<Engine::Transform> newLevel) {
    const glm::vec3 small(SmallMarkerScale);
    const glm::vec3 current(CurrentMarkerScale);
    // Overrides the resting position set by SetContentHeight, so the road waits at the start of
    // its scroll during the pause.
    SetAnchoredPosition(startPos);
    if (oldLevel) Marker(*oldLevel).localScale = current;
    Marker(*newLevel).localScale = small;

    co_await Engine::WaitForSeconds(AnimationPause);

    double elapsed = 0.0;
    while (elapsed < AnimationLength) {
        elapsed += GetWorld().DeltaTime();
        // The clamp catches the last frame's overshoot: at 1.1 times AnimationLength `t` is still
        // 1, so marker and road stop exactly at their end values.
        const float t = static_cast<float>(std::clamp(elapsed / AnimationLength, 0.0, 1.0));
        if (oldLevel) Marker(*oldLevel).localScale = glm::mix(current, small, t);
        Marker(*newLevel).localScale = glm::mix(small, current, t);
        SetAnchoredPosition(glm::mix(startPos, endPos, t));
        co_await Engine::NextFrame();
    }
    SetAnchoredPosition(endPos);
}

void LevelMapInstantiator::SetAnchoredPosition(const glm::vec3& position) {
    auto* content = GetComponent<Engine::RectTransform>();
    if (!content) throw std::runtime_error(Describe() + " needs a RectTransform to scroll the road");
    // The stored positions have three components, but z is dropped here.
    content->anchoredPosition = {position.x, position.y};
}

void LevelMapInstantiator::OpenGiftBox() {
    Engine::GameObject* panel = _giftBox->gameObject->Parent();
    if (!panel) throw std::runtime_error(_giftBox->Describe() + " has no parent object to show as its panel");
    Engine::Log::Write(std::to_string(LevelManager::GetCurrentLeveLNumber(GetWorld())) + "  ll" + panel->name);
    panel->SetActive(true);
    // Set when the panel is shown, not when the coins are claimed, so a box left unclaimed also
    // counts as used up.
    GetWorld().Prefs().SetInt(PlayerPrefsManager::giftClaimed, 1);
}

void LevelMapInstantiator::Play() {
    SoundController::Instance->PlayOneShot(SoundController::Instance->buttonSound);
    // The load is only scheduled here, tied to this object as its owner; the call below runs
    // within the same click.
    Engine::Tweens::Of(*this).DelayedCall(
        PlayDelay, [this] { LevelManager::LoadLevel(GetWorld()); }, this);
    AdEventUtils::BaoXiang(GetWorld());
}

}  // namespace Map

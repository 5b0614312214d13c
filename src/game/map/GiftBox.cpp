/*
 * Rolls an amount of coins and pays it out for a single claim, plain or tripled. The plain button
 * claims directly, while the advert button only posts the reward event, whose callback then makes
 * the claim. Sounds and amounts depend on the first frame, which sets the audio source and the
 * coins. A claim that counts schedules the credit and the hiding of the panel, then lays the map's
 * road out again.
 */
#include "game/map/GiftBox.h"

#include "engine/random/GlobalRandom.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/bridge/AdEventUtils.h"
#include "game/economy/CoinsManager.h"
#include "game/map/LevelMapInstantiator.h"
#include "services/AdEventManager.h"
#include "services/AutoEvent.h"

#include <stdexcept>
#include <string>

namespace Map {

using ::Assets::Lumo::Scripts::CoinsManager;

Engine::Ref<GiftBox> GiftBox::instance;

namespace {

Engine::GameObject& Panel(const GiftBox& box) {
    Engine::GameObject* panel = box.gameObject->Parent();
    if (!panel) throw std::runtime_error(box.Describe() + " has no parent object to serve as its panel");
    return *panel;
}

}  // namespace

void GiftBox::Awake() { instance = this; }

void GiftBox::OnEnable() {
    // `coins` is read when the reward is earned, not here, so the roll made later in Start is the
    // one that gets tripled: 30 coins pay 90.
    adsReward = AdEvent::AdEventManager::AcquireEvent(*this, [this] { Claim(coins * AdsFactor); });
}

void GiftBox::Start() {
    Engine::GameObject& panel = Panel(*this);
    audioSource = panel.GetComponent<Engine::AudioSource>();
    panel.transform.localScale = glm::vec3(1.0f);
    coins = Engine::GlobalRandom::Range(MinCoins, MaxCoinsExclusive);
    coinText->SetText(std::to_string(coins));
    if (claimButton) claimButton->onClick.AddListener([this] { ClaimGiftBox(); });
    if (claimWithAdsButton) claimWithAdsButton->onClick.AddListener([this] { ClaimWithAds(); });
}

void GiftBox::OnDisable() {
    if (adsReward) adsReward->Release();
    // Dropping the pointer after the release keeps a second disable from releasing the event
    // twice.
    adsReward.reset();
}

void GiftBox::ClaimGiftBox() { Claim(coins); }

void GiftBox::ClaimWithAds() {
    // Once either claim counted there is nothing left to watch an advert for.
    if (claimed) return;
    AdEventUtils::PostEvent(adsReward);
}

void GiftBox::Claim(std::int32_t amount) {
    if (claimed) return;
    // Set before anything is scheduled, so a second click or a late reward returns above.
    claimed = true;
    audioSource->PlayOneShot(buttonClickClip);

    // The credit is scheduled before the road is laid out again, so that a layout error cannot
    // cost the player the coins of a box already marked as claimed.
    Engine::Tweens& tweens = Engine::Tweens::Of(*this);
    tweens.DelayedCall(
        CreditDelay,
        [amount] {
            Engine::Ref<CoinsManager> wallet = CoinsManager::Instance();
            wallet->AddCoins(amount);
            LevelMapInstantiator::Instance()->coins->SetText(std::to_string(wallet->GetTotalCoins()));
        },
        this);
    // Runs 0.4 s after the credit, so the balance is updated while the panel is still showing.
    tweens.DelayedCall(
        HideDelay, [this] { Panel(*this).SetActive(false); }, this);

    LevelMapInstantiator::Instance()->SetContentHeight();
}

void GiftBox::OpenBoxSoundPlay() { audioSource->PlayOneShot(openBoxClip); }

void GiftBox::DropItemSoundPlay() { audioSource->PlayOneShot(itemDropClip); }

}  // namespace Map

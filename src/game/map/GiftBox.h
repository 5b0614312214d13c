#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>

namespace AdEvent {
class AutoEvent;
}

namespace Map {

/// The level map's gift box: a random 25 to 49 coins, taken once with the plain claim or, after a
/// rewarded advert, three times over.
///
/// Its parent object is the gift box panel: the map shows it (once per level, on levels 11, 21,
/// 31, …), a claim hides it again 0.6 s of real time later, and its audio source plays the box's
/// sounds. The box rolls its coins on its first frame. Both claims share `claimed`, so only the
/// first one counts; each plays the button click, lays out the map's road again and, 0.2 s later,
/// credits the wallet and writes the new balance on the map's coin label. The triple claim's
/// button shows a rewarded advert for the box's reward event (held while the box is shown); the
/// triple claim happens when the reward is earned, and an advert closed early leaves the box
/// unclaimed. The two claim buttons are wired on the first frame.
class GiftBox : public Engine::Component {
public:
    /// Fewest coins in a box.
    static constexpr std::int32_t MinCoins = 25;
    /// One more than the most coins in a box.
    static constexpr std::int32_t MaxCoinsExclusive = 50;
    /// What the triple claim multiplies the coins by.
    static constexpr std::int32_t AdsFactor = 3;
    /// Real seconds from a claim to the credit.
    static constexpr double CreditDelay = 0.2;
    /// Real seconds from a claim to the panel being hidden.
    static constexpr double HideDelay = 0.6;

    /// The gift box of the map scene.
    static Engine::Ref<GiftBox> instance;

    /// Shows the number of coins in the box.
    Engine::Ref<Engine::Text> coinText;
    /// Plays the box's sounds; replaced on the first frame by the panel's audio source.
    Engine::Ref<Engine::AudioSource> audioSource;
    /// Sound of the box opening.
    std::shared_ptr<Engine::AudioClip> openBoxClip;
    /// Sound of an item dropping out.
    std::shared_ptr<Engine::AudioClip> itemDropClip;
    /// Sound of a claim button.
    std::shared_ptr<Engine::AudioClip> buttonClickClip;
    /// Coins in the box.
    std::int32_t coins = 0;
    /// A claim was made.
    bool claimed = false;
    /// The plain claim's button.
    Engine::Ref<Engine::Button> claimButton;
    /// The triple claim's button.
    Engine::Ref<Engine::Button> claimWithAdsButton;

    /// Registers this object in `instance`.
    void Awake() override;
    /// Acquires the triple claim's reward event.
    void OnEnable() override;
    /// Takes the panel's audio source, shows the panel at full size, rolls the coins and wires the buttons.
    void Start() override;
    /// Releases the triple claim's reward event.
    void OnDisable() override;

    /// The plain claim: credits `coins`.
    void ClaimGiftBox();
    /// The triple claim's button: shows a rewarded advert that credits `coins` × 3 when earned.
    void ClaimWithAds();
    /// Plays the opening sound once.
    void OpenBoxSoundPlay();
    /// Plays the item-drop sound once.
    void DropItemSoundPlay();
    /// The triple claim's reward event while the box is shown (null otherwise).
    const std::shared_ptr<AdEvent::AutoEvent>& AdsReward() const { return adsReward; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<GiftBox>& f) {
        f.Add("coinText", &GiftBox::coinText)
            .Add("audioSource", &GiftBox::audioSource)
            .Add("openBoxClip", &GiftBox::openBoxClip)
            .Add("itemDropClip", &GiftBox::itemDropClip)
            .Add("buttonClickClip", &GiftBox::buttonClickClip)
            .Add("coins", &GiftBox::coins)
            .Add("claimed", &GiftBox::claimed)
            .Add("claimButton", &GiftBox::claimButton)
            .Add("claimWithAdsButton", &GiftBox::claimWithAdsButton);
    }

private:
    void Claim(std::int32_t amount);

    std::shared_ptr<AdEvent::AutoEvent> adsReward;
};

}  // namespace Map

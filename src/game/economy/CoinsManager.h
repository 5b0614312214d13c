#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/Singleton.h"

#include <cstdint>
#include <memory>

namespace AdEvent {
class AutoEvent;
}

namespace Assets::Lumo::Scripts {

/// The player's coin wallet: one balance kept in the saved-settings store under "TotalCoins",
/// shown on a label, raised by a rewarded advert (500 coins per reward) and by the gift box, and
/// lowered when a power-up is bought with coins.
///
/// One sits on the coin display of every scene that shows the balance and registers as the one
/// CoinsManager through Singleton. The store is the balance; `totalCoins` only remembers what the
/// label last showed, so every reader goes to the store. The add-coins button is the button on
/// the display's third child; each press posts the wallet's reward event, and each reward earned
/// adds 500 coins, however many presses came before. The event is held from each activation to
/// the following deactivation. Deductions are not checked against the balance: buyers test first.
class CoinsManager : public ::Singleton<CoinsManager> {
public:
    /// Coins added per rewarded advert watched.
    static constexpr std::int32_t RewardCoins = 500;

    /// Shows the balance.
    Engine::Ref<Engine::Text> coinTxt;
    /// The add-coins button, found on the third child on the first frame (empty without one).
    Engine::Ref<Engine::Button> AddCoinButton;
    /// The balance as last shown on `coinTxt`.
    std::int32_t totalCoins = 0;

    /// Acquires the coin reward event.
    void OnEnable() override;
    /// Wires the add-coins button and shows the balance.
    void Start() override;
    /// Releases the coin reward event.
    void OnDisable() override;

    /// The stored balance (0 when none is stored yet).
    std::int32_t GetTotalCoins() const;
    /// Stores the balance raised by `amount` and refreshes the label.
    void AddCoins(std::int32_t amount);
    /// Stores the balance lowered by `amount`, negative if need be, and refreshes the label.
    void DeductCoins(std::int32_t amount);
    /// Shows the stored balance in decimal on `coinTxt`.
    void UpdateCoinTxt();
    /// The coin reward event held while the wallet is active (null while inactive).
    const std::shared_ptr<AdEvent::AutoEvent>& CoinReward() const { return coinReward; }

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<CoinsManager>& f) {
        f.Add("coinTxt", &CoinsManager::coinTxt)
            .Add("AddCoinButton", &CoinsManager::AddCoinButton)
            .Add("totalCoins", &CoinsManager::totalCoins);
    }

private:
    /// The reward action: 500 coins more.
    void ShowReward();
    void StoreBalance(std::int64_t balance);

    std::shared_ptr<AdEvent::AutoEvent> coinReward;
};

}  // namespace Assets::Lumo::Scripts

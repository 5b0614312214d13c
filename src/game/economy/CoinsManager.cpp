/*
 * Keeps the coin balance in the world's preference store and mirrors it on a label. AddCoins and
 * DeductCoins read the stored value, change it in 64 bits, let StoreBalance clamp it and then
 * refresh the label. The reward event taken in OnEnable ends in ShowReward, which goes the same
 * way, and OnDisable gives that event up.
 */
#include "game/economy/CoinsManager.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/bridge/AdEventUtils.h"
#include "game/flow/PlayerPrefsManager.h"
#include "services/AdEventManager.h"
#include "services/AutoEvent.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Assets::Lumo::Scripts {

using ::Lumo::Scripts::PlayerPrefsManager;

void CoinsManager::OnEnable() {
    coinReward = AdEvent::AdEventManager::AcquireEvent(*this, [this] { ShowReward(); });
}

void CoinsManager::Start() {
    // The display is level data; without a third child the wallet still shows its balance.
    if (transform->ChildCount() > 2) {
        AddCoinButton = transform->GetChild(2)->gameObject->GetComponent<Engine::Button>();
    } else {
        Engine::Log::Error(Describe() + ": the coin display has no third child to carry the add-coins button");
    }
    // The listener reads coinReward at the press, not at wiring, so after a disable and re-enable
    // it posts the newly acquired event. A press without an event only logs an error in PostEvent.
    if (AddCoinButton) AddCoinButton->onClick.AddListener([this] { AdEventUtils::PostEvent(coinReward); });
    UpdateCoinTxt();
}

void CoinsManager::OnDisable() {
    if (coinReward) coinReward->Release();
    coinReward.reset();
}

std::int32_t CoinsManager::GetTotalCoins() const {
    return GetWorld().Prefs().GetInt(PlayerPrefsManager::TotalCoins, 0);
}

void CoinsManager::AddCoins(std::int32_t amount) {
    // Widened before adding: 2147483600 plus 500 would overflow 32 bits, but here it makes
    // 2147484100 and is stored as 2147483647.
    StoreBalance(static_cast<std::int64_t>(GetTotalCoins()) + amount);
    UpdateCoinTxt();
}

void CoinsManager::DeductCoins(std::int32_t amount) {
    StoreBalance(static_cast<std::int64_t>(GetTotalCoins()) - amount);
    UpdateCoinTxt();
}

void CoinsManager::UpdateCoinTxt() {
    totalCoins = GetTotalCoins();
    coinTxt->SetText(std::to_string(totalCoins));
}

void CoinsManager::ShowReward() {
    AddCoins(RewardCoins);
    UpdateCoinTxt();
}

void CoinsManager::StoreBalance(std::int64_t balance) {
    // A balance beyond the 32-bit range stays at its end instead of wrapping to the other sign.
    const std::int64_t kept = std::clamp<std::int64_t>(balance, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    GetWorld().Prefs().SetInt(PlayerPrefsManager::TotalCoins, static_cast<int>(kept));
}

}  // namespace Assets::Lumo::Scripts

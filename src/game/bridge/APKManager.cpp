/*
 * Chooses which buttons and which age icon a panel shows from the platform held by AutoTester, and
 * forwards button clicks to the ad service. OnEnable maps the platform to a bit mask and an age
 * type and passes both to Set, which applies them to the scene objects. Start attaches the click
 * listeners, separately from OnEnable, so showing the panel again does not add a second set.
 */
#include "game/bridge/APKManager.h"

#include "engine/scene/World.h"
#include "engine/serial/EnumTraits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/bridge/AdEventUtils.h"
#include "game/bridge/AutoTester.h"
#include "services/GameEntry.h"

#include <functional>
#include <stdexcept>
#include <string>

using PublicComponentCenter::GamePlatform;

namespace {

// The enumerator's name, or its number for a value outside the enumeration.
std::string PlatformName(GamePlatform platform) {
    const std::string_view name = Engine::EnumName(platform);
    return name.empty() ? std::to_string(static_cast<int>(platform)) : std::string(name);
}

// An unset reference or an object without a Button is skipped silently, so a scene may leave a
// button out.
void Wire(const Engine::Ref<Engine::GameObject>& object, std::function<void()> open) {
    if (!object) return;
    if (auto* button = object->GetComponent<Engine::Button>()) button->onClick.AddListener(std::move(open));
}

}  // namespace

void APKManager::OnEnable() {
    const AutoTester& config = *AutoTester::Instance();
    switch (config.platform) {
        case GamePlatform::Hw:
            // `|` binds tighter than `?:`, so this yields either 8 or 8 | 1 = 9.
            Set(config.isRongYao ? PrivacyBit : PrivacyBit | CleanBit, AdEvent::AgeType::None);
            break;
        case GamePlatform::Oppo:
            Set(PrivacyBit | ServiceBit | MoreBit, config.ageType);
            break;
        case GamePlatform::Vivo:
            Set(PrivacyBit | ServiceBit, config.ageType);
            break;
        case GamePlatform::Xm:
            Set(PrivacyBit, AdEvent::AgeType::None);
            break;
        // Set is not called here, so buttons and icon keep their current state.
        default:
            AdEventUtils::Log("不支持自动设置的平台 :" + PlatformName(config.platform));
            break;
    }
}

void APKManager::Start() {
    Wire(privacy, [this] { Privacy(); });
    Wire(service, [this] { Service(); });
    Wire(more, [this] { More(); });
    Wire(clean, [this] { CleanPackage(); });
}

// Each button is set either way, so nothing carries over from an earlier call: 14 is 8 + 4 + 2 and
// hides only `clean`. The four buttons and `age` are used without a check and must be assigned.
void APKManager::Set(int b, AdEvent::AgeType ageType) {
    privacy->SetActive((b & PrivacyBit) != 0);
    service->SetActive((b & ServiceBit) != 0);
    more->SetActive((b & MoreBit) != 0);
    clean->SetActive((b & CleanBit) != 0);
    switch (ageType) {
        case AdEvent::AgeType::None:
            age->SetActive(false);
            return;
        case AdEvent::AgeType::Twelve:
            age->SetActive(true);
            // One icon object serves both ratings; only its sprite changes, so it must carry an
            // Image.
            age->GetComponent<Engine::Image>()->sprite = twelve;
            return;
        case AdEvent::AgeType::Sixteen:
            age->SetActive(true);
            age->GetComponent<Engine::Image>()->sprite = sixteen;
            return;
    }
    throw std::out_of_range("ageType: " + std::to_string(static_cast<int>(ageType)) +
                            " is no age type (None, Twelve or Sixteen)");
}

// The service is looked up from the component's world at each click rather than kept, as in the
// three methods below.
void APKManager::Privacy() { PublicComponentCenter::GameEntry::Ad(GetWorld()).PrivacyPolicy({}); }

void APKManager::Service() { PublicComponentCenter::GameEntry::Ad(GetWorld()).ContactCustomerService({}); }

void APKManager::More() { PublicComponentCenter::GameEntry::Ad(GetWorld()).MoreWonderful({}); }

void APKManager::CleanPackage() { PublicComponentCenter::GameEntry::Ad(GetWorld()).CleanPackageData({}); }

#pragma once

#include "services/AdResultReceiver.h"
#include "services/AdvertProvider.h"
#include "services/GamePlatform.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace PublicComponentCenter {

/// One advert or page request as the package received it.
struct AdRequest {
    /// "rewarded", "interstitial", "baoxiang", "privacy", "service", "more" or "clean".
    std::string kind;
    /// The argument array passed with it.
    std::vector<std::string> args;
    /// For an interstitial held back by the frequency cap, the rule that held it back; else "".
    std::string skipped;
};

/// The package's advert and store-page front: every advert the game asks for passes here.
///
/// Each request is recorded (tools and the headless driver list them) and handed to the advert
/// provider, a real advert SDK or the package's stand-in. A rewarded advert reports its reward,
/// when earned, to the result receiver under its first argument; in simulated-reward mode it
/// reports at once, inside the call. The boolean results say whether the provider could show
/// anything; the game never reads them.
///
/// Interstitials pass the frequency cap of `ServicesSettings::Pacing()` first, on the world's
/// real time and the saved level counter: one held back is still recorded, with the rule that
/// held it back, and logged on one line "Interstitial advert skipped: <rule>", and the provider
/// never sees it. Rewarded adverts are never held back; asking for one, and its reward, start
/// the quiet time after a rewarded advert.
class AdComponent {
public:
    /// A front for `world` handing its adverts to `provider`.
    AdComponent(Engine::World& world, std::unique_ptr<AdvertProvider> provider);

    /// Shows a rewarded video; the reward is reported under `args[0]` (empty text without args).
    bool ShowRewardedVideoAd(std::vector<std::string> args);
    /// Shows an interstitial advert; no callback.
    bool ShowInterstitialAd(std::vector<std::string> args);
    /// Shows the treasure-box placement; no callback.
    bool BaoXiang(std::vector<std::string> args);
    /// Opens the privacy policy.
    bool PrivacyPolicy(std::vector<std::string> args);
    /// Opens the customer-service contact.
    bool ContactCustomerService(std::vector<std::string> args);
    /// Opens the more-games page.
    bool MoreWonderful(std::vector<std::string> args);
    /// Opens the clear-package-data request.
    bool CleanPackageData(std::vector<std::string> args);

    /// The store the package serves.
    GamePlatform CurrentGamePlatformType() const { return platform; }
    /// Makes the package behave as built for `value` from now on.
    void CurrentGamePlatformType(GamePlatform value);

    /// Where reward reports go.
    AdResultReceiver& Receiver() { return receiver; }
    /// The advert layer in use.
    AdvertProvider& Provider() { return *provider; }
    /// The provider, to read.
    const AdvertProvider& Provider() const { return *provider; }
    /// Replaces the advert layer (a real SDK instead of the stand-in).
    void SetProvider(std::unique_ptr<AdvertProvider> replacement);
    /// Every request received so far, oldest first.
    const std::vector<AdRequest>& Requests() const { return requests; }

private:
    bool Record(const char* kind, const std::vector<std::string>& args);

    Engine::World& world;
    AdResultReceiver receiver;
    std::optional<double> lastInterstitial;
    std::optional<double> lastRewarded;
    std::unique_ptr<AdvertProvider> provider;
    std::vector<AdRequest> requests;
    GamePlatform platform = GamePlatform::Hw;
};

}  // namespace PublicComponentCenter

/*
 * Turns advert and page requests into entries in a request list, then into calls on the current
 * provider. The entry is appended before the outcome is known, so refused requests are listed too.
 * Two optional timestamps in world real time link the methods: rewarded requests and payouts write
 * one, shown interstitials the other, and the interstitial path reads both. Rewards travel on
 * through the receiver, keyed by the request's first argument.
 */
#include "services/AdComponent.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "services/ServicesSettings.h"

namespace PublicComponentCenter {

AdComponent::AdComponent(Engine::World& world, std::unique_ptr<AdvertProvider> provider)
    : world(world), provider(std::move(provider)) {}

bool AdComponent::Record(const char* kind, const std::vector<std::string>& args) {
    requests.push_back(AdRequest{kind, args, ""});
    return true;
}

bool AdComponent::ShowRewardedVideoAd(std::vector<std::string> args) {
    Record("rewarded", args);
    // Set before the provider is asked, so a rewarded advert that then fails to show still starts
    // the quiet time.
    lastRewarded = world.RealTime();
    const std::string id = args.empty() ? std::string() : args.front();
    if (ServicesSettings::SimulatedRewards()) {
        receiver.Report(id);
        return true;
    }
    // The callback captures this, so the component must outlive a pending rewarded advert; id is
    // captured by copy because it ends with this call.
    return provider->ShowRewarded([this, id] {
        lastRewarded = world.RealTime();
        receiver.Report(id);
    });
}

bool AdComponent::ShowInterstitialAd(std::vector<std::string> args) {
    Record("interstitial", args);
    const InterstitialPacing& pacing = ServicesSettings::Pacing();
    const double now = world.RealTime();
    std::string rule = pacing.HeldBackBy(now, world.Prefs().GetInt(pacing.levelKey, 1), lastInterstitial, lastRewarded);
    if (!rule.empty()) {
        Engine::Log::Write("Interstitial advert skipped: " + rule);
        // Record has just appended this request, so back() is its entry.
        requests.back().skipped = std::move(rule);
        return false;
    }
    if (!provider->ShowInterstitial()) return false;
    // Reached after a successful show, so a failed attempt does not start the wait between
    // interstitials.
    lastInterstitial = now;
    return true;
}

bool AdComponent::BaoXiang(std::vector<std::string> args) {
    Record("baoxiang", args);
    return provider->ShowBaoXiang();
}

bool AdComponent::PrivacyPolicy(std::vector<std::string> args) {
    Record("privacy", args);
    return provider->OpenPage(StorePage::PrivacyPolicy);
}

bool AdComponent::ContactCustomerService(std::vector<std::string> args) {
    Record("service", args);
    return provider->OpenPage(StorePage::ContactCustomerService);
}

bool AdComponent::MoreWonderful(std::vector<std::string> args) {
    Record("more", args);
    return provider->OpenPage(StorePage::MoreWonderful);
}

bool AdComponent::CleanPackageData(std::vector<std::string> args) {
    Record("clean", args);
    return provider->OpenPage(StorePage::CleanPackageData);
}

void AdComponent::CurrentGamePlatformType(GamePlatform value) {
    platform = value;
    provider->SetPlatform(value);
}

void AdComponent::SetProvider(std::unique_ptr<AdvertProvider> replacement) {
    provider = std::move(replacement);
    // The platform set earlier is passed on to the new provider, which is dereferenced here at
    // once and so must not be null.
    provider->SetPlatform(platform);
}

}  // namespace PublicComponentCenter

#include "services/AdComponent.h"

#include "services/ServicesSettings.h"

namespace PublicComponentCenter {

AdComponent::AdComponent(std::unique_ptr<AdvertProvider> provider) : provider(std::move(provider)) {}

bool AdComponent::Record(const char* kind, const std::vector<std::string>& args) {
    requests.push_back(AdRequest{kind, args});
    return true;
}

bool AdComponent::ShowRewardedVideoAd(std::vector<std::string> args) {
    Record("rewarded", args);
    const std::string id = args.empty() ? std::string() : args.front();
    if (ServicesSettings::SimulatedRewards()) {
        receiver.Report(id);
        return true;
    }
    return provider->ShowRewarded([this, id] { receiver.Report(id); });
}

bool AdComponent::ShowInterstitialAd(std::vector<std::string> args) {
    Record("interstitial", args);
    return provider->ShowInterstitial();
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
    provider->SetPlatform(platform);
}

}  // namespace PublicComponentCenter

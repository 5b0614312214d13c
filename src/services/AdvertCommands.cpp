#include "services/AdvertCommands.h"

#include "engine/driver/SimCommandRegistry.h"
#include "engine/driver/SimDriver.h"
#include "engine/driver/SimError.h"
#include "services/PublisherServices.h"
#include "services/StandInAdvertProvider.h"

namespace PublicComponentCenter {

namespace {

// There is no default case, so a compiler can warn about an enumerator left out; a value without a
// case ends as "nothing".
const char* ShowingName(StandInShowing showing) {
    switch (showing) {
        case StandInShowing::Rewarded:
            return "rewarded";
        case StandInShowing::Interstitial:
            return "interstitial";
        case StandInShowing::Page:
            return "page";
        case StandInShowing::Nothing:
            break;
    }
    return "nothing";
}

}  // namespace

nlohmann::json AdvertCommands::Ad(Engine::SimDriver& driver, const std::vector<std::string>& words) {
    // The command name counts as a word, so "ad reward" arrives as two.
    if (words.size() != 2 || (words[1] != "reward" && words[1] != "close"))
        throw Engine::SimError("usage: ad reward|close");
    // The pointer form of dynamic_cast gives null for another kind of provider, where the
    // reference form would throw std::bad_cast.
    auto* standIn = dynamic_cast<StandInAdvertProvider*>(&PublisherServices::Of(driver.GetWorld()).Ad().Provider());
    if (!standIn) throw Engine::SimError("adverts are served by an advert network, not by the stand-in");
    if (words[1] == "reward") {
        if (!standIn->FinishRewarded()) throw Engine::SimError("no rewarded advert is showing");
    } else if (!standIn->Close()) {
        throw Engine::SimError("no advert is showing");
    }
    return {{"showing", ShowingName(standIn->Showing())}};
}

nlohmann::json AdvertCommands::Ads(Engine::SimDriver& driver) {
    nlohmann::json list = nlohmann::json::array();
    for (const AdRequest& r : PublisherServices::Of(driver.GetWorld()).RequestsSinceLastReport()) {
        nlohmann::json entry = {{"kind", r.kind}, {"args", r.args}};
        // The key is left out when no rule applied, so its presence alone marks a held-back
        // interstitial.
        if (!r.skipped.empty()) entry["skipped"] = r.skipped;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace PublicComponentCenter

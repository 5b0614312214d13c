#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class SimDriver;
}

namespace PublicComponentCenter {

/// The headless driver's advert commands and the "ads" reply field.
///
/// - `ad reward`: the rewarded stand-in advert that is showing finishes now and its reward is
///   reported, as if its countdown had run out.
/// - `ad close`: the stand-in showing is closed by its close button; a rewarded advert closed
///   this way earns nothing.
/// Both reply with "showing", what the stand-in layer shows afterwards ("nothing", "rewarded",
/// "interstitial" or "page"). Every reply carries "ads": the advert and page requests made since
/// the previous reply, oldest first, each `{"kind": "rewarded", "args": ["<event id>"]}`; an
/// interstitial that the frequency cap held back also carries `"skipped"`, the rule that held
/// it back (`{"kind": "interstitial", "args": [], "skipped": "the level counter is below 6"}`).
class AdvertCommands {
public:
    /// Runs `ad reward` or `ad close`.
    static nlohmann::json Ad(Engine::SimDriver& driver, const std::vector<std::string>& words);
    /// The "ads" reply field.
    static nlohmann::json Ads(Engine::SimDriver& driver);
};

}  // namespace PublicComponentCenter

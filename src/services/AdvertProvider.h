#pragma once

#include "services/GamePlatform.h"
#include "services/StorePage.h"

#include <functional>

namespace PublicComponentCenter {

/// What an advert network has to offer the publisher services: the native layer behind
/// `AdComponent`.
///
/// A real advert SDK implements this class; the package ships a stand-in that shows its own
/// overlays. Every call returns whether the advert or page could be shown at all; a rewarded
/// advert calls `earned` exactly once, on the main thread, when the user has earned the reward,
/// and never when it is closed early or fails. `Advance` is called every frame with the real
/// seconds that passed, since nothing here reads a clock of its own.
class AdvertProvider {
public:
    virtual ~AdvertProvider() = default;
    /// Shows a rewarded video advert.
    virtual bool ShowRewarded(std::function<void()> earned) = 0;
    /// Shows an interstitial advert.
    virtual bool ShowInterstitial() = 0;
    /// Shows the treasure-box ("BaoXiang") placement.
    virtual bool ShowBaoXiang() = 0;
    /// Opens one of the publisher pages.
    virtual bool OpenPage(StorePage page) = 0;
    /// Tells the provider which store the build is for.
    virtual void SetPlatform(GamePlatform platform) = 0;
    /// Lets `seconds` of real time pass.
    virtual void Advance(double seconds) = 0;
    /// Real seconds from now in which Advance would change nothing shown and call nothing back;
    /// 0, the default, for a provider that cannot tell (the game then draws every frame).
    virtual double QuietFor() const { return 0.0; }
};

}  // namespace PublicComponentCenter

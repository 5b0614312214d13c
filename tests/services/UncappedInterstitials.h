#pragma once

#include "services/ServicesSettings.h"

/// Lifts the interstitial frequency cap while the object lives, for tests of what the game and
/// the stand-in do with each interstitial shown; the cap's own tests set their numbers themselves.
class UncappedInterstitials {
public:
    UncappedInterstitials() : saved(PublicComponentCenter::ServicesSettings::Pacing()) {
        PublicComponentCenter::ServicesSettings::SetPacing(PublicComponentCenter::InterstitialPacing::Uncapped());
    }
    ~UncappedInterstitials() { PublicComponentCenter::ServicesSettings::SetPacing(saved); }
    UncappedInterstitials(const UncappedInterstitials&) = delete;
    UncappedInterstitials& operator=(const UncappedInterstitials&) = delete;

private:
    PublicComponentCenter::InterstitialPacing saved;
};

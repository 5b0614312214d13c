/*
 * Requests an interstitial advert through AdEventUtils on both enabling and disabling.
 */
#include "game/bridge/W_ShwoAd.h"

#include "game/bridge/AdEventUtils.h"

void W_ShwoAd::OnEnable() { AdEventUtils::ShowInterstitialAd(GetWorld()); }

void W_ShwoAd::OnDisable() { AdEventUtils::ShowInterstitialAd(GetWorld()); }

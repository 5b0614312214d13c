#include "game/bridge/W_ShwoAd.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/bridge/AdEventUtils.h"

void W_ShwoAd::OnEnable() { AdEventUtils::ShowInterstitialAd(GetWorld()); }

void W_ShwoAd::OnDisable() { AdEventUtils::ShowInterstitialAd(GetWorld()); }

LUMO_REGISTER_COMPONENT(W_ShwoAd, "W_ShwoAd");

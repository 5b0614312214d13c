#pragma once

#include "engine/scene/Component.h"

/// Asks for an interstitial advert each time its object is shown and again each time it is
/// hidden (placed on result panels and the like).
class W_ShwoAd : public Engine::Component {
public:
    /// Asks for an interstitial advert.
    void OnEnable() override;
    /// Asks for an interstitial advert.
    void OnDisable() override;
};

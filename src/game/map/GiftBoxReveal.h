#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/map/GiftBox.h"

namespace Map {

/// The gift box panel's opening show, and the scene event that plays the box's two sounds.
///
/// The gift box's opening and item-drop sounds are the scene's to play: each time the panel is
/// shown, the box pops up from a smaller size and plays its opening sound as it reaches full
/// size; then the coin pops out and the item-drop sound plays as it lands. Nothing here touches
/// the coins or the claims. The times are the scene's, in game seconds.
class GiftBoxReveal : public Engine::Component {
public:
    /// The box whose sounds play.
    Engine::Ref<GiftBox> giftBox;
    /// The box picture that pops up.
    Engine::Ref<Engine::Transform> box;
    /// The coin picture that pops out of it.
    Engine::Ref<Engine::Transform> coin;
    /// Scale the box starts from.
    float startScale = 0.6f;
    /// Seconds the box takes to reach full size; the opening sound plays then.
    double openTime = 0.25;
    /// Seconds the coin takes to pop out after that; the item-drop sound plays as it lands.
    double dropTime = 0.3;

    /// Starts the show each time the panel is shown.
    void OnEnable() override;

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<GiftBoxReveal>& f) {
        f.Add("giftBox", &GiftBoxReveal::giftBox)
            .Add("box", &GiftBoxReveal::box)
            .Add("coin", &GiftBoxReveal::coin)
            .Add("startScale", &GiftBoxReveal::startScale)
            .Add("openTime", &GiftBoxReveal::openTime)
            .Add("dropTime", &GiftBoxReveal::dropTime);
    }
};

}  // namespace Map

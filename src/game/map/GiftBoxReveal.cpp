#include "game/map/GiftBoxReveal.h"

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace Map {

void GiftBoxReveal::OnEnable() {
    if (!giftBox || !box || !coin) {
        Engine::Log::Error(Describe() + ": the gift box, its box picture and its coin picture must all be set");
        return;
    }
    auto& tweens = Engine::Tweens::Of(*this);
    box->localScale = glm::vec3(startScale);
    coin->localScale = glm::vec3(0.0f);
    // The sounds wait for the box's first frame, which gives it the panel's audio source.
    tweens.Scale(*box, glm::vec3(1.0f), openTime).SetEase(Engine::Ease::OutBack).SetOwner(*this).OnComplete([this] {
        giftBox->OpenBoxSoundPlay();
        Engine::Tweens::Of(*this)
            .Scale(*coin, glm::vec3(1.0f), dropTime)
            .SetEase(Engine::Ease::OutBounce)
            .SetOwner(*this)
            .OnComplete([this] { giftBox->DropItemSoundPlay(); });
    });
}

}  // namespace Map

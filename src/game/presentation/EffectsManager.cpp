/*
 * Clones effect templates into the world on request, with a static reference as the shared way to
 * reach it.
 */
#include "game/presentation/EffectsManager.h"

#include "engine/scene/World.h"

Engine::Ref<EffectsManager> EffectsManager::instance;

void EffectsManager::Awake() { instance = this; }

void EffectsManager::PlayEffect(const Engine::Ref<Engine::GameObject>& effect, const glm::vec3& pos,
                                const glm::quat& rot) {
    GetWorld().Instantiate(*effect, pos, rot, nullptr);
}

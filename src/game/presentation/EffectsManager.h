#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Holds the hit effect's template and clones effects into the scene on request.
///
/// One stands in each level scene and registers in `instance` when created. The clones are not
/// kept: an effect template is expected to end and remove itself.
class EffectsManager : public Engine::Component {
public:
    /// The scene's effects holder.
    static Engine::Ref<EffectsManager> instance;

    /// Template of the effect shown when a vehicle bumps into another.
    Engine::Ref<Engine::GameObject> hitEffect;

    /// Registers this object in `instance`.
    void Awake() override;
    /// Clones `effect` into the scene at world position `pos` with rotation `rot`, without a parent.
    void PlayEffect(const Engine::Ref<Engine::GameObject>& effect, const glm::vec3& pos, const glm::quat& rot);

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<EffectsManager>& f) { f.Add("hitEffect", &EffectsManager::hitEffect); }
};

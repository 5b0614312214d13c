#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace Lumo::Scripts {

/// The level's win and loss rules; the tap handlers read its level-over flag.
///
/// One GameManager stands in every level scene and registers in `instance` when created. While
/// `gameOver` is true every tap on a vehicle or a parking slot is ignored.
class GameManager : public Engine::Component {
public:
    /// The current level's rules object.
    static Engine::Ref<GameManager> instance;

    /// The level is lost.
    bool gameOver = false;

    /// Registers this object in `instance`.
    void Awake() override;

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<GameManager>& f) { f.Add("gameOver", &GameManager::gameOver); }
};

}  // namespace Lumo::Scripts

#pragma once

#include "engine/input/PointerInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace EngineTests {

/// The objects' names that heard a tap, with " over UI" when the pointer was over the interface.
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

/// The component of the tap fixture's objects (fixtures/engine/physics/tap.json): writes down each
/// tap it hears in Heard().
class TapProbe : public Engine::Component {
public:
    void OnMouseDown() override {
        const bool overUi = GetWorld().System<Engine::PointerInput>().IsPointerOverUI();
        Heard().push_back(gameObject->name + (overUi ? " over UI" : ""));
    }

    /// Registers the probe under the name the fixture's scene uses.
    static void Register() { Engine::ComponentRegistry::Register<TapProbe>("TapProbe"); }
};

}  // namespace EngineTests

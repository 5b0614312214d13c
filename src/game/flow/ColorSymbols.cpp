#include "game/flow/ColorSymbols.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/ColorSymbolsSystem.h"
#include "game/flow/PlayerPrefsManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

namespace Lumo::Scripts {

namespace {

/// Bounds of the primitive shapes under `part` (shown or not), in the space of `owner`.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool Empty() const { return min.x > max.x; }
};

Bounds ShapeBounds(const Engine::GameObject& part, const Engine::Transform& owner) {
    Bounds b;
    const glm::mat4 toOwner = owner.WorldToLocalMatrix();
    for (const Engine::MeshRenderer* mesh : part.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        // Every primitive fits the unit cube around its origin.
        const glm::mat4 m = toOwner * mesh->transform->LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                  (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 p(m * glm::vec4(local, 1.0f));
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

}  // namespace

const char* const ColorSymbols::SymbolName = "ColorSymbol";

void ColorSymbols::Awake() {
    shown = PlayerPrefsManager::GetSwitch(GetWorld().Prefs(), PlayerPrefsManager::ColorAid, false);
}

void ColorSymbols::Start() {
    GetWorld().System<ColorSymbolsSystem>().Add(*this);
    Refresh();
}

void ColorSymbols::SetShown(bool value) {
    shown = value;
    Refresh();
}

std::shared_ptr<Engine::Sprite> ColorSymbols::SymbolOf(ColorEnum color) const {
    const auto index = static_cast<std::size_t>(color);
    return index < symbols.size() ? symbols[index] : nullptr;
}

Engine::SpriteRenderer* ColorSymbols::AddSymbol(Engine::Component& owner, bool onRoof) {
    const Engine::Transform& frame = *owner.transform;
    const Bounds all = ShapeBounds(*owner.gameObject, frame);
    glm::vec3 centre(0.0f, all.Empty() ? 0.0f : all.max.y, 0.0f);
    float size = passengerSize;
    if (onRoof) {
        // The painted roof panel, whatever the vehicle's shape (the whole roof, or the whole body
        // without one), behind the heading chevron when there is one, so both stay readable.
        const auto part = [&](const char* path) {
            const Engine::Transform* t = frame.Find(path);
            return t ? ShapeBounds(*t->gameObject, frame) : Bounds{};
        };
        Bounds area = part("Roof/RoofPanel");
        if (area.Empty()) area = part("Roof");
        if (area.Empty()) area = all;
        if (!area.Empty()) {
            const Bounds chevron = part("Roof/Chevron");
            float back = area.min.z, front = area.max.z;
            // The longer stretch of the panel beside the chevron; vehicles drive towards +z.
            if (!chevron.Empty()) {
                if (chevron.min.z - area.min.z >= area.max.z - chevron.max.z)
                    front = std::max(back, chevron.min.z);
                else
                    back = std::min(front, chevron.max.z);
            }
            centre.x = (area.min.x + area.max.x) * 0.5f;
            centre.z = (back + front) * 0.5f;
            size = roofShare * std::min(area.max.x - area.min.x, front - back);
        }
        centre.y += roofGap;
    } else {
        centre.y += passengerGap;
    }
    Engine::GameObject* object = GetWorld().CreateObject(SymbolName, owner.transform);
    object->transform.localPosition = centre;
    object->transform.localScale = glm::vec3(size, 1.0f, size);
    return object->AddComponent<Engine::SpriteRenderer>();
}

void ColorSymbols::Update(Marked& marked, ColorEnum color, bool visible) {
    Engine::SpriteRenderer& symbol = *marked.symbol.Raw();
    symbol.sprite = SymbolOf(color);
    symbol.enabled = visible;
}

void ColorSymbols::Refresh() {
    std::erase_if(vehicles, [](const Marked& m) { return !m.owner.Alive() || !m.symbol.Alive(); });
    std::erase_if(passengers, [](const Marked& m) { return !m.owner.Alive() || !m.symbol.Alive(); });
    // Nothing is marked before the aid is first switched on.
    if (shown) {
        const auto known = [](const std::vector<Marked>& list, const Engine::Component* c) {
            return std::any_of(list.begin(), list.end(), [c](const Marked& m) { return m.owner.Raw() == c; });
        };
        if (VehicleController::instance.Alive())
            for (const Engine::Ref<Vehicle>& v : VehicleController::instance->vehicles)
                if (v.Alive() && !known(vehicles, v.Raw())) vehicles.push_back({v.Raw(), AddSymbol(*v.Raw(), true)});
        if (PlayerManager::instance.Alive())
            for (const Engine::Ref<Player>& p : PlayerManager::instance->playersInScene)
                if (p.Alive() && !known(passengers, p.Raw()))
                    passengers.push_back({p.Raw(), AddSymbol(*p.Raw(), false)});
    }
    for (Marked& m : vehicles) Update(m, static_cast<Vehicle*>(m.owner.Raw())->vehicleColor, shown);
    // Only passengers still waiting show theirs; a boarded one sits in a vehicle that shows it. The
    // list is kept between frames, so a settled frame allocates nothing.
    waiting.clear();
    if (shown && PlayerManager::instance.Alive())
        for (const Engine::Ref<Player>& p : PlayerManager::instance->playersInScene) waiting.push_back(p.Raw());
    std::sort(waiting.begin(), waiting.end());
    for (Marked& m : passengers)
        Update(m, static_cast<Player*>(m.owner.Raw())->color,
               std::binary_search(waiting.begin(), waiting.end(), m.owner.Raw()));
}

}  // namespace Lumo::Scripts

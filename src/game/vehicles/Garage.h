#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <vector>

namespace Lumo::Scripts {

class Vehicle;

/// A building in the lot that lets its hidden vehicles out one at a time.
///
/// A vehicle comes out only while nothing stands in front of the door: the vehicles listed in
/// `obstacle` block it, and every vehicle that comes out blocks it in turn until it is tapped
/// away. A release opens the door, shows the front vehicle 0.2 s later with a scale pop and
/// drives it to `endPoint` in 0.3 s; `canMoveNext` is false for that time, and taps on this
/// garage's vehicles are ignored meanwhile. The label shows how many vehicles are still inside,
/// counting the one coming out as gone.
class Garage : public Engine::Component {
public:
    /// Animator parameter id of the door's trigger "Open".
    static const int Open;

    /// Ready to let the next vehicle out; false during a release.
    bool canMoveNext = true;
    /// Where a released vehicle is driven to, in front of the door.
    Engine::Ref<Engine::Transform> endPoint;
    /// The vehicles still inside, front first.
    std::vector<Engine::Ref<Vehicle>> vehicles;
    /// The vehicles standing in front of the door.
    std::vector<Engine::Ref<Vehicle>> obstacle;
    /// The door's animation, with the trigger "Open".
    Engine::Ref<Engine::Animator> animator;
    /// The count shown on the garage.
    Engine::Ref<Engine::Text> text;

    /// Collects the hidden vehicles inside and tells them and the obstacles their garage.
    void Awake() override;
    /// Shows the count and, with the door clear, lets the first vehicle out.
    void Start() override;

    /// Starts a release unless one is under way or nobody is left inside.
    void EnableNextVehicle();
    /// A vehicle in front of the door leaves; the door is clear once the last one has gone.
    void RemoveObstacle(Vehicle* veh);

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<Garage>& f) {
        f.Add("canMoveNext", &Garage::canMoveNext)
            .Add("endPoint", &Garage::endPoint)
            .Add("vehicles", &Garage::vehicles)
            .Add("obstacle", &Garage::obstacle)
            .Add("animator", &Garage::animator)
            .Add("text", &Garage::text);
    }

private:
    /// Shows the front vehicle and drives it out to the end point.
    void ReleaseFrontVehicle();
};

}  // namespace Lumo::Scripts

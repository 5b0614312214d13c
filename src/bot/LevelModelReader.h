#pragma once

#include "bot/ExitGeometry.h"
#include "bot/LevelModel.h"
#include "engine/physics/OrientedBox.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace Lumo::Scripts {
class Garage;
class Vehicle;
}  // namespace Lumo::Scripts

namespace Lumo::Bot {

/// Reads a LevelModel from a woken level scene, one step at a time: the roster, the garages, where
/// each vehicle rests, what stands still, each vehicle's straight exit (and the side run after the
/// lower edge), the vehicles that overlap at rest and the garage releases that meet someone.
/// LevelModel::FromWorld runs the steps in that order; each step reads what the earlier ones left.
class LevelModelReader {
public:
    /// A reader filling `model` (cleared first) from `world`.
    LevelModelReader(Engine::World& world, LevelModel& model);

    /// Numbers the vehicles as the passenger manager was handed them (or the roster holds them);
    /// false with `error` set when the managers are missing or the level has too many vehicles.
    bool ReadRoster(std::string& error);
    /// Records each garage's queue and the vehicles before its door, and the usable slots.
    void ReadGarages();
    /// Places each vehicle where it waits to be tapped: in the lot as it stands, heading only; a
    /// garage vehicle at its garage's end point. Notes the vehicles without a box collider.
    void ReadRestPoses();
    /// Collects the colliders that stand still while a vehicle drives out: borders and the rest.
    void ReadStillColliders();
    /// Traces the straight exit of vehicle `i`: its border contact, corner and resting contacts, its
    /// blockers, whether it can leave and, after the lower edge, whether the side run meets a side.
    void TraceExit(std::size_t i);
    /// Lists the pairs of vehicles whose boxes overlap at rest.
    void FindRestOverlaps();
    /// Lists the garage vehicles whose drive from inside to the end point meets a standing vehicle.
    void FindReleaseClashes();

private:
    // Where a vehicle of the model waits when it can be tapped.
    struct RestPose {
        glm::vec3 pivot{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Footprint footprint;
        Engine::OrientedBox box;
        const Engine::Transform* parent = nullptr;
        bool hasCollider = false;
    };
    // A collider that stands still while a vehicle drives out.
    struct StillBox {
        Engine::OrientedBox box;
        std::string path;
        std::string tag;
        bool border = false;
    };

    bool CanStandTogether(std::size_t a, std::size_t b) const;
    void TraceSideRun(std::size_t i, const glm::vec3& direction, float borderAt);

    Engine::World& world;
    LevelModel& model;
    std::map<const Scripts::Vehicle*, int> number;
    std::vector<const Scripts::Vehicle*> byNumber;
    std::vector<const Scripts::Garage*> garages;
    std::vector<RestPose> poses;
    std::vector<StillBox> still;
};

}  // namespace Lumo::Bot

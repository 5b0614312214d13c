#include "bot/LevelModel.h"

#include "bot/ExitGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "game/level/VehicleController.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/LotBorders.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace Lumo::Bot {

namespace {

using Scripts::Vehicle;

// A collider that stands still while a vehicle drives out.
struct StillBox {
    Engine::OrientedBox box;
    std::string path;
    std::string tag;
    bool border = false;
};

// Where a vehicle of the model waits when it can be tapped.
struct RestPose {
    glm::vec3 pivot{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Footprint footprint;
    Engine::OrientedBox box;
    const Engine::Transform* parent = nullptr;
    bool hasCollider = false;
};

// Whether `object` is a vehicle or part of one.
bool InsideVehicle(const Engine::GameObject& object) {
    for (const Engine::GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<Vehicle>()) return true;
    return false;
}

// First travel in [0, limit) at which `moving` driven along `direction` touches `fixed`.
bool FirstContact(const Engine::OrientedBox& moving, const glm::vec3& direction, const Engine::OrientedBox& fixed,
                  float limit, float& at) {
    float from = 0.0f;
    float to = 0.0f;
    if (!ExitGeometry::OverlapSpan(moving, direction, fixed, from, to)) return false;
    if (to <= 0.0f) return false;
    at = std::max(from, 0.0f);
    return at < limit;
}

}  // namespace

int LevelModel::SeatTotal() const {
    int total = 0;
    for (const auto& v : vehicles) total += v.seats;
    return total;
}

bool LevelModel::FromWorld(Engine::World& world, LevelModel& model, std::string& error) {
    model = LevelModel{};
    const auto& roster = Scripts::VehicleController::instance;
    if (!roster.Alive()) {
        error = "the scene has no woken VehicleController";
        return false;
    }
    if (!Scripts::ParkingManager::instance.Alive()) {
        error = "the scene has no woken ParkingManager";
        return false;
    }
    // The passenger manager keeps the roster as it was handed over at creation, before any
    // vehicle left; without one the roster itself is all there is.
    std::vector<Engine::Ref<Vehicle>> handedOver;
    if (Scripts::PlayerManager::instance.Alive()) handedOver = Scripts::PlayerManager::instance->vehiclesToFill;
    if (handedOver.empty()) handedOver = roster->vehicles;
    if (handedOver.size() > VehicleSet::Capacity) {
        error = "the level has " + std::to_string(handedOver.size()) + " vehicles; the model takes at most " +
                std::to_string(VehicleSet::Capacity);
        return false;
    }

    std::map<const Vehicle*, int> number;
    for (const auto& ref : handedOver) {
        if (!ref.Alive()) continue;
        const Vehicle* v = ref.Raw();
        // A vehicle is one vehicle of the model however often a list names it.
        if (!number.emplace(v, static_cast<int>(model.vehicles.size())).second) continue;
        ModelVehicle mv;
        mv.path = Engine::ObjectPaths::UniquePath(*v->gameObject);
        mv.seats = v->SeatCount();
        model.vehicles.push_back(mv);
    }
    std::vector<const Vehicle*> byNumber(model.vehicles.size());
    for (const auto& [v, i] : number) byNumber[static_cast<std::size_t>(i)] = v;

    // Garages, with the vehicles inside them and those listed before their doors.
    std::vector<const Scripts::Garage*> garages;
    for (Engine::GameObject* root : world.Roots())
        for (const Scripts::Garage* g : root->GetComponentsInChildren<Scripts::Garage>(true)) garages.push_back(g);
    for (const Scripts::Garage* g : garages) {
        ModelGarage mg;
        mg.path = Engine::ObjectPaths::UniquePath(*g->gameObject);
        const int gi = static_cast<int>(model.garages.size());
        for (const Vehicle* v : g->gameObject->GetComponentsInChildren<Vehicle>(true)) {
            auto it = number.find(v);
            if (it == number.end()) continue;
            ModelVehicle& mv = model.vehicles[static_cast<std::size_t>(it->second)];
            mv.garage = gi;
            mv.queueIndex = static_cast<int>(mg.queue.size());
            mg.queue.push_back(it->second);
        }
        for (const auto& ref : g->obstacle) {
            if (!ref.Alive()) continue;
            auto it = number.find(ref.Raw());
            if (it == number.end()) continue;
            if (std::find(mg.queue.begin(), mg.queue.end(), it->second) != mg.queue.end()) continue;
            if (std::find(mg.obstacles.begin(), mg.obstacles.end(), it->second) == mg.obstacles.end())
                mg.obstacles.push_back(it->second);
        }
        model.garages.push_back(std::move(mg));
    }
    model.slotCount = static_cast<int>(Scripts::ParkingManager::instance->slots.size());

    // Rest poses: a lot vehicle where it stands, a garage vehicle at its garage's end point.
    std::vector<RestPose> poses(model.vehicles.size());
    for (std::size_t i = 0; i < model.vehicles.size(); ++i) {
        const Vehicle* v = byNumber[i];
        RestPose& pose = poses[i];
        pose.parent = v->transform->Parent();
        pose.rotation = ExitGeometry::HeadingOnly(v->transform->Rotation());
        pose.pivot = v->transform->Position();
        const ModelVehicle& mv = model.vehicles[i];
        if (mv.garage >= 0) {
            const auto& end = garages[static_cast<std::size_t>(mv.garage)]->endPoint;
            if (end.Alive()) pose.pivot = end->Position();
        }
        const auto* collider = v->GetComponent<Engine::BoxCollider>();
        pose.hasCollider = collider != nullptr;
        if (!collider) {
            model.withoutCollider.push_back(static_cast<int>(i));
            continue;
        }
        pose.footprint = ExitGeometry::FootprintOf(*collider, pose.rotation);
        pose.box = pose.footprint.At(pose.pivot);
    }

    // Everything else that stands still: the borders and the colliders a ray may stop at.
    std::vector<StillBox> still;
    for (Engine::GameObject* root : world.Roots())
        for (const Engine::Collider* c : root->GetComponentsInChildren<Engine::Collider>(false)) {
            if (!c->IsLive() || InsideVehicle(*c->gameObject)) continue;
            StillBox s;
            s.box = c->WorldBox();
            s.path = Engine::ObjectPaths::UniquePath(*c->gameObject);
            s.tag = c->gameObject->tag;
            s.border = Scripts::LotBorders::IsBorderTag(s.tag);
            still.push_back(std::move(s));
        }

    // Two vehicles can stand together unless they wait in the same garage, or one of them is
    // only released once the other (an obstacle of its garage) has gone.
    auto canStandTogether = [&model](std::size_t a, std::size_t b) {
        const ModelVehicle& va = model.vehicles[a];
        const ModelVehicle& vb = model.vehicles[b];
        if (va.garage >= 0 && va.garage == vb.garage) return false;
        for (const auto& [queued, other] : {std::pair{&va, b}, std::pair{&vb, a}}) {
            if (queued->garage < 0) continue;
            const auto& obstacles = model.garages[static_cast<std::size_t>(queued->garage)].obstacles;
            if (std::find(obstacles.begin(), obstacles.end(), static_cast<int>(other)) != obstacles.end()) return false;
        }
        return true;
    };

    const Engine::Transform* leftBorder = roster->leftCollider.Alive() ? roster->leftCollider.Raw() : nullptr;
    model.exits.resize(model.vehicles.size());
    for (std::size_t i = 0; i < model.vehicles.size(); ++i) {
        const RestPose& pose = poses[i];
        ModelVehicle& mv = model.vehicles[i];
        ExitReport& report = model.exits[i];
        if (!pose.hasCollider) continue;
        const Vehicle* v = byNumber[i];
        const glm::vec3 end = ExitGeometry::ExitEnd(pose.parent, pose.pivot, pose.rotation, v->Distance());
        const float length = glm::length(end - pose.pivot);
        report.length = length;
        if (!(length > 0.0f)) continue;
        const glm::vec3 direction = (end - pose.pivot) / length;

        // The first border contact ends the exit.
        float borderAt = std::numeric_limits<float>::infinity();
        const StillBox* border = nullptr;
        for (const StillBox& s : still) {
            if (!s.border) continue;
            float from = 0.0f;
            float to = 0.0f;
            if (ExitGeometry::OverlapSpan(pose.box, direction, s.box, from, to) && from < 0.0f && to > 0.0f)
                report.restingOnBorder = s.path;
            float at = 0.0f;
            if (FirstContact(pose.box, direction, s.box, length, at) && at < borderAt) {
                borderAt = at;
                border = &s;
            }
        }
        if (border) {
            report.borderAt = borderAt;
            report.borderPath = border->path;
            report.borderTag = border->tag;
            for (const StillBox& s : still) {
                float at = 0.0f;
                if (s.border && s.tag != border->tag &&
                    FirstContact(pose.box, direction, s.box, borderAt + FrameMargin, at)) {
                    report.cornerPath = s.path;
                    break;
                }
            }
        }
        const float reach = border ? borderAt + FrameMargin : length;
        for (std::size_t j = 0; j < model.vehicles.size(); ++j) {
            if (j == i || !poses[j].hasCollider || !canStandTogether(i, j)) continue;
            float at = 0.0f;
            if (FirstContact(pose.box, direction, poses[j].box, reach, at)) mv.blockers.Insert(j);
        }

        // The forward ray stops at the first collider; only a vehicle there bumps.
        const glm::vec3 forward = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        float wall = std::numeric_limits<float>::infinity();
        for (const StillBox& s : still) {
            float d = 0.0f;
            if (ExitGeometry::RayEntry(pose.pivot, forward, s.box, d)) wall = std::min(wall, d);
        }
        for (std::size_t j = 0; j < model.vehicles.size(); ++j) {
            if (j == i || !poses[j].hasCollider || !canStandTogether(i, j)) continue;
            float d = 0.0f;
            if (ExitGeometry::RayEntry(pose.pivot, forward, poses[j].box, d) && d < wall) mv.blockers.Insert(j);
        }

        mv.canLeave = border && report.cornerPath.empty() && report.restingOnBorder.empty();

        // After the lower edge the vehicle turns towards the left border and slides to local x −20.
        if (border && border->tag == Scripts::LotBorders::kLower && leftBorder) {
            const glm::vec3 at = pose.pivot + direction * borderAt;
            const glm::vec3 towards(leftBorder->Position().x - at.x, 0.0f, 0.0f);
            const glm::quat turned = Engine::Transform::LookRotation(towards);
            glm::vec3 slideEnd = at;
            if (pose.parent) {
                glm::vec3 local = pose.parent->InverseTransformPoint(at);
                local.x = Scripts::LotBorders::kSideRunEndX;
                slideEnd = pose.parent->TransformPoint(local);
            } else {
                slideEnd.x = Scripts::LotBorders::kSideRunEndX;
            }
            const float slide = glm::length(slideEnd - at);
            bool meets = false;
            if (slide > 0.0f) {
                const auto* collider = v->GetComponent<Engine::BoxCollider>();
                const Engine::OrientedBox box = ExitGeometry::FootprintOf(*collider, turned).At(at);
                for (const StillBox& s : still) {
                    float hit = 0.0f;
                    if (s.tag == Scripts::LotBorders::kSide &&
                        FirstContact(box, (slideEnd - at) / slide, s.box, slide, hit))
                        meets = true;
                }
            }
            report.sideRunMisses = !meets;
            if (!meets) mv.canLeave = false;
        }
    }

    for (std::size_t i = 0; i < model.vehicles.size(); ++i)
        for (std::size_t j = i + 1; j < model.vehicles.size(); ++j) {
            if (!poses[i].hasCollider || !poses[j].hasCollider || !canStandTogether(i, j)) continue;
            if (poses[i].box.Overlaps(poses[j].box))
                model.restOverlaps.push_back({static_cast<int>(i), static_cast<int>(j)});
        }

    // A released vehicle drives from inside its garage to the end point; it must meet nobody.
    for (std::size_t i = 0; i < model.vehicles.size(); ++i) {
        const ModelVehicle& mv = model.vehicles[i];
        if (mv.garage < 0 || !poses[i].hasCollider) continue;
        const Vehicle* v = byNumber[i];
        const glm::vec3 inside = v->transform->Position();
        const float length = glm::length(poses[i].pivot - inside);
        if (!(length > 0.0f)) continue;
        const glm::vec3 direction = (poses[i].pivot - inside) / length;
        const Engine::OrientedBox start = poses[i].footprint.At(inside);
        for (std::size_t j = 0; j < model.vehicles.size(); ++j) {
            if (j == i || model.vehicles[j].garage >= 0 || !poses[j].hasCollider || !canStandTogether(i, j)) continue;
            float at = 0.0f;
            if (FirstContact(start, direction, poses[j].box, length, at))
                model.releaseClashes.push_back({static_cast<int>(i), static_cast<int>(j)});
        }
    }
    return true;
}

}  // namespace Lumo::Bot

/*
 * Turns a woken level scene into a LevelModel: it numbers the vehicles, finds where each one
 * waits, then slides boxes along straight lines to see what they touch. The number a vehicle gets
 * from the roster is its index in model.vehicles, model.exits, byNumber, poses and the blocker
 * sets, and garages runs parallel to model.garages. The roster therefore comes first, garages come
 * before rest poses, and both poses and still colliders must be ready before an exit is traced.
 * Vehicles are tested at their rest poses, still colliders at their place in the world.
 */
#include "bot/LevelModelReader.h"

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

namespace Lumo::Bot {

namespace {

using Scripts::Vehicle;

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
    // A span that ends at or before zero lies behind the start, so driving forward does not meet
    // it.
    if (to <= 0.0f) return false;
    // A box that overlaps at the start counts as touched at once: a span of -0.5 to 2 gives
    // contact at 0. The limit itself is excluded, so a span of 3 to 4 with limit 3 is no contact,
    // although `at` has been written by then.
    at = std::max(from, 0.0f);
    return at < limit;
}

}  // namespace

LevelModelReader::LevelModelReader(Engine::World& world, LevelModel& model) : world(world), model(model) {
    model = LevelModel{};
}

bool LevelModelReader::ReadRoster(std::string& error) {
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
    // Vehicle numbers are stored in VehicleSet, so they must stay below its capacity. The raw list
    // is measured here, so dead and repeated entries count too.
    if (handedOver.size() > VehicleSet::Capacity) {
        error = "the level has " + std::to_string(handedOver.size()) + " vehicles; the model takes at most " +
                std::to_string(VehicleSet::Capacity);
        return false;
    }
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
    // The map is ordered by address, so this inverse table is what lets later steps go from a
    // number back to its vehicle.
    byNumber.assign(model.vehicles.size(), nullptr);
    for (const auto& [v, i] : number) byNumber[static_cast<std::size_t>(i)] = v;
    return true;
}

void LevelModelReader::ReadGarages() {
    for (Engine::GameObject* root : world.Roots())
        for (const Scripts::Garage* g : root->GetComponentsInChildren<Scripts::Garage>(true)) garages.push_back(g);
    // Every garage gets an entry, even one with an empty queue, so that an index into
    // model.garages also fits the reader's own garages list.
    for (const Scripts::Garage* g : garages) {
        ModelGarage mg;
        mg.path = Engine::ObjectPaths::UniquePath(*g->gameObject);
        const int gi = static_cast<int>(model.garages.size());
        for (const Vehicle* v : g->gameObject->GetComponentsInChildren<Vehicle>(true)) {
            auto it = number.find(v);
            // Vehicles that the roster did not number are left out of both the queue and the
            // obstacles, since the model has no index for them.
            if (it == number.end()) continue;
            ModelVehicle& mv = model.vehicles[static_cast<std::size_t>(it->second)];
            mv.garage = gi;
            // The queue's length before the push is the vehicle's place in it, so the first one
            // found gets 0.
            mv.queueIndex = static_cast<int>(mg.queue.size());
            mg.queue.push_back(it->second);
        }
        for (const auto& ref : g->obstacle) {
            if (!ref.Alive()) continue;
            auto it = number.find(ref.Raw());
            if (it == number.end()) continue;
            // A vehicle of the garage's own queue is not taken as an obstacle, or it would have to
            // leave before its own release. The next test keeps each obstacle listed once.
            if (std::find(mg.queue.begin(), mg.queue.end(), it->second) != mg.queue.end()) continue;
            if (std::find(mg.obstacles.begin(), mg.obstacles.end(), it->second) == mg.obstacles.end())
                mg.obstacles.push_back(it->second);
        }
        model.garages.push_back(std::move(mg));
    }
    model.slotCount = static_cast<int>(Scripts::ParkingManager::instance->slots.size());
}

void LevelModelReader::ReadRestPoses() {
    poses.assign(model.vehicles.size(), RestPose{});
    model.exits.assign(model.vehicles.size(), ExitReport{});
    for (std::size_t i = 0; i < model.vehicles.size(); ++i) {
        const Vehicle* v = byNumber[i];
        RestPose& pose = poses[i];
        pose.parent = v->transform->Parent();
        pose.rotation = ExitGeometry::HeadingOnly(v->transform->Rotation());
        pose.pivot = v->transform->Position();
        const ModelVehicle& mv = model.vehicles[i];
        if (mv.garage >= 0) {
            const auto& end = garages[static_cast<std::size_t>(mv.garage)]->endPoint;
            // Without a living end point the garage vehicle keeps its present position as its rest
            // place, and FindReleaseClashes then sees a drive of length zero and skips it.
            if (end.Alive()) pose.pivot = end->Position();
        }
        const auto* collider = v->GetComponent<Engine::BoxCollider>();
        pose.hasCollider = collider != nullptr;
        // The pose keeps its default box in this case, so every step that uses a box has to test
        // hasCollider first.
        if (!collider) {
            model.withoutCollider.push_back(static_cast<int>(i));
            continue;
        }
        pose.footprint = ExitGeometry::FootprintOf(*collider, pose.rotation);
        pose.box = pose.footprint.At(pose.pivot);
    }
}

void LevelModelReader::ReadStillColliders() {
    for (Engine::GameObject* root : world.Roots())
        for (const Engine::Collider* c : root->GetComponentsInChildren<Engine::Collider>(false)) {
            // Vehicles are kept out because they can leave, and because the exits test them at
            // their rest poses, which for a garage vehicle may differ from where its collider is
            // now. Colliders that are not borders are kept, since they can stop the forward ray.
            if (!c->IsLive() || InsideVehicle(*c->gameObject)) continue;
            StillBox s;
            s.box = c->WorldBox();
            s.path = Engine::ObjectPaths::UniquePath(*c->gameObject);
            s.tag = c->gameObject->tag;
            s.border = Scripts::LotBorders::IsBorderTag(s.tag);
            still.push_back(std::move(s));
        }
}

// Two vehicles can stand together unless they wait in the same garage, or one of them is only
// released once the other (an obstacle of its garage) has gone.
bool LevelModelReader::CanStandTogether(std::size_t a, std::size_t b) const {
    const ModelVehicle& va = model.vehicles[a];
    const ModelVehicle& vb = model.vehicles[b];
    // Vehicles of one garage share the same end point as rest place, so their boxes would
    // otherwise always seem to clash.
    if (va.garage >= 0 && va.garage == vb.garage) return false;
    // Both directions are tried, so the answer does not depend on the argument order. If vehicle 5
    // waits in a garage that lists vehicle 2 as an obstacle, both (5, 2) and (2, 5) give false.
    for (const auto& [queued, other] : {std::pair{&va, b}, std::pair{&vb, a}}) {
        if (queued->garage < 0) continue;
        const auto& obstacles = model.garages[static_cast<std::size_t>(queued->garage)].obstacles;
        if (std::find(obstacles.begin(), obstacles.end(), static_cast<int>(other)) != obstacles.end()) return false;
    }
    return true;
}

void LevelModelReader::TraceExit(std::size_t i) {
    const RestPose& pose = poses[i];
    ModelVehicle& mv = model.vehicles[i];
    ExitReport& report = model.exits[i];
    // Without a box there is nothing to trace: canLeave stays false and the report keeps its
    // defaults.
    if (!pose.hasCollider) return;
    const glm::vec3 end = ExitGeometry::ExitEnd(pose.parent, pose.pivot, pose.rotation, byNumber[i]->Distance());
    const float length = glm::length(end - pose.pivot);
    report.length = length;
    // Guards the division below; a vehicle with no way to go also keeps canLeave false.
    if (!(length > 0.0f)) return;
    const glm::vec3 direction = (end - pose.pivot) / length;

    // The first border contact ends the exit.
    float borderAt = std::numeric_limits<float>::infinity();
    const StillBox* border = nullptr;
    for (const StillBox& s : still) {
        if (!s.border) continue;
        float from = 0.0f;
        float to = 0.0f;
        // Both comparisons are strict, so a box that merely touches the border's face at the start
        // does not count as resting on it.
        if (ExitGeometry::OverlapSpan(pose.box, direction, s.box, from, to) && from < 0.0f && to > 0.0f)
            report.restingOnBorder = s.path;
        float at = 0.0f;
        // Keeps the nearest border; on a tie the one collected first stays.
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
            // The nearest border is already known, so this looks for one of another tag just
            // behind it. With borderAt 6 and the margin of 0.25, another side touched before 6.25
            // makes this a corner, where both could be hit in one frame.
            if (s.border && s.tag != border->tag &&
                FirstContact(pose.box, direction, s.box, borderAt + LevelModel::FrameMargin, at)) {
                report.cornerPath = s.path;
                break;
            }
        }
    }
    // With a border contact at 6, a vehicle touched at 6.1 still blocks and one at 6.3 does not.
    // Without a border the whole exit counts.
    const float reach = border ? borderAt + LevelModel::FrameMargin : length;
    for (std::size_t j = 0; j < model.vehicles.size(); ++j) {
        if (j == i || !poses[j].hasCollider || !CanStandTogether(i, j)) continue;
        float at = 0.0f;
        if (FirstContact(pose.box, direction, poses[j].box, reach, at)) mv.blockers.Insert(j);
    }

    // The forward ray stops at the first collider; only a vehicle there bumps.
    const glm::vec3 forward = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // The ray starts at the pivot and has no width, so it can meet a vehicle that the box test
    // does not report, for instance one beyond the border margin.
    float wall = std::numeric_limits<float>::infinity();
    for (const StillBox& s : still) {
        float d = 0.0f;
        if (ExitGeometry::RayEntry(pose.pivot, forward, s.box, d)) wall = std::min(wall, d);
    }
    for (std::size_t j = 0; j < model.vehicles.size(); ++j) {
        if (j == i || !poses[j].hasCollider || !CanStandTogether(i, j)) continue;
        float d = 0.0f;
        // Every vehicle nearer than the closest still collider is inserted, not just the nearest,
        // because the next one becomes the first hit once the nearer has gone.
        if (ExitGeometry::RayEntry(pose.pivot, forward, poses[j].box, d) && d < wall) mv.blockers.Insert(j);
    }

    // Must be set before the side run is traced, since TraceSideRun can only take canLeave away
    // and this assignment would overwrite its verdict.
    mv.canLeave = border && report.cornerPath.empty() && report.restingOnBorder.empty();
    if (border && border->tag == Scripts::LotBorders::kLower) TraceSideRun(i, direction, borderAt);
}

// After the lower edge the vehicle turns towards the left border and slides to its parent's
// local x of the side run's end; a run that meets no side border never reaches the road.
void LevelModelReader::TraceSideRun(std::size_t i, const glm::vec3& direction, float borderAt) {
    const auto& leftCollider = Scripts::VehicleController::instance->leftCollider;
    // Without a left border to turn to, the side run is not judged and canLeave stays as the
    // straight exit left it.
    if (!leftCollider.Alive()) return;
    const RestPose& pose = poses[i];
    const glm::vec3 at = pose.pivot + direction * borderAt;
    // Only the x difference is kept, so the vehicle turns squarely along the world's x axis
    // whatever the border's height or depth.
    const glm::vec3 towards(leftCollider->Position().x - at.x, 0.0f, 0.0f);
    const glm::quat turned = Engine::Transform::LookRotation(towards);
    glm::vec3 slideEnd = at;
    if (pose.parent) {
        // The end of the run is set in the parent's space: local x is replaced while local y and z
        // stay. Without a parent the same value is used as world x.
        glm::vec3 local = pose.parent->InverseTransformPoint(at);
        local.x = Scripts::LotBorders::kSideRunEndX;
        slideEnd = pose.parent->TransformPoint(local);
    } else {
        slideEnd.x = Scripts::LotBorders::kSideRunEndX;
    }
    const float slide = glm::length(slideEnd - at);
    bool meets = false;
    // A run of length zero has no direction and meets nothing, so it ends with canLeave false.
    if (slide > 0.0f) {
        // The footprint is taken afresh for the turned heading, as the one in the pose belongs to
        // the exit heading. TraceExit has already made sure that the collider exists.
        const auto* collider = byNumber[i]->GetComponent<Engine::BoxCollider>();
        const Engine::OrientedBox box = ExitGeometry::FootprintOf(*collider, turned).At(at);
        for (const StillBox& s : still) {
            float hit = 0.0f;
            if (s.tag == Scripts::LotBorders::kSide && FirstContact(box, (slideEnd - at) / slide, s.box, slide, hit))
                meets = true;
        }
    }
    model.exits[i].sideRunMisses = !meets;
    if (!meets) model.vehicles[i].canLeave = false;
}

void LevelModelReader::FindRestOverlaps() {
    // Starting j after i gives each pair once with the lower number first: three vehicles give (0,
    // 1), (0, 2) and (1, 2).
    for (std::size_t i = 0; i < model.vehicles.size(); ++i)
        for (std::size_t j = i + 1; j < model.vehicles.size(); ++j) {
            if (!poses[i].hasCollider || !poses[j].hasCollider || !CanStandTogether(i, j)) continue;
            if (poses[i].box.Overlaps(poses[j].box))
                model.restOverlaps.push_back({static_cast<int>(i), static_cast<int>(j)});
        }
}

// A released vehicle drives from inside its garage to the end point; it must meet nobody.
void LevelModelReader::FindReleaseClashes() {
    for (std::size_t i = 0; i < model.vehicles.size(); ++i) {
        const ModelVehicle& mv = model.vehicles[i];
        if (mv.garage < 0 || !poses[i].hasCollider) continue;
        // The vehicle's present position is the start of the drive, and the pivot in its pose is
        // the end point, so this has to run while the vehicle is still inside.
        const glm::vec3 inside = byNumber[i]->transform->Position();
        const float length = glm::length(poses[i].pivot - inside);
        if (!(length > 0.0f)) continue;
        const glm::vec3 direction = (poses[i].pivot - inside) / length;
        const Engine::OrientedBox start = poses[i].footprint.At(inside);
        for (std::size_t j = 0; j < model.vehicles.size(); ++j) {
            // Only vehicles in the lot can be struck here. Obstacles of this garage drop out
            // through CanStandTogether, because they have gone before the release.
            if (j == i || model.vehicles[j].garage >= 0 || !poses[j].hasCollider || !CanStandTogether(i, j)) continue;
            float at = 0.0f;
            if (FirstContact(start, direction, poses[j].box, length, at))
                model.releaseClashes.push_back({static_cast<int>(i), static_cast<int>(j)});
        }
    }
}

}  // namespace Lumo::Bot

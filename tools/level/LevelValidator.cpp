/*
 * Loads a level into a live world and collects the faults it finds as lines of text, an empty list
 * meaning that none was found. Load errors end the work at once; otherwise a fixed series of
 * checks runs on one shared Checker, which holds the world and the growing list. The checks find
 * components by type name and carry on after a fault, so one run tells as much as it can. A check
 * that needs a manager tolerates its absence quietly, because the first check has already reported
 * it.
 */
#include "LevelValidator.h"

#include "bot/LevelModel.h"
#include "bot/LevelSession.h"
#include "engine/assets/Material.h"
#include "engine/driver/SimDriver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/level/MaterialHolder.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace Lumo::Tools {

namespace {

using Engine::GameObject;

std::string PathOf(const GameObject& o) { return Engine::ObjectPaths::UniquePath(o); }

// Works byte by byte. The cast is needed because tolower is undefined for negative values, which a
// signed char gives for bytes outside ASCII.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The managers the level needs once each, and the references of each that must be set.
struct Needed {
    const char* type;
    const char* role;
    std::vector<const char*> fields;
};

// Built on the first call and kept. An entry with an empty field list asks only that the component
// exists once and is not hidden. Odd spellings such as "gameOverPanle" are lookup keys, and
// changing one here alone would report a set field as missing.
const std::vector<Needed>& NeededManagers() {
    static const std::vector<Needed> list = {
        {"VehicleController",
         "level roster",
         {"totalPlayerDisplay", "Road", "playerManager", "VehiclesMaterialHolder", "stickmanMaterialHolder",
          "leftCollider"}},
        {"PlayerManager", "passenger manager", {"PlayerTemplate", "spawnPoint", "pickPoint"}},
        {"ParkingManager", "parking row", {"exitPoint"}},
        {"GameManager", "win and loss rules", {}},
        {"UIManager",
         "level screen",
         {"gameOverPanle", "winPanel", "restartButtonForTest", "btnRestart", "btnNext", "skipButton", "levelText"}},
        {"CoinsManager", "coin wallet", {"coinTxt"}},
        {"SoundController", "sound player", {}},
        {"EffectsManager", "effect spawner", {}},
    };
    return list;
}

// Gathers the faults of one scene. The world is borrowed, so a Checker must not outlive the
// session that owns it.
class Checker {
public:
    Checker(std::string file, Engine::World& world) : file(std::move(file)), world(world) {}

    // Builds "file: path: what". A null object stands for a fault of the whole scene and leaves
    // the path out.
    void Add(const GameObject* at, const std::string& what) {
        problems.push_back(file + ": " + (at ? PathOf(*at) + ": " : std::string()) + what);
    }

    // Compares names exactly, so a derived class with its own type name is not found. Callers cast
    // the results with static_cast on the strength of this name, so the name passed in must belong
    // to the class they cast to.
    std::vector<Engine::Component*> ComponentsOfType(const std::string& type) const {
        std::vector<Engine::Component*> found;
        for (GameObject* root : world.Roots())
            root->VisitPreOrder(true, [&](const GameObject& o) {
                for (const auto& c : o.Components())
                    if (c->TypeName() == type) found.push_back(c.get());
                return true;
            });
        return found;
    }

    // Treats the first component of each type as the manager. Any further one is reported as a
    // surplus, and its fields are not examined.
    void Managers() {
        for (const Needed& need : NeededManagers()) {
            const std::vector<Engine::Component*> found = ComponentsOfType(need.type);
            if (found.empty()) {
                Add(nullptr, std::string("the scene has no ") + need.type + " (the " + need.role + ")");
                continue;
            }
            for (std::size_t i = 1; i < found.size(); ++i)
                Add(found[i]->gameObject, std::string("a second ") + need.type + "; a level has one " + need.role);
            const Engine::Component& c = *found.front();
            // A hidden manager is reported but still has its fields checked, so both faults show
            // in one run.
            if (!c.gameObject->ActiveInHierarchy())
                Add(c.gameObject, std::string(need.type) + " is hidden, so it never wakes");
            UnsetFields(c, need.fields);
        }
        // Garages are not among the managers because a level may have none or several; each one
        // found needs these fields.
        for (Engine::Component* c : ComponentsOfType("Garage")) UnsetFields(*c, {"endPoint", "animator", "text"});
        // The wallet takes its add-coins button from its third child on its first frame.
        for (Engine::Component* c : ComponentsOfType("CoinsManager")) {
            const GameObject& o = *c->gameObject;
            // The count is tested first, since Child(2), the third child, may be asked for only
            // when there are three.
            if (o.ChildCount() < 3 || !o.Child(2)->GetComponent<Engine::Button>())
                Add(&o, "the wallet's third child must carry the add-coins button (a Button)");
        }
    }

    // Looks the fields up by name in a JSON dump of the object, so one loop serves all component
    // types. An absent key and a null both count as unset, while zero or an empty string passes as
    // set.
    void UnsetFields(const Engine::Component& c, const std::vector<const char*>& fields) {
        const nlohmann::json dump = Engine::SimDriver::DumpObject(*c.gameObject)["components"][c.TypeName()];
        // contains has to be asked before dump[field]: dump is const, and reading a missing key of
        // a const JSON object is undefined.
        for (const char* field : fields)
            if (!dump.contains(field) || dump[field].is_null())
                Add(c.gameObject, c.TypeName() + "." + field + " is not set");
    }

    // Checks that references which are set lead to the right thing. Unset references to the
    // passenger manager or its template are passed over here, because Managers names them.
    void Wiring() {
        const auto rosters = ComponentsOfType("VehicleController");
        const auto managers = ComponentsOfType("PlayerManager");
        if (!rosters.empty() && !managers.empty()) {
            auto* roster = static_cast<Scripts::VehicleController*>(rosters.front());
            // Alive is tested first because the message follows the reference to print its path.
            // The comparison is by address, against the first PlayerManager found.
            if (roster->playerManager.Alive() && roster->playerManager.Raw() != managers.front())
                Add(roster->gameObject, "VehicleController.playerManager names " +
                                            PathOf(*roster->playerManager->gameObject) +
                                            ", not the scene's PlayerManager");
        }
        for (Engine::Component* c : managers) {
            auto* manager = static_cast<Scripts::PlayerManager*>(c);
            if (manager->PlayerTemplate.Alive() && !manager->PlayerTemplate->GetComponent<Scripts::Player>())
                Add(c->gameObject, "PlayerManager.PlayerTemplate has no Player component");
        }
        for (Engine::Component* c : ComponentsOfType("ParkingManager")) {
            const auto* parking = static_cast<Scripts::ParkingManager*>(c);
            if (parking->slots.empty()) Add(c->gameObject, "ParkingManager.slots lists no usable slot");
            // An empty list and a gap in the list are separate faults; a gap is named by its
            // index, counted from 0.
            for (std::size_t i = 0; i < parking->slots.size(); ++i)
                if (!parking->slots[i].Alive())
                    Add(c->gameObject, "ParkingManager.slots[" + std::to_string(i) + "] is not set");
        }
    }

    // Checks the children and lists that seats and parking slots depend on. An empty seat list
    // gives one message, and the loop after it then has nothing to do.
    void SeatsAndSlots() {
        for (Engine::Component* c : ComponentsOfType("Vehicle")) {
            const auto* v = static_cast<Scripts::Vehicle*>(c);
            if (v->seats.empty()) Add(v->gameObject, "Vehicle.seats is empty; a vehicle without seats never fills");
            for (std::size_t i = 0; i < v->seats.size(); ++i) {
                const auto& seat = v->seats[i];
                if (!seat.Alive()) {
                    Add(v->gameObject, "Vehicle.seats[" + std::to_string(i) + "] is not set");
                    // The checks below follow the seat reference, so an unset one must be left
                    // here.
                    continue;
                }
                if (seat->ChildCount() != 0)
                    Add(seat->gameObject, "seat " + std::to_string(i) + " of " + v->gameObject->name +
                                              " has a child (" + seat->GetChild(0)->Name() +
                                              "); a seat is free only while it has none");
            }
        }
        for (Engine::Component* c : ComponentsOfType("ParkingSlots"))
            if (c->gameObject->ChildCount() < 2)
                Add(c->gameObject, "the slot has " + std::to_string(c->gameObject->ChildCount()) +
                                       " children; its first two must be its enter point and its stop point");
    }

    // Reports each colour that either holder has no material for, with a hint when a material's
    // name nearly fits. Calling InitializeMaterialDictionary here means the result does not rest
    // on the controller having done so.
    void Holders() {
        const auto rosters = ComponentsOfType("VehicleController");
        if (rosters.empty()) return;
        auto* roster = static_cast<Scripts::VehicleController*>(rosters.front());
        for (auto [holder, field] : {std::pair{roster->VehiclesMaterialHolder, "VehiclesMaterialHolder"},
                                     std::pair{roster->stickmanMaterialHolder, "stickmanMaterialHolder"}}) {
            // An unset holder is already reported by Managers.
            if (!holder) continue;
            holder->InitializeMaterialDictionary();
            for (ColorEnum colour : AllColorEnums) {
                if (holder->materialDictionary.count(colour)) continue;
                const std::string name = ColorName(colour);
                std::string hint;
                for (const auto& m : holder->materialsList) {
                    if (!m) continue;
                    // Getting here means the colour has no dictionary entry, so a material that
                    // contains its exact name must have been given to another colour.
                    if (m->name.find(name) != std::string::npos) {
                        hint = " (material \"" + m->name + "\" names an earlier colour first and serves that one)";
                        break;
                    }
                    // Catches a difference in case only: for a colour called Red, a material
                    // "red_car" fails the exact search above and matches here. The first material
                    // in the list that fits either test supplies the hint.
                    if (Lower(m->name).find(Lower(name)) != std::string::npos) {
                        hint = " (material \"" + m->name + "\" spells it in other letters; names are case-sensitive)";
                        break;
                    }
                }
                Add(roster->gameObject,
                    std::string("VehicleController.") + field + " has no material for " + name + hint);
            }
        }
    }

    // Finds vehicles the deal would leave out and garages set up wrongly. It also passes on the
    // problems the roster itself recorded.
    void Roster() {
        const auto rosters = ComponentsOfType("VehicleController");
        if (rosters.empty()) return;
        auto* roster = static_cast<Scripts::VehicleController*>(rosters.front());
        for (const std::string& problem : roster->rosterProblems) Add(roster->gameObject, problem);
        std::set<const Engine::Component*> members;
        // Who belongs to the roster depends on this switch: with shuffle it is the vehicles below
        // the roster's object, without it the ones in its list. Testing against the wrong set
        // would report vehicles that are dealt.
        if (roster->shuffle) {
            for (auto* v : roster->gameObject->GetComponentsInChildren<Scripts::Vehicle>(true)) members.insert(v);
        } else {
            for (const auto& v : roster->vehicles)
                if (v.Alive()) members.insert(v.Raw());
        }
        // members holds base class pointers, so vehicles gathered by type name can be looked up by
        // address.
        for (Engine::Component* c : ComponentsOfType("Vehicle"))
            if (!members.count(c))
                Add(c->gameObject, roster->shuffle
                                       ? "the vehicle is not under the roster's object, so it is not dealt"
                                       : "the vehicle is not in VehicleController.vehicles, so it is not dealt");

        std::map<const Engine::Component*, const GameObject*> obstacleOf;
        for (Engine::Component* c : ComponentsOfType("Garage")) {
            const auto* garage = static_cast<Scripts::Garage*>(c);
            for (auto* v : garage->gameObject->GetComponentsInChildren<Scripts::Vehicle>(true))
                if (v->gameObject->ActiveSelf())
                    Add(v->gameObject, "the vehicle stands shown inside its garage; queued vehicles start hidden");
            for (const auto& o : garage->obstacle) {
                if (!o.Alive()) continue;
                // emplace keeps an existing entry, so the map remembers the first garage that
                // listed the obstacle. A third garage would therefore be reported together with
                // the first, not the second.
                auto [it, fresh] = obstacleOf.emplace(o.Raw(), garage->gameObject);
                if (!fresh)
                    Add(o->gameObject, "listed as an obstacle of two garages (" + PathOf(*it->second) + " and " +
                                           PathOf(*garage->gameObject) + "); only the last one hears it leave");
            }
        }
    }

    // Turns the findings of the bot's level model into messages. The model names vehicles by their
    // index in model.vehicles, and exits runs parallel to that list.
    void Geometry() {
        Bot::LevelModel model;
        std::string error;
        if (!Bot::LevelModel::FromWorld(world, model, error)) return;  // the managers' problems say why
        // Leads from a model index back to the scene object through its stored path, so that
        // messages name vehicles as the other checks do.
        auto at = [this, &model](int v) -> const GameObject* {
            return Engine::ObjectPaths::Resolve(world.Roots(), model.vehicles[static_cast<std::size_t>(v)].path);
        };
        for (int v : model.withoutCollider)
            Add(at(v), "the vehicle has no BoxCollider; it can neither be tapped nor leave");
        for (std::size_t i = 0; i < model.vehicles.size(); ++i) {
            const Bot::ExitReport& exit = model.exits[i];
            const int v = static_cast<int>(i);
            // Such a vehicle was reported just above, so its exit is not judged as well.
            if (std::find(model.withoutCollider.begin(), model.withoutCollider.end(), v) != model.withoutCollider.end())
                continue;
            // A garage index of 0 or more marks a queued vehicle, whose exit is judged from the
            // garage's end point; the messages say so through this text.
            const std::string from = model.vehicles[i].garage >= 0 ? " from its garage's end point" : "";
            if (!exit.restingOnBorder.empty())
                Add(at(v), "the vehicle overlaps the border " + exit.restingOnBorder + " where it stands" + from);
            // A negative distance stands for no border met. These tests are independent of each
            // other, so one vehicle can give several lines.
            if (exit.borderAt < 0.0f)
                Add(at(v), "its straight exit" + from +
                               " meets no border collider tagged \"Down\", \"Border\" or "
                               "\"Upborder\" before its end point " +
                               FormatLength(exit.length) + " ahead");
            if (!exit.cornerPath.empty())
                Add(at(v), "its straight exit" + from + " touches " + exit.borderPath + " and " + exit.cornerPath +
                               " at once (a corner of the ring), which starts two routes");
            if (exit.sideRunMisses)
                Add(at(v),
                    "after its exit touches \"Down\", the side run towards the left border meets no "
                    "\"Border\" collider");
        }
        for (const Bot::RestOverlap& o : model.restOverlaps) {
            // It is enough that one of the two comes from a garage for the note to be added. The
            // pair is reported once, at its first vehicle.
            const bool garage = model.vehicles[static_cast<std::size_t>(o.a)].garage >= 0 ||
                                model.vehicles[static_cast<std::size_t>(o.b)].garage >= 0;
            Add(at(o.a), "overlaps " + model.vehicles[static_cast<std::size_t>(o.b)].path + " where they stand" +
                             (garage ? " (a garage vehicle at its garage's end point)" : ""));
        }
        // The fault is placed at the vehicle that leaves the garage, and the one it strikes is
        // named in the text.
        for (const Bot::ReleaseClash& c : model.releaseClashes)
            Add(at(c.released), "drives into " + model.vehicles[static_cast<std::size_t>(c.struck)].path +
                                    " on its way out of its garage to the end point");
    }

    // Rounds to one decimal for the messages, 12.34 becoming "12.3". snprintf cuts a longer text
    // to fit the buffer.
    static std::string FormatLength(float length) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(length));
        return text;
    }

    std::string file;
    // Borrowed from the session in Check, which is declared before the checker and so is destroyed
    // after it.
    Engine::World& world;
    std::vector<std::string> problems;
};

}  // namespace

// Loads the scene without a seed and runs the checks in a fixed order, which is also the order of
// the messages. Managers comes first, so a missing manager is named before the checks that go
// quiet without it.
std::vector<std::string> LevelValidator::Check(const std::string& file, const std::string& assetsDir) {
    Bot::LevelSession session(assetsDir, file, std::nullopt);
    // Load errors are returned alone, and none of the checks runs on a scene that did not load
    // properly.
    if (!session.LoadErrors().empty()) return session.LoadErrors();
    Checker checker(file, session.World());
    checker.Managers();
    checker.Wiring();
    checker.SeatsAndSlots();
    checker.Holders();
    checker.Roster();
    checker.Geometry();
    return checker.problems;
}

}  // namespace Lumo::Tools

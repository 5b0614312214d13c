/*
 * Puts a list of colours onto the vehicles of a scene file by editing its text in place. The text
 * is parsed into nodes with offsets and also loaded into objects, and EntryMap ties the two
 * together. For each roster vehicle, Write climbs to the nearest object that has an entry and
 * prepares either an edit of that entry or a new nested one. The edits are gathered first and
 * applied together, since their offsets all refer to the text as it was parsed. The result is then
 * loaded again and compared with the colours asked for.
 */
#include "ColourWriter.h"

#include "JsonSpans.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneLoader.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

namespace Lumo::Tools {

namespace {

using Node = JsonSpans::Node;
using Kind = JsonSpans::Kind;

// Replaces `length` characters at offset `at` of the original text; a length of 0 makes it a pure
// insertion.
struct Edit {
    std::size_t at = 0;
    std::size_t length = 0;
    std::string text;
};

// Links loaded objects to the file entries that made or edited them. Both sides are borrowed
// pointers, so the parsed document and the loaded roots must outlive the map. An object that a
// template brought and that no entry names has no place here, and Write relies on that absence to
// tell the two cases apart.
class EntryMap {
public:
    std::map<const Engine::GameObject*, const Node*> entries;

    // `fromTemplate` says that the object may have children the file does not list, so that an
    // entry can stand for an existing child. If a second entry leads to the same object, it
    // replaces the first one in the map.
    void Walk(const Engine::GameObject& object, const Node& entry, bool fromTemplate) {
        entries[&object] = &entry;
        const Node* children = entry.Member("children");
        if (!children || children->kind != Kind::Array) return;
        std::vector<const Node*> list;
        for (const auto& c : children->items)
            if (c->kind == Kind::Object) list.push_back(c.get());
        // Find how many children the template copy brought: the count that makes the entries'
        // edits and additions add up to the children the object has.
        const std::size_t count = object.ChildCount();
        // Tries each count from 0 up and takes the first that fits. Say a copy brought A and B,
        // the entries name A and C, and the object has three children. With 0 or 1 from the copy
        // the names come to two; with 2, A is found, C is added, and the total is three. A then
        // maps to child 0 and C to child 2, while B stays unmapped.
        for (std::size_t fromCopy = 0; fromCopy <= count; ++fromCopy) {
            std::vector<std::pair<const Node*, std::size_t>> placed;
            std::vector<std::string> names;
            for (std::size_t i = 0; i < fromCopy; ++i) names.push_back(object.Child(i)->name);
            std::vector<bool> copied;
            for (const Node* c : list) {
                const std::string name = c->MemberText("name");
                // An entry can edit an existing child only under a template copy, with a text name
                // and no template of its own; otherwise it adds a child.
                const bool plain = fromTemplate && !c->Member("template") && c->Member("name") &&
                                   c->Member("name")->kind == Kind::String;
                auto found = plain ? std::find(names.begin(), names.end(), name) : names.end();
                if (found != names.end()) {
                    placed.push_back({c, static_cast<std::size_t>(found - names.begin())});
                    copied.push_back(true);
                } else {
                    placed.push_back({c, names.size()});
                    // The added name joins the list, so its index is the new child's index and a
                    // later plain entry of the same name finds it.
                    names.push_back(name);
                    copied.push_back(false);
                }
            }
            if (names.size() != count) continue;
            for (std::size_t k = 0; k < placed.size(); ++k) {
                const Engine::GameObject& child = *object.Child(placed[k].second);
                // Both an edited child and one with its own template can hold children the file
                // does not list, so the same search is needed one level down.
                const bool childFromTemplate = copied[k] || placed[k].first->Member("template") != nullptr;
                Walk(child, *placed[k].first, childFromTemplate);
            }
            return;
        }
    }
};

std::string ColourJson(ColorEnum colour) { return nlohmann::json(ColorName(colour)).dump(); }

std::string VehicleComponent(ColorEnum colour) {
    return "{\"type\": \"Vehicle\", \"vehicleColor\": " + ColourJson(colour) + "}";
}

// The edit that gives the object of `entry` the colour, in its own components.
Edit EntryEdit(const Node& entry, ColorEnum colour) {
    // Three cases, from the smallest change to the largest: a Vehicle component is already there,
    // there is a component list without one, or there is no list at all.
    const Node* components = entry.Member("components");
    if (components && components->kind == Kind::Array) {
        for (const auto& c : components->items) {
            if (c->kind != Kind::Object || c->MemberText("type") != "Vehicle") continue;
            // `end` is one past the last character: a value from offset 40 to 45 gives a
            // replacement of 5 characters, quotes included, as ColourJson brings its own.
            if (const Node* value = c->Member("vehicleColor"))
                return {value->begin, value->end - value->begin, ColourJson(colour)};
            // The insertion follows the value of "type", so it has to start with a comma.
            return {c->Member("type")->end, 0, ", \"vehicleColor\": " + ColourJson(colour)};
        }
        // In an empty list `end - 1` is the closing bracket, and no comma may come before the
        // first element.
        if (components->items.empty()) return {components->end - 1, 0, VehicleComponent(colour)};
        return {components->items.back()->end, 0, ", " + VehicleComponent(colour)};
    }
    return {entry.Member("name")->end, 0, ", \"components\": [" + VehicleComponent(colour) + "]"};
}

// The entry that reaches a vehicle made by a template from the nearest object the file names,
// editing each object on the way by its name.
bool ChainEntry(const std::vector<const Engine::GameObject*>& chain, ColorEnum colour, std::string& entry,
                std::string& error) {
    // The text is built from the inside out, since `chain` starts with the vehicle and ends just
    // below the mapped object. For a vehicle V inside a part P, the first pass makes the entry of
    // V with its component, and the second wraps it as the only child in the entry of P. The
    // parents read below exist because Write passes a chain only after finding a mapped ancestor
    // above it.
    std::string nested = "\"components\": [" + VehicleComponent(colour) + "]";
    for (const Engine::GameObject* o : chain) {
        const Engine::GameObject* parent = o->Parent();
        // An entry edits the first child that bears its name, so with two children of one name the
        // second cannot be reached. Going on regardless would colour the wrong object.
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            if (parent->Child(i)->name != o->name) continue;
            if (parent->Child(i) != o) {
                error = "\"" + o->name + "\" is not the first child of that name, so no entry can name it";
                return false;
            }
            break;
        }
        entry = "{\"name\": " + nlohmann::json(o->name).dump() + ", " + nested + "}";
        nested = "\"children\": [" + entry + "]";
    }
    return true;
}

// One edit adding `entries` to the children of the object of `ancestor`.
Edit ChildrenEdit(const Node& ancestor, const std::vector<std::string>& entries) {
    std::string joined;
    for (const std::string& e : entries) joined += (joined.empty() ? "" : ", ") + e;
    // All entries for one object go in together: if the object has no children list yet, separate
    // edits would each insert a "children" member of their own.
    const Node* children = ancestor.Member("children");
    if (!children || children->kind != Kind::Array)
        return {ancestor.Member("name")->end, 0, ", \"children\": [" + joined + "]"};
    if (children->items.empty()) return {children->end - 1, 0, joined};
    return {children->items.back()->end, 0, ", " + joined};
}

std::string Apply(const std::string& text, std::vector<Edit> edits) {
    // Later places first, so earlier offsets stay valid; insertions at one place keep their order.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    std::string out = text;
    for (const Edit& e : edits) out.replace(e.at, e.length, e.text);
    return out;
}

}  // namespace

// The first controller met in the order of the roots decides, and any further ones are ignored;
// without one the list is empty. The pointers belong to `roots` and are valid only as long as it
// lives.
std::vector<Scripts::Vehicle*> ColourWriter::RosterOf(const std::vector<std::unique_ptr<Engine::GameObject>>& roots) {
    for (const auto& root : roots)
        for (Scripts::VehicleController* roster : root->GetComponentsInChildren<Scripts::VehicleController>(true)) {
            if (roster->shuffle) return roster->gameObject->GetComponentsInChildren<Scripts::Vehicle>(true);
            // As the roster does when it wakes: empty entries and repeats are left out.
            std::vector<Scripts::Vehicle*> listed;
            for (const auto& v : roster->vehicles)
                if (v.Alive() && std::find(listed.begin(), listed.end(), v.Raw()) == listed.end())
                    listed.push_back(v.Raw());
            return listed;
        }
    return {};
}

// `out` is filled before the final check, so its content counts only when the method returns true.
bool ColourWriter::Write(Engine::World& world, const std::string& file, const std::string& text,
                         const std::vector<ColorEnum>& colours, std::string& out, std::string& error) {
    std::string parseError;
    std::unique_ptr<Node> doc = JsonSpans::Parse(text, parseError);
    if (!doc) {
        error = "malformed JSON: " + parseError;
        return false;
    }
    const Node* objects = doc->Member("objects");
    if (!objects || objects->kind != Kind::Array) {
        error = "no \"objects\" list";
        return false;
    }
    const std::string label = std::filesystem::path(file).filename().string();
    Engine::SceneLoader loader(world);
    Engine::SceneLoader::Result loaded = loader.LoadText(text, label);
    if (!loaded.errors.empty()) {
        error = loaded.errors.front();
        return false;
    }
    // Entries and roots are paired by index below, which needs one root for each entry.
    if (loaded.roots.size() != objects->items.size()) {
        error = "the file's objects and the loaded roots differ in number";
        return false;
    }
    EntryMap map;
    for (std::size_t i = 0; i < loaded.roots.size(); ++i)
        if (objects->items[i]->kind == Kind::Object)
            map.Walk(*loaded.roots[i], *objects->items[i], objects->items[i]->Member("template") != nullptr);

    const std::vector<Scripts::Vehicle*> roster = RosterOf(loaded.roots);
    // Colour i belongs to roster vehicle i, so a different number means the colours come from some
    // other level or deal.
    if (roster.size() != colours.size()) {
        error = "the file's roster has " + std::to_string(roster.size()) + " vehicles, the deal " +
                std::to_string(colours.size());
        return false;
    }
    std::vector<Edit> edits;
    // Keyed by the file's node, so that several vehicles inside one template copy end up in a
    // single children edit.
    std::map<const Node*, std::vector<std::string>> added;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const Engine::GameObject* object = roster[i]->gameObject;
        std::vector<const Engine::GameObject*> chain;
        const Engine::GameObject* at = object;
        // Climbs until an object with an entry is found, noting those passed on the way. A vehicle
        // two levels inside a copy gives a chain of two, itself first.
        while (at && !map.entries.count(at)) {
            chain.push_back(at);
            at = at->Parent();
        }
        if (!at) {
            error = "vehicle \"" + object->name + "\" comes from no entry of the file";
            return false;
        }
        // An empty chain means the vehicle has an entry of its own, which can take the colour
        // directly.
        if (chain.empty()) {
            edits.push_back(EntryEdit(*map.entries[at], colours[i]));
            continue;
        }
        std::string entry;
        if (!ChainEntry(chain, colours[i], entry, error)) {
            error = "vehicle \"" + object->name + "\": " + error;
            return false;
        }
        added[map.entries[at]].push_back(entry);
    }
    // The map is ordered by node address, which does not matter here, as Apply sorts the edits by
    // their place in the text.
    for (const auto& [ancestor, entries] : added) edits.push_back(ChildrenEdit(*ancestor, entries));
    out = Apply(text, edits);

    // The rewritten file must load and carry exactly the colours asked for.
    Engine::SceneLoader::Result check = loader.LoadText(out, label);
    if (!check.errors.empty()) {
        error = "the rewritten file does not load: " + check.errors.front();
        return false;
    }
    const std::vector<Scripts::Vehicle*> written = RosterOf(check.roots);
    // The index is tested before the element is read, because the reloaded roster may have turned
    // out shorter than the colour list.
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (i >= written.size() || written[i]->vehicleColor != colours[i]) {
            error = "the rewritten file does not give vehicle " + std::to_string(i) + " its colour";
            return false;
        }
    return true;
}

}  // namespace Lumo::Tools

/*
 * Runs a world from text commands and answers each with one line of JSON. Execute strips comments
 * and passes the line to Run, which splits it into words, tries RunBuiltIn and then the registered
 * commands, and adds the log and the registered reply fields. Command errors travel as SimError
 * exceptions up to Run, which turns them into replies, so helpers throw freely. Game time moves
 * only in whole frames of kFrame seconds, through StepFrame.
 */
#include "engine/driver/SimDriver.h"

#include "engine/driver/SimCommandRegistry.h"
#include "engine/driver/SimError.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "engine/serial/DumpContext.h"
#include "engine/serial/FieldCodec.h"
#include "engine/store/SettingsStore.h"

#include <cmath>
#include <sstream>

namespace Engine {

namespace {

// Any run of whitespace separates words and quotes mean nothing special, so no single word can
// contain a space.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

double ParseNumber(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        double v = std::stod(text, &used);
        // stod accepts "1.5x" up to the x, and also "nan" and "inf"; these two tests refuse them.
        // The exception thrown here is caught just below and becomes the same SimError as text
        // that is no number at all.
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        throw SimError(std::string(what) + " must be a number, got \"" + text + "\"");
    }
}

int ParseInt(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used);
        // Without this test "3.5" would pass as 3.
        if (used != text.size()) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        throw SimError(std::string(what) + " must be an integer, got \"" + text + "\"");
    }
}

nlohmann::json Vec(const glm::vec3& v) {
    return nlohmann::json::array({JsonFloat(v.x), JsonFloat(v.y), JsonFloat(v.z)});
}

// Supplies the paths used in dumps. An object's topmost parent tells whether it belongs to the
// world: if that is not among the world's roots, the object gets its plain path behind "template/"
// instead of a unique one.
class PathDumpContext : public DumpContext {
public:
    std::string PathOf(const GameObject& object) const override {
        const GameObject* root = &object;
        while (root->Parent()) root = root->Parent();
        bool inWorld = false;
        for (GameObject* r : object.GetWorld().Roots())
            if (r == root) inWorld = true;
        if (!inWorld) {
            // A template, or an object inside one.
            std::string rest = object.Path();
            return "template/" + rest;
        }
        return ObjectPaths::UniquePath(object);
    }
};

}  // namespace

// Zero is allowed and runs no frame. The upper bound keeps one command from running the world for
// an unbounded time.
double SimDriver::ParseSeconds(const std::string& text) {
    const double s = ParseNumber(text, "SECONDS");
    if (s < 0) throw SimError("SECONDS must not be negative");
    if (s > kMaxStep) throw SimError("SECONDS may be at most " + std::to_string(static_cast<int>(kMaxStep)));
    return s;
}

SimDriver::SimDriver(World& world, std::size_t logMark) : world(world), logMark(logMark) {}

void SimDriver::StepFrame() { world.Process(kFrame); }

void SimDriver::Step(double seconds) {
    // Rounds to the nearest whole frame, so a time below half a frame runs none, and the time that
    // passes can differ from the request by up to half a frame.
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) StepFrame();
}

// Never returns null: a path without an object ends the command with an error reply.
GameObject& SimDriver::Resolve(const std::string& path) const {
    GameObject* o = ObjectPaths::Resolve(world.Roots(), path);
    if (!o) throw SimError("no object at \"" + path + "\"");
    return *o;
}

nlohmann::json SimDriver::DumpObject(const GameObject& object) {
    PathDumpContext ctx;
    nlohmann::json o;
    o["name"] = object.name;
    o["path"] = ctx.PathOf(object);
    o["tag"] = object.tag;
    o["activeSelf"] = object.ActiveSelf();
    o["shown"] = object.ActiveInHierarchy();
    o["position"] = Vec(object.transform.Position());
    o["localPosition"] = Vec(object.transform.localPosition);
    o["eulerAngles"] = Vec(object.transform.EulerAngles());
    o["localScale"] = Vec(object.transform.localScale);
    nlohmann::json comps = nlohmann::json::object();
    for (const auto& c : object.Components()) {
        std::string key = c->TypeName();
        // Keeps components of one type apart: the first is stored under its type name, the second
        // as name#1, the third as name#2. Without the suffix a later one would overwrite the
        // earlier.
        for (int n = 1; comps.contains(key); ++n) key = c->TypeName() + "#" + std::to_string(n);
        nlohmann::json fields = nlohmann::json::object();
        // A component without a type description still appears, with an empty set of fields.
        if (const ComponentType* t = c->Type())
            for (const auto& f : t->fields) fields[f.name] = f.dump(*c, ctx);
        comps[key] = fields;
    }
    o["components"] = comps;
    return o;
}

nlohmann::json SimDriver::Dump(const std::string& path) const {
    nlohmann::json list = nlohmann::json::array();
    auto add = [&](const GameObject& root) {
        root.VisitPreOrder(true, [&](const GameObject& o) {
            list.push_back(DumpObject(o));
            return true;
        });
    };
    // No path means the whole world, one root after another; otherwise only the object named and
    // what lies below it. Either way the result is one flat list, in which the paths show the
    // hierarchy.
    if (path.empty()) {
        for (GameObject* r : world.Roots()) add(*r);
    } else {
        add(Resolve(path));
    }
    return list;
}

nlohmann::json SimDriver::SceneReply() const {
    return {
        {"buildIndex", world.ActiveSceneIndex()}, {"name", world.ActiveSceneName()}, {"path", world.ActiveScenePath()}};
}

nlohmann::json SimDriver::RunBuiltIn(const std::vector<std::string>& w, bool& handled) {
    // Set up front so that each branch can simply return; only falling past the last one resets
    // it. Built-in names are tried before the registry, so a registered command with the same name
    // is not reached.
    handled = true;
    const std::string& cmd = w[0];
    // The count includes the command word itself: "step 0.5" is 2.
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() != n) throw SimError(std::string("usage: ") + usage);
    };
    if (cmd == "step") {
        need(2, "step SECONDS");
        Step(ParseSeconds(w[1]));
        return {{"time", world.Time()}, {"frame", world.FrameCount()}};
    }
    if (cmd == "dump") {
        if (w.size() > 2) throw SimError("usage: dump [PATH]");
        return {{"objects", Dump(w.size() == 2 ? w[1] : "")}};
    }
    if (cmd == "prefs") {
        need(1, "prefs");
        return {{"prefs", world.Prefs().ToJson()}};
    }
    if (cmd == "scene") {
        need(1, "scene");
        return SceneReply();
    }
    if (cmd == "load") {
        need(2, "load INDEX");
        int index = ParseInt(w[1], "INDEX");
        // Checked before loading, so a wrong index leaves the current scene in place.
        if (!world.Scenes().At(index)) throw SimError("no scene with build index " + w[1]);
        auto errors = world.LoadSceneNow(index);
        // Only the first load error reaches the reply.
        if (!errors.empty()) throw SimError(errors.front());
        return SceneReply();
    }
    if (cmd == "pref") {
        // The length is tested before w[1] is read; w[0] exists because Run refuses an empty list.
        if (w.size() >= 2 && w[1] == "del") {
            need(3, "pref del KEY");
            world.Prefs().DeleteKey(w[2]);
            return nlohmann::json::object();
        }
        if (w.size() < 5 || w[1] != "set") throw SimError("usage: pref set KEY int|string VALUE | pref del KEY");
        if (w[3] == "int") {
            need(5, "pref set KEY int VALUE");
            world.Prefs().SetInt(w[2], ParseInt(w[4], "VALUE"));
        } else if (w[3] == "string") {
            // The value is the rest of the line, spaces included.
            std::string value = w[4];
            // Joins the words with single spaces: "pref set title string a b" stores "a b".
            for (std::size_t i = 5; i < w.size(); ++i) value += " " + w[i];
            world.Prefs().SetString(w[2], value);
        } else {
            throw SimError("pref set: type must be int or string");
        }
        return nlohmann::json::object();
    }
    if (cmd == "quit") {
        need(1, "quit");
        // Only raises a flag, so this command still gets its complete reply.
        quit = true;
        return nlohmann::json::object();
    }
    if (cmd == "help") {
        // The built-in commands are listed by hand, so a new branch above needs its line here;
        // registered ones bring their own.
        nlohmann::json usage = nlohmann::json::array({"step SECONDS", "dump [PATH]", "prefs", "scene", "load INDEX",
                                                      "pref set KEY int|string VALUE", "pref del KEY", "quit"});
        for (const auto& [name, c] : SimCommandRegistry::Commands()) usage.push_back(c.usage);
        return {{"commands", usage}};
    }
    handled = false;
    return nullptr;
}

// Exceptions from parsing and from the command itself end in the two handlers, and both outcomes
// then share the tail: settings flushed, log added, reply fields added. That tail lies outside the
// try block.
nlohmann::json SimDriver::Run(const std::string& line) {
    nlohmann::json reply;
    try {
        auto words = SplitWords(line);
        if (words.empty()) throw SimError("empty command");
        bool handled = false;
        nlohmann::json extra = RunBuiltIn(words, handled);
        if (!handled) {
            auto it = SimCommandRegistry::Commands().find(words[0]);
            if (it == SimCommandRegistry::Commands().end()) throw SimError("unknown command \"" + words[0] + "\"");
            extra = it->second.handler(*this, words);
        }
        reply["ok"] = true;
        // Extra fields are copied after "ok" and before "log" and the registered fields, so on
        // equal names the later writer wins.
        if (extra.is_object())
            for (auto& [k, v] : extra.items()) reply[k] = v;
    } catch (const SimError& e) {
        // Replaces the whole object, so nothing half-built remains beside the error.
        reply = {{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        reply = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
    // A reply promises that the changes it reports are on disk (a command may change settings between frames).
    world.Prefs().Flush();
    reply["log"] = Log::Since(logMark);
    // Moved up once the lines are read, so the next reply starts after them. Lines logged by the
    // reply fields below come with the next reply.
    logMark = Log::Count();
    for (const auto& [name, field] : SimCommandRegistry::ReplyFields()) reply[name] = field(*this);
    return reply;
}

std::string SimDriver::Execute(const std::string& line) {
    // "#" opens a comment at the start of a line or after a space; inside a word it belongs to
    // a path ("Seat#2").
    std::string trimmed = line;
    // "dump Seat#2 # note" is cut before the second mark and keeps "dump Seat#2 ".
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            trimmed = line.substr(0, i);
            break;
        }
    // A blank or comment-only line runs nothing and yields an empty string instead of a reply.
    if (trimmed.find_first_not_of(" \t\r") == std::string::npos) return "";
    // An indent of -1 keeps the reply on one line. Text that is not valid UTF-8 gets replacement
    // characters; the default handling would throw here, outside Run's handlers.
    return Run(trimmed).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine

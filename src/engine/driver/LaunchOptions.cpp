/*
 * Sorts the command line into known options and a remainder. Parse first copies every argument
 * into `rest`, then takes the shared options out of it, so what stays is for the program to take
 * with the same two methods. Problems gather in `errors` instead of being thrown.
 */
#include "engine/driver/LaunchOptions.h"

#include "engine/store/SettingsStore.h"

#include <filesystem>

namespace Engine {

namespace {

// Climbs from the program's folder towards the root, which is itself not tried, and takes the
// first folder whose assets hold a scene list; failing that, the path fixed at build time.
std::string FindAssets(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "assets" / "scenes" / "list.json")) return (dir / "assets").string();
    return LUMO_SOURCE_ASSETS;
}

}  // namespace

LaunchOptions LaunchOptions::Parse(int argc, char** argv) {
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) o.rest.emplace_back(argv[i]);
    if (auto v = o.TakeValue("--assets")) o.assetsDir = *v;
    if (auto v = o.TakeValue("--prefs")) o.prefsFile = *v;
    if (auto v = o.TakeValue("--scene-file")) o.sceneFile = *v;
    if (auto v = o.TakeValue("--seed")) {
        try {
            std::size_t used = 0;
            o.seed = std::stoull(*v, &used);
            // stoull stops quietly at the first non-digit: "12x" uses 2 of 3 characters and is
            // reported.
            if (used != v->size()) throw std::invalid_argument(*v);
        } catch (const std::exception&) {
            o.errors.push_back("--seed needs a non-negative integer, got \"" + *v + "\"");
        }
    }
    if (o.assetsDir.empty()) o.assetsDir = FindAssets(argc > 0 ? argv[0] : nullptr);
    if (o.prefsFile.empty()) o.prefsFile = SettingsStore::DefaultPath();
    return o;
}

bool LaunchOptions::TakeFlag(const std::string& flag) {
    for (auto it = rest.begin(); it != rest.end(); ++it)
        if (*it == flag) {
            rest.erase(it);
            return true;
        }
    return false;
}

std::optional<std::string> LaunchOptions::TakeValue(const std::string& option) {
    for (auto it = rest.begin(); it != rest.end(); ++it) {
        if (*it != option) continue;
        if (it + 1 == rest.end()) {
            errors.push_back(option + " needs a value");
            rest.erase(it);
            return std::nullopt;
        }
        // Copied out before the erase, which destroys the string.
        std::string value = *(it + 1);
        rest.erase(it, it + 2);
        return value;
    }
    return std::nullopt;
}

}  // namespace Engine

/*
 * Turns the command line into a GameOptions value. The common parser runs first, then the game's
 * own options are taken from what it left, and anything still remaining is reported as unknown.
 * Bad values do not stop the parsing: they leave the default in place and add a line to `errors`,
 * which the caller must check before using the options.
 */
#include "platform/GameOptions.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

// Both numbers must use up their whole side of the first 'x': "540x960" passes, while "540x960px"
// fails because only 3 of the 5 characters after the 'x' are read. An empty side or a number too
// large for int makes stoi throw, which also gives false. `w` and `h` are written only on success.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t a = 0, b = 0;
        int width = std::stoi(text.substr(0, x), &a);
        int height = std::stoi(text.substr(x + 1), &b);
        if (a != x || b != text.size() - x - 1 || width < 16 || height < 16 || width > 8192 || height > 8192)
            return false;
        w = width;
        h = height;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

const char* GameOptions::Usage() {
    return "usage: lumopark [--assets DIR] [--prefs FILE] [--seed N] [--scene-file FILE]\n"
           "                [--offscreen] [--screenshot FILE.png] [--at SECONDS] [--size WxH]\n"
           "                [--script FILE] [--stats] [--font FILE] [--gl-core] [--samples N]\n"
           "                [--expand-instances]";
}

GameOptions GameOptions::Parse(int argc, char** argv) {
    GameOptions o;
    o.common = LaunchOptions::Parse(argc, argv);
    LaunchOptions& c = o.common;
    std::vector<std::string> own;
    o.offscreen = c.TakeFlag("--offscreen");
    o.stats = c.TakeFlag("--stats");
    o.glCore = c.TakeFlag("--gl-core");
    o.expandInstances = c.TakeFlag("--expand-instances");
    if (auto v = c.TakeValue("--screenshot")) o.screenshot = *v;
    if (auto v = c.TakeValue("--script")) o.script = *v;
    if (auto v = c.TakeValue("--font")) o.font = *v;
    if (auto v = c.TakeValue("--at")) {
        try {
            std::size_t used = 0;
            double t = std::stod(*v, &used);
            // Rejects trailing text such as "5s", where stod reads 1 of 2 characters, as well as
            // infinity, NaN and negatives. The throw lands in the handler below, so each bad value
            // gets the same message.
            if (used != v->size() || !std::isfinite(t) || t < 0.0) throw std::invalid_argument(*v);
            o.at = t;
        } catch (const std::exception&) {
            own.push_back("--at needs a number of seconds of 0 or more, got \"" + *v + "\"");
        }
    }
    if (auto v = c.TakeValue("--samples")) {
        if (*v == "1" || *v == "2" || *v == "4" || *v == "8")
            o.samples = std::stoi(*v);
        else
            own.push_back("--samples needs 1, 2, 4 or 8, got \"" + *v + "\"");
    }
    if (auto v = c.TakeValue("--size"))
        if (!ParseSize(*v, o.width, o.height))
            own.push_back("--size needs WIDTHxHEIGHT between 16 and 8192, got \"" + *v + "\"");
    // Must follow each Take call, or the game's own options would be listed as unknown.
    for (const auto& arg : c.rest) own.push_back("unknown option \"" + arg + "\"");
    if (!o.screenshot.empty() && !o.at) own.push_back("--screenshot needs --at SECONDS");
    // The common parser and TakeValue (a missing value) report into the common list.
    o.errors = c.errors;
    o.errors.insert(o.errors.end(), own.begin(), own.end());
    return o;
}

}  // namespace Engine

/*
 * Chooses one readable font file, from the caller's path, the environment or a fixed list, in that
 * order. An explicit path that fails ends the search with an error instead of falling through to
 * the list, so a mistyped name does not go unnoticed. An empty result comes with `error` filled
 * in.
 */
#include "render/FontLocator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Engine {

namespace {

bool Readable(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing path as false instead of throwing; directories are
    // turned away before the open.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

}  // namespace

const std::vector<std::string>& FontLocator::SystemCandidates() {
    // Built once on the first call, so the returned reference stays valid.
    static const std::vector<std::string> candidates = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/System/Library/Fonts/PingFang.ttc",
        "C:/Windows/Fonts/msyh.ttc",
    };
    return candidates;
}

std::string FontLocator::FirstExisting(const std::vector<std::string>& candidates) {
    for (const auto& c : candidates)
        if (Readable(c)) return c;
    return {};
}

std::string FontLocator::Find(const std::string& requested, std::string& error) {
    error.clear();
    std::string chosen = requested;
    const char* source = "--font";
    if (chosen.empty()) {
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("LUMO_FONT"); env && *env) {
            chosen = env;
            source = "LUMO_FONT";
        }
    }
    if (!chosen.empty()) {
        if (Readable(chosen)) return chosen;
        error = std::string("font file \"") + chosen + "\" (from " + source + ") cannot be read";
        return {};
    }
    std::string found = FirstExisting(SystemCandidates());
    if (found.empty())
        error = "no font with Chinese characters found (looked for " + SystemCandidates().front() +
                " and others); install fonts-wqy-microhei or pass --font FILE";
    return found;
}

}  // namespace Engine

#pragma once

#include "GameRenderer.h"
#include "game/level/ColorEnum.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Lumo::Tools::LevelAssets {

/// The game's own assets folder.
inline const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

/// The size the game's screenshots are taken at.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// The seven colours the game deals.
constexpr std::array<ColorEnum, 7> kColours = {ColorEnum::Red,    ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow,
                                               ColorEnum::Orange, ColorEnum::Pink,  ColorEnum::Brown};

/// The level scene files of the assets, in level order.
inline std::vector<std::string> LevelFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/scenes")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Level_", 0) == 0 && entry.path().extension() == ".json") files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// The colour of the material `name` (for example "Vehicle_Red"), read from its material file.
inline glm::vec3 MaterialRgb(const std::string& name) {
    std::ifstream in(kAssets + "/materials/" + name + ".json");
    const nlohmann::json material = nlohmann::json::parse(in);
    const std::string hex = material.at("color").get<std::string>();
    const unsigned long value = std::stoul(hex.substr(1, 6), nullptr, 16);
    return {static_cast<float>((value >> 16) & 0xFF), static_cast<float>((value >> 8) & 0xFF),
            static_cast<float>(value & 0xFF)};
}

/// A decoded RGB picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    /// The pixel at (x, y), y from the top.
    glm::vec3 At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
    /// Whether (x, y) lies in the picture.
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

/// Draws `sceneFile` with the game at 540 x 960 from a fresh settings file, `seconds` of game
/// time after it opened, with the deal of `seed`; false with `error` when there is no picture.
inline bool Render(const std::string& sceneFile, double seconds, std::uint64_t seed, Picture& picture,
                   std::string& error) {
    const std::string binary = GameRenderer::FindBinary("");
    if (binary.empty()) {
        error = "the game binary lumopark is not built";
        return false;
    }
    const std::string stem = std::filesystem::path(sceneFile).stem().string();
    const auto file =
        std::filesystem::temp_directory_path() / ("lumo-picture-" + std::to_string(::getpid()) + "-" + stem + ".png");
    const auto prefs = std::filesystem::path(file).replace_extension(".prefs.json");
    const int status = GameRenderer::Run(
        binary,
        {"--offscreen", "--assets", kAssets, "--scene-file", sceneFile, "--screenshot", file.string(), "--at",
         std::to_string(seconds), "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--seed",
         std::to_string(seed), "--prefs", prefs.string()},
        error);
    int channels = 0;
    unsigned char* data =
        status == 0 ? stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3) : nullptr;
    std::filesystem::remove(file);
    std::filesystem::remove(prefs);
    if (status != 0) {
        if (error.empty()) error = "the game exited with status " + std::to_string(status);
        return false;
    }
    if (!data) {
        error = "the game wrote no readable picture";
        return false;
    }
    picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return true;
}

/// Which of `palette` a pixel shows, by hue: light and shade scale a colour's channels together,
/// so colours are compared by direction, and the greys of tarmac, windows and paint carry too
/// little colour to count. Returns the index in `palette`, or -1.
inline int PaletteIndex(const glm::vec3& p, const std::vector<glm::vec3>& palette) {
    const float spread = std::max({p.x, p.y, p.z}) - std::min({p.x, p.y, p.z});
    if (spread < 40.0f) return -1;
    float best = 1e9f;
    int found = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const float d = glm::length(glm::normalize(p) - glm::normalize(palette[i]));
        if (d < best) {
            best = d;
            found = static_cast<int>(i);
        }
    }
    return best < 0.15f ? found : -1;
}

}  // namespace Lumo::Tools::LevelAssets

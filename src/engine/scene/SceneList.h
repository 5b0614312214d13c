#pragma once

#include <string>
#include <vector>

namespace Engine {

/// The scenes of the game by build index, read from the scene list file.
///
/// The file (`scenes/list.json`) is `{"format": "lumopark-scene-list", "version": 1, "scenes":
/// [{"path": "Assets/Map/Map", "file": "scenes/map.json"}, ...]}`; the position in "scenes" is
/// the build index, "path" is the name the game looks scenes up by and "file" is relative to
/// the assets folder.
class SceneList {
public:
    /// One scene of the list.
    struct Entry {
        /// Name the game looks the scene up by.
        std::string path;
        /// Scene file relative to the assets folder.
        std::string file;
    };

    /// Reads the list file; returns error lines (the list stays empty on error).
    std::vector<std::string> Load(const std::string& listFile);
    /// Replaces the list (tests, tools).
    void Set(std::vector<Entry> entries) { scenes = std::move(entries); }
    /// Number of scenes.
    int Count() const { return static_cast<int>(scenes.size()); }
    /// The scene at `buildIndex`, or null.
    const Entry* At(int buildIndex) const;
    /// Build index of the scene with this path, or -1.
    int GetBuildIndexByScenePath(const std::string& path) const;
    /// Build index of the scene whose file is `file` (absolute, or relative to `assetsDir`), or -1.
    int IndexOfFile(const std::string& file, const std::string& assetsDir) const;

private:
    std::vector<Entry> scenes;
};

}  // namespace Engine

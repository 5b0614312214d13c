#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

class SettingsBackend;

/// The saved-settings store: 32-bit integers and strings under string keys, kept in one file.
///
/// Changes are gathered in memory and written by `Flush`, which the world calls at the end of
/// every frame and the store itself when it closes, so a burst of changes in one frame costs one
/// write. Each write is atomic (a temporary file in the same folder, flushed and synced, renamed
/// over the old one, then the folder synced): once `Flush` has returned, the changes survive the
/// process being killed at any moment, and a kill during a write leaves the previous whole file
/// (see AtomicFile; a settings file reached through a link is written at the link's target). A key
/// holds one type: setting an integer on a string key replaces it.
///
/// A damaged or unreadable file is moved aside to `<path>.damaged` (or `.damaged.2`, `.damaged.3`
/// and on when earlier copies are still there, so none is overwritten) and reported on one warning
/// line; the store goes on with whatever could be read. A path that names something other than a
/// regular file (a folder, a pipe, a device) is left alone, reported on one warning line, and the
/// store keeps its values in memory only for the run. A failed write is reported on one error
/// line and the values are still kept in memory (and tried again at the next change). An empty
/// path keeps everything in memory only.
///
/// Opened on a SettingsBackend instead (the browser's local storage), each key is one entry
/// holding its value as a JSON text, written on its own at every change; a damaged entry is set
/// aside through the backend and reported on one warning line, and the others are kept.
class SettingsStore {
public:
    /// Opens the store at `path`, or a memory-only store when the path is empty.
    explicit SettingsStore(std::string path = "");
    ~SettingsStore();

    /// Forgets the current values and loads the file at `path` (memory only when empty).
    void Open(const std::string& path);
    /// Forgets the current values and loads the entries kept by `backend`, which then receives
    /// every change (memory only when null).
    void Open(std::unique_ptr<SettingsBackend> backend);
    /// The integer under `key`, or `defaultValue` when the key is missing or holds a string.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    /// The string under `key`, or `defaultValue` when the key is missing or holds an integer.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    /// Stores an integer under `key`; saved by the next `Flush`.
    void SetInt(const std::string& key, int value);
    /// Stores a string under `key`; saved by the next `Flush`.
    void SetString(const std::string& key, const std::string& value);
    /// Whether `key` holds a value of either type.
    bool HasKey(const std::string& key) const;
    /// Removes `key`; saved by the next `Flush`.
    void DeleteKey(const std::string& key);
    /// Removes every key; saved by the next `Flush`.
    void DeleteAll();
    /// Writes the changes made since the last write, if any, in one atomic write. Returns when
    /// they are on disk (or the failure is logged).
    void Flush();
    /// Whether changes wait for `Flush`.
    bool HasUnsavedChanges() const { return unsaved; }
    /// Every key as one flat JSON object of integers and strings.
    nlohmann::json ToJson() const;
    /// The file backing the store; empty for a memory-only store (also when the path given names
    /// no regular file).
    const std::string& Path() const;

    /// Largest settings file read; a bigger one is treated as damaged.
    static constexpr long long kMaxFileBytes = 64LL * 1024 * 1024;

    /// The default file in the user's data folder: `$XDG_DATA_HOME/LumoPark/LumoPark/prefs.json`,
    /// else under `$HOME/.local/share`.
    static std::string DefaultPath();

private:
    using Value = std::variant<int, std::string>;

    void Load();
    std::vector<std::string> Read(const std::string& text);
    void MoveAside(const std::vector<std::string>& problems);
    void Changed();
    void Save();
    std::string WriteAtomically(const std::string& text) const;
    void LoadEntries();
    void StoreEntry(const std::string& key);
    void RemoveEntry(const std::string& key);

    std::string path;
    std::map<std::string, Value> values;
    std::unique_ptr<SettingsBackend> backend;
    bool unsaved = false;
};

}  // namespace Engine

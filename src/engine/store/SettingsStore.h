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
/// Every change is written to disk at once and atomically (a temporary file in the same folder,
/// flushed and synced, then renamed over the old one), so progress survives the process being
/// killed at any moment. A key holds one type: setting an integer on a string key replaces it. A
/// damaged or unreadable file is moved aside to `<path>.damaged` and reported on one warning line;
/// the store goes on with whatever could be read. A failed write is reported on one error line and
/// the value is still kept in memory. An empty path keeps everything in memory only.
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
    /// Stores an integer under `key` and saves.
    void SetInt(const std::string& key, int value);
    /// Stores a string under `key` and saves.
    void SetString(const std::string& key, const std::string& value);
    /// Whether `key` holds a value of either type.
    bool HasKey(const std::string& key) const;
    /// Removes `key` and saves.
    void DeleteKey(const std::string& key);
    /// Removes every key and saves.
    void DeleteAll();
    /// Every key as one flat JSON object of integers and strings.
    nlohmann::json ToJson() const;
    /// The file backing the store; empty for a memory-only store.
    const std::string& Path() const;

    /// The default file in the user's data folder: `$XDG_DATA_HOME/LumoPark/LumoPark/prefs.json`,
    /// else under `$HOME/.local/share`.
    static std::string DefaultPath();

private:
    using Value = std::variant<int, std::string>;

    void Load();
    std::vector<std::string> Read(const std::string& text);
    void Save();
    std::string WriteAtomically(const std::string& text) const;
    void LoadEntries();
    void StoreEntry(const std::string& key);
    void RemoveEntry(const std::string& key);

    std::string path;
    std::map<std::string, Value> values;
    std::unique_ptr<SettingsBackend> backend;
};

}  // namespace Engine

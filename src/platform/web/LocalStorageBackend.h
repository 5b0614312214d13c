#pragma once

#include "engine/store/SettingsBackend.h"

#include <string>

namespace Engine {

/// The browser build's settings: the page's local storage, one entry per key.
///
/// The store's key "LVLPRGRS" lives in the local-storage entry "LumoPark/LVLPRGRS", holding the
/// value's JSON text ("2", or "\"23,41,20\"" for a string); the prefix keeps the game's entries
/// apart from anything else served from the same address. A damaged entry is moved to
/// "LumoPark.damaged/<key>". A browser that refuses the storage (private modes, full quota)
/// answers with the error's name and message, which the store reports.
class LocalStorageBackend : public SettingsBackend {
public:
    /// Prefix of the game's entries.
    static constexpr const char* kPrefix = "LumoPark/";
    /// Prefix of the entries set aside.
    static constexpr const char* kAsidePrefix = "LumoPark.damaged/";

    /// Every entry under kPrefix, the prefix taken off.
    bool ReadAll(std::map<std::string, std::string>& entries, std::string& error) override;
    /// Writes kPrefix + `key`.
    std::string Write(const std::string& key, const std::string& text) override;
    /// Removes kPrefix + `key`.
    std::string Remove(const std::string& key) override;
    /// Moves kPrefix + `key` to kAsidePrefix + `key`.
    std::string SetAside(const std::string& key) override;
    /// "the browser's local storage".
    std::string Describe() const override;
    /// Names the aside entries.
    std::string DescribeAside() const override;
};

}  // namespace Engine

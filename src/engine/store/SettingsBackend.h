#pragma once

#include <map>
#include <string>

namespace Engine {

/// A place other than a file where the settings store keeps its entries: one stored text per key.
///
/// The browser build keeps the entries in the page's local storage, where each key is written
/// on its own and at once, so there is no whole file to replace. The store encodes each value as
/// a JSON text (an integer as its digits, a string in quotes) and decodes it when it opens;
/// the backend only moves texts. Every operation reports a failure as a text, empty when it
/// worked.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    /// Every stored entry, key to text; false and `error` set when the place cannot be read.
    virtual bool ReadAll(std::map<std::string, std::string>& entries, std::string& error) = 0;
    /// Stores `text` under `key`, replacing what was there.
    virtual std::string Write(const std::string& key, const std::string& text) = 0;
    /// Removes the entry under `key` (nothing when there is none).
    virtual std::string Remove(const std::string& key) = 0;
    /// Moves the damaged entry under `key` out of the way, kept for a person to look at, so that
    /// it is not read again.
    virtual std::string SetAside(const std::string& key) = 0;
    /// Where the entries live, for log lines ("the browser's local storage").
    virtual std::string Describe() const = 0;
    /// Where set-aside entries go, for log lines.
    virtual std::string DescribeAside() const = 0;
};

}  // namespace Engine

#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/store/SettingsBackend.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* FormatName = "lumopark-prefs";
constexpr int FormatVersion = 1;
// A warning line names this many problems and counts the rest.
constexpr std::size_t ProblemsNamed = 3;

std::string ErrnoText(int error) { return std::strerror(error); }

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string joined;
    for (std::size_t i = 0; i < problems.size() && i < ProblemsNamed; ++i) {
        if (i > 0) joined += ", ";
        joined += problems[i];
    }
    if (problems.size() > ProblemsNamed) joined += " and " + std::to_string(problems.size() - ProblemsNamed) + " more";
    return joined;
}

// The value of one backend entry, or the reason it is damaged.
std::variant<int, std::string> DecodeEntry(const std::string& key, const std::string& text, std::string& problem) {
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        problem = key + " is not valid JSON";
    } else if (value.is_string()) {
        return value.get<std::string>();
    } else if (value.is_number_unsigned() ? value.get<unsigned long long>() <= std::numeric_limits<int>::max()
                                          : value.is_number_integer() &&
                                                value.get<long long>() >= std::numeric_limits<int>::min() &&
                                                value.get<long long>() <= std::numeric_limits<int>::max()) {
        return static_cast<int>(value.get<long long>());
    } else {
        problem = key + " is neither a 32-bit integer nor a string";
    }
    return 0;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

SettingsStore::SettingsStore(std::string path) { Open(path); }

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open(const std::string& newPath) {
    backend.reset();
    path = newPath;
    values.clear();
    if (!path.empty()) Load();
}

void SettingsStore::Open(std::unique_ptr<SettingsBackend> newBackend) {
    backend = std::move(newBackend);
    path.clear();
    values.clear();
    if (backend) LoadEntries();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    values[key] = value;
    if (backend) return StoreEntry(key);
    Save();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    if (backend) return StoreEntry(key);
    Save();
}

bool SettingsStore::HasKey(const std::string& key) const { return values.count(key) > 0; }

void SettingsStore::DeleteKey(const std::string& key) {
    values.erase(key);
    if (backend) return RemoveEntry(key);
    Save();
}

void SettingsStore::DeleteAll() {
    if (backend) {
        for (const auto& entry : values) RemoveEntry(entry.first);
        values.clear();
        return;
    }
    values.clear();
    Save();
}

nlohmann::json SettingsStore::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    // No structured binding here: the web toolchain's clang cannot capture one in a lambda.
    for (const auto& entry : values) {
        std::visit([&out, &entry](const auto& v) { out[entry.first] = v; }, entry.second);
    }
    return out;
}

const std::string& SettingsStore::Path() const { return path; }

std::string SettingsStore::DefaultPath() {
    // The same folder SDL_GetPrefPath("LumoPark", "LumoPark") picks on Linux, without linking SDL.
    std::string base;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        base = dataHome;
    } else {
        base = HomeFolder() + "/.local/share";
    }
    if (base.back() == '/') base.pop_back();
    return base + "/LumoPark/LumoPark/prefs.json";
}

void SettingsStore::Load() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;

    std::vector<std::string> problems;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad() || !fs::is_regular_file(path, ec)) {
        problems.push_back("it cannot be read");
    } else {
        problems = Read(text.str());
    }
    in.close();
    if (problems.empty()) return;

    const std::string aside = path + ".damaged";
    std::string line = "Settings file " + path + " is damaged (" + JoinProblems(problems) + "); ";
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        line += "moved it aside to " + aside;
    } else {
        line += "could not move it aside to " + aside + ": " + ErrnoText(errno);
    }
    line += values.empty() ? "; starting with no saved settings" : "; keeping the entries that could be read";
    Log::Warning(line);
    // Rewriting at once keeps the recovered entries even if the game quits before its next change.
    if (!values.empty()) Save();
}

std::vector<std::string> SettingsStore::Read(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return {"not valid JSON"};
    if (!doc.is_object()) return {"not a JSON object"};
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != FormatName) {
        return {std::string("\"format\" is not \"") + FormatName + "\""};
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != FormatVersion) {
        return {"unsupported \"version\""};
    }

    std::vector<std::string> problems;
    if (const auto ints = doc.find("ints"); ints != doc.end()) {
        if (!ints->is_object()) {
            problems.push_back("\"ints\" is not an object");
        } else {
            for (const auto& [key, value] : ints->items()) {
                const bool fits = value.is_number_unsigned()
                                      ? value.get<unsigned long long>() <= std::numeric_limits<int>::max()
                                      : value.is_number_integer() &&
                                            value.get<long long>() >= std::numeric_limits<int>::min() &&
                                            value.get<long long>() <= std::numeric_limits<int>::max();
                if (fits) {
                    values[key] = static_cast<int>(value.get<long long>());
                } else {
                    problems.push_back("ints." + key + " is not a 32-bit integer");
                }
            }
        }
    }
    if (const auto strings = doc.find("strings"); strings != doc.end()) {
        if (!strings->is_object()) {
            problems.push_back("\"strings\" is not an object");
        } else {
            for (const auto& [key, value] : strings->items()) {
                if (!value.is_string()) {
                    problems.push_back("strings." + key + " is not a string");
                } else if (values.count(key) > 0) {
                    problems.push_back(key + " is both an integer and a string");
                } else {
                    values[key] = value.get<std::string>();
                }
            }
        }
    }
    return problems;
}

void SettingsStore::Save() {
    if (path.empty()) return;
    nlohmann::ordered_json doc;
    doc["format"] = FormatName;
    doc["version"] = FormatVersion;
    doc["ints"] = nlohmann::ordered_json::object();
    doc["strings"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc["ints"][key] = *i;
        } else {
            doc["strings"][key] = std::get<std::string>(value);
        }
    }
    // Bytes that are not UTF-8 are replaced rather than failing the whole save.
    const std::string text = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (const std::string error = WriteAtomically(text); !error.empty()) {
        Log::Error("Could not save settings to " + path + ": " + error);
    }
}

std::string SettingsStore::WriteAtomically(const std::string& text) const {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();

    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return "cannot create " + temp + ": " + ErrnoText(errno);
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                   fsync(fileno(file)) == 0;
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temp.c_str());
        return "cannot write " + temp + ": " + ErrnoText(error);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        std::remove(temp.c_str());
        return "cannot replace the file: " + ErrnoText(error);
    }
    // Syncing the folder makes the rename itself durable; file systems that cannot sync folders
    // still renamed atomically, so a failure here is not worth a report.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return "";
}

void SettingsStore::LoadEntries() {
    std::map<std::string, std::string> entries;
    std::string error;
    if (!backend->ReadAll(entries, error)) {
        Log::Warning("Settings in " + backend->Describe() + " cannot be read (" + error +
                     "); starting with no saved settings");
        return;
    }
    std::vector<std::string> problems, damaged;
    for (const auto& [key, text] : entries) {
        std::string problem;
        Value value = DecodeEntry(key, text, problem);
        if (problem.empty()) {
            values[key] = std::move(value);
        } else {
            problems.push_back(problem);
            damaged.push_back(key);
        }
    }
    if (problems.empty()) return;

    std::vector<std::string> failures;
    for (const auto& key : damaged) {
        if (const std::string failure = backend->SetAside(key); !failure.empty()) failures.push_back(key + ": " + failure);
    }
    std::string line = "Settings in " + backend->Describe() + " are damaged (" + JoinProblems(problems) + "); ";
    if (failures.empty()) {
        line += std::string(damaged.size() == 1 ? "moved the entry" : "moved the entries") + " aside to " +
                backend->DescribeAside();
    } else {
        line += "could not move aside to " + backend->DescribeAside() + " (" + JoinProblems(failures) + ")";
    }
    line += values.empty() ? "; starting with no saved settings" : "; keeping the entries that could be read";
    Log::Warning(line);
}

void SettingsStore::StoreEntry(const std::string& key) {
    const Value& value = values.at(key);
    const std::string text =
        std::holds_alternative<int>(value)
            ? std::to_string(std::get<int>(value))
            : nlohmann::json(std::get<std::string>(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (const std::string error = backend->Write(key, text); !error.empty()) {
        Log::Error("Could not save settings to " + backend->Describe() + ": " + error);
    }
}

void SettingsStore::RemoveEntry(const std::string& key) {
    if (const std::string error = backend->Remove(key); !error.empty()) {
        Log::Error("Could not save settings to " + backend->Describe() + ": " + error);
    }
}

}  // namespace Engine

/*
 * Keeps integer and string settings in memory under their keys and stores them in one of two
 * places. With a path, changes only set a flag and Flush rewrites the whole JSON file; with a
 * backend, each change is passed on at once as one entry and the flag stays false. With neither,
 * the values live in memory only. Opening another place flushes the old one first, then drops the
 * values and loads the new ones. Damaged input is moved aside where possible, and the entries that
 * could be read are kept.
 */
#include "engine/store/SettingsStore.h"

#include "engine/log/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/SettingsBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* FormatName = "lumopark-prefs";
constexpr int FormatVersion = 1;
// A warning line names this many problems and counts the rest.
constexpr std::size_t ProblemsNamed = 3;

std::string ErrnoText(int error) { return std::strerror(error); }

// Five problems a to e become "a, b, c and 2 more".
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
    } else if (value.is_number_unsigned()
                   ? value.get<unsigned long long>() <= std::numeric_limits<int>::max()
                   : value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                         value.get<long long>() <= std::numeric_limits<int>::max()) {
        return static_cast<int>(value.get<long long>());
    } else {
        problem = key + " is neither a 32-bit integer nor a string";
    }
    // The caller looks at problem, not at this 0, to tell a damaged entry.
    return 0;
}

// A damaged file goes to the first free one of <path>.damaged, .damaged.2, .damaged.3 ...; empty
// when even the last one is taken.
constexpr int DamagedCopies = 1000;

std::string FreeAsideName(const std::string& path) {
    std::error_code ec;
    // Names are tried as .damaged, .damaged.2 and so on up to .damaged.1000. symlink_status also
    // counts a dangling link as taken; the name must be free because rename would replace what is
    // there.
    for (int n = 1; n <= DamagedCopies; ++n) {
        const std::string name = path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
    return "";
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string HomeFolder() {
    // An empty HOME counts as unset, and the last resort is the current folder, so the result is
    // never empty and DefaultPath can look at its last character.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

SettingsStore::SettingsStore(std::string path) { Open(path); }

SettingsStore::~SettingsStore() { Flush(); }

void SettingsStore::Open(const std::string& newPath) {
    // Flush comes first because it saves the old values to the old path, and both are replaced
    // below.
    Flush();
    backend.reset();
    unsaved = false;
    path = newPath;
    values.clear();
    if (!path.empty()) Load();
}

void SettingsStore::Open(std::unique_ptr<SettingsBackend> newBackend) {
    Flush();
    unsaved = false;
    backend = std::move(newBackend);
    // An empty path keeps Changed and Save from touching a file while the backend is in use.
    path.clear();
    values.clear();
    if (backend) LoadEntries();
}

// The stored type must match: a key holding a string gives the default here, with no conversion.
// GetString does the same for integers.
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
    // Assigning replaces the value and its type, so a key holds either an integer or a string and
    // Save never writes it to both lists.
    values[key] = value;
    // Must come after the assignment, since StoreEntry reads the value back from the map.
    if (backend) return StoreEntry(key);
    Changed();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    if (backend) return StoreEntry(key);
    Changed();
}

bool SettingsStore::HasKey(const std::string& key) const { return values.count(key) > 0; }

void SettingsStore::DeleteKey(const std::string& key) {
    values.erase(key);
    if (backend) return RemoveEntry(key);
    Changed();
}

void SettingsStore::DeleteAll() {
    if (backend) {
        // RemoveEntry leaves the map alone, so the loop's iterators stay valid. Just the keys held
        // in memory are removed; an entry that could not be decoded is not among them.
        for (const auto& entry : values) RemoveEntry(entry.first);
        values.clear();
        return;
    }
    values.clear();
    Changed();
}

// Without a path there is nowhere to save, so the flag stays false and Flush does nothing.
void SettingsStore::Changed() {
    if (!path.empty()) unsaved = true;
}

void SettingsStore::Flush() {
    if (!unsaved) return;
    // Cleared first: a failed write is logged once and tried again at the next change, not every frame.
    unsaved = false;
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
    // "/data/" becomes "/data" so that the joined path has one slash there; "/" becomes empty,
    // which still gives a path from the root.
    if (base.back() == '/') base.pop_back();
    return base + "/LumoPark/LumoPark/prefs.json";
}

void SettingsStore::Load() {
    struct stat entry {};
    // A missing file is a normal first start, not damage. lstat looks at the link itself, so a
    // link to nothing goes on and is reported when open fails.
    if (::lstat(path.c_str(), &entry) != 0) return;

    // Opened without waiting and checked on the open file, so a pipe or a device cannot hang the start.
    std::vector<std::string> problems;
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (file < 0 || ::fstat(file, &info) != 0) {
        problems.push_back("it cannot be read: " + ErrnoText(errno));
    } else if (!S_ISREG(info.st_mode)) {
        ::close(file);
        Log::Warning("Settings file " + path + " is " + KindOf(info.st_mode) +
                     "; left it alone and keeping settings in memory only for this run");
        // Clearing the path turns saving off, so the pipe or folder is never written to.
        path.clear();
        return;
    } else if (info.st_size > kMaxFileBytes) {
        problems.push_back("it is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB");
    } else {
        // The size was taken once; if the file has shrunk since, the loop stops at its end and
        // text is cut to the bytes received. An empty file reaches Read as empty text, which is
        // not valid JSON and counts as damage.
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        ssize_t n = 0;
        while (got < text.size() && (n = ::read(file, text.data() + got, text.size() - got)) > 0)
            got += static_cast<std::size_t>(n);
        if (n < 0) {
            problems.push_back("it cannot be read: " + ErrnoText(errno));
        } else {
            text.resize(got);
            problems = Read(text);
        }
    }
    if (file >= 0) ::close(file);
    if (problems.empty()) return;
    MoveAside(problems);
}

// Relies on Read having filled values already: the wording, and the rewrite at the end, depend on
// whether any entry was recovered.
void SettingsStore::MoveAside(const std::vector<std::string>& problems) {
    const std::string aside = FreeAsideName(path);
    std::string line = "Settings file " + path + " is damaged (" + JoinProblems(problems) + "); ";
    bool moved = false;
    if (aside.empty()) {
        line += "every name for a damaged copy up to " + path + ".damaged." + std::to_string(DamagedCopies) +
                " is taken, so left it in place";
    } else if (std::rename(path.c_str(), aside.c_str()) == 0) {
        line += "moved it aside to " + aside;
        moved = true;
    } else {
        line += "could not move it aside to " + aside + " (" + ErrnoText(errno) + "), so left it in place";
    }
    line += values.empty() ? "; starting with no saved settings" : "; keeping the entries that could be read";
    if (!moved) {
        // Writing over a damaged file that could not be kept would lose it for good.
        path.clear();
        line += ", in memory only for this run";
    }
    Log::Warning(line);
    // Rewriting at once keeps the recovered entries even if the game quits before its next change.
    if (moved && !values.empty()) Save();
}

std::vector<std::string> SettingsStore::Read(const std::string& text) {
    // The head is checked before values is touched, so a file of another format or version adds no
    // entries. After that, each bad entry is reported and skipped on its own.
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
                // The parser keeps non-negative integers as unsigned and negative ones as signed,
                // so each is compared in its own type. 2147483647 passes and 2147483648 does not;
                // 18446744073709551615 read as signed would become -1 and pass. 5.0 is a
                // floating-point value and is refused.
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
                    // Integers are read first and win: with "volume" as 5 in ints and "high" in
                    // strings, 5 is kept and the string is reported.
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
    // The ordered type writes keys in the order they are added, so format and version head the
    // file.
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
    // A bare file name has no parent, so "." stands in. create_directories makes missing levels on
    // the first save and reports no error when they exist.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();
    return AtomicFile::Write(path, text);
}

void SettingsStore::LoadEntries() {
    std::map<std::string, std::string> entries;
    std::string error;
    // Nothing is set aside when the read as a whole fails, as no single entry is known to be bad.
    // The backend stays in use, so later changes are still passed to it.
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
    // An entry that cannot be set aside is only reported; the others are still tried.
    for (const auto& key : damaged) {
        if (const std::string failure = backend->SetAside(key); !failure.empty())
            failures.push_back(key + ": " + failure);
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
    // The text keeps the type: integer 5 is stored as 5 and string "5" with its quotes, so
    // DecodeEntry can tell them apart. Invalid UTF-8 is replaced, because the default dump would
    // throw.
    const std::string text = std::holds_alternative<int>(value)
                                 ? std::to_string(std::get<int>(value))
                                 : nlohmann::json(std::get<std::string>(value))
                                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (const std::string error = backend->Write(key, text); !error.empty()) {
        Log::Error("Could not save settings to " + backend->Describe() + ": " + error);
    }
}

void SettingsStore::RemoveEntry(const std::string& key) {
    // A failure is logged and nothing more; the callers drop the key from memory all the same.
    if (const std::string error = backend->Remove(key); !error.empty()) {
        Log::Error("Could not save settings to " + backend->Describe() + ": " + error);
    }
}

}  // namespace Engine

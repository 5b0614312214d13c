/*
 * Collects log lines from the whole process in one mutex-guarded state and optionally echoes them
 * to stderr. Write, Warning and Error all go through Append, which caps the list by dropping old
 * lines. Positions count dropped lines too, so a mark from Count stays valid for Since after a
 * drop.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogEntry> entries;
    // Lines dropped from the front of `entries`; Count() is this plus the kept lines.
    std::size_t dropped = 0;
    bool echo = true;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(const std::string& line) { Append(LogLevel::Info, line); }

void Log::Warning(const std::string& line) { Append(LogLevel::Warning, line); }

void Log::Error(const std::string& line) { Append(LogLevel::Error, line); }

void Log::SetEcho(bool toStderr) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

std::size_t Log::Count() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.dropped + s.entries.size();
}

std::vector<std::string> Log::Since(std::size_t index) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> lines;
    // Turns a running position into an index of the kept lines. With 1000 dropped, mark 1200
    // starts at index 200, while mark 400 is raised to 1000 and starts at 0.
    const std::size_t first = std::max(index, s.dropped) - s.dropped;
    for (std::size_t i = first; i < s.entries.size(); ++i) lines.push_back(s.entries[i].text);
    return lines;
}

const std::vector<LogEntry>& Log::Entries() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.entries;
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.dropped = 0;
}

void Log::Append(LogLevel level, const std::string& line) {
    std::string text = line;
    // Line breaks become spaces, so one entry is one line in the echo.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');

    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.entries.size() >= MaxKept) {
        // Dropping a tenth at a time keeps a long run's writes cheap instead of shifting on every line.
        const std::size_t drop = MaxKept / 10;
        s.entries.erase(s.entries.begin(), s.entries.begin() + static_cast<std::ptrdiff_t>(drop));
        // Grows by exactly what was erased, which leaves Count unchanged by the drop.
        s.dropped += drop;
    }
    s.entries.push_back({level, std::move(text)});
}

}  // namespace Engine

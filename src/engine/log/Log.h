#pragma once

#include "engine/log/LogEntry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

/// Process-wide diagnostic log.
///
/// The game's own lines are written verbatim, one line per call: a message containing line breaks
/// has them replaced with spaces, so that callers and tools can count lines. Every line is kept in
/// memory (the headless driver and the tests read it back) and, unless switched off, echoed to
/// stderr. Memory stays bounded: only the newest lines are kept, while Count() keeps counting every
/// line ever written, so an index taken earlier stays meaningful.
class Log {
public:
    /// Most lines kept in memory at once.
    static constexpr std::size_t MaxKept = 100000;

    /// Writes one plain informational line.
    static void Write(const std::string& line);
    /// Writes one line, recorded as a warning.
    static void Warning(const std::string& line);
    /// Writes one line, recorded as an error.
    static void Error(const std::string& line);
    /// Chooses whether each line is also printed to stderr (on by default).
    static void SetEcho(bool toStderr);
    /// Number of lines written since start-up or the last Clear().
    static std::size_t Count();
    /// Texts of the lines from `index` on, as far as they are still kept.
    static std::vector<std::string> Since(std::size_t index);
    /// The lines still kept, oldest first; valid until the next write or Clear().
    static const std::vector<LogEntry>& Entries();
    /// Forgets every line and restarts the count from zero.
    static void Clear();

private:
    static void Append(LogLevel level, const std::string& line);
};

}  // namespace Engine

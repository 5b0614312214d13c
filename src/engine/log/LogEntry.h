#pragma once

#include "engine/log/LogLevel.h"

#include <string>

namespace Engine {

/// One line of the diagnostic log as it was kept in memory.
///
/// The text is the line exactly as written, with embedded line breaks already turned into spaces.
struct LogEntry {
    /// Which of Write, Warning or Error produced the line.
    LogLevel level = LogLevel::Info;
    /// The line itself, without level prefix or time stamp.
    std::string text;
};

}  // namespace Engine

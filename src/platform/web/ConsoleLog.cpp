/*
 * Passes new log lines on to the browser's console, turning each log level into the console call
 * that matches it. `next` is a position in the count of lines ever logged, so it stays valid when
 * the log drops old lines.
 */
#include "platform/web/ConsoleLog.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <emscripten/emscripten.h>
#include <vector>

namespace Engine {

namespace {

// clang-format off
EM_JS(void, lumo_console, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level == 2)
        console.error(line);
    else if (level == 1)
        console.warn(line);
    else
        console.log(line);
});
// clang-format on

int ConsoleLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return 2;
        case LogLevel::Warning:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// Starting at the current count leaves out lines logged before construction.
ConsoleLog::ConsoleLog() : next(Log::Count()) { Log::SetEcho(false); }

void ConsoleLog::Forward() {
    const std::size_t count = Log::Count();
    if (count == next) return;
    const std::vector<LogEntry>& entries = Log::Entries();
    // Lines the log already dropped (it keeps the newest) are skipped, as Log::Since does.
    const std::size_t first = count - entries.size();
    for (std::size_t i = std::max(next, first); i < count; ++i)
        lumo_console(ConsoleLevel(entries[i - first].level), entries[i - first].text.c_str());
    next = count;
}

}  // namespace Engine

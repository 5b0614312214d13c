#pragma once

#include "tools/ToolProcess.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

/// Runs lumopark-sim as the scenario tests do: one command a line in, one JSON reply a line out.
///
/// Each run saves its settings to a prefs file of its own, removed afterwards, so no test reads
/// or changes the player's saved game or another test's; callers pass every option but --prefs.
class SimProcess {
public:
    /// The replies of a run and how it ended.
    struct Result {
        /// One reply per command, in order.
        std::vector<nlohmann::json> replies;
        /// Exit status (-1 when it did not exit normally).
        int status = -1;
    };

    /// Runs lumopark-sim with `options` (shell-quoted) on `commands`, one a line.
    static Result Run(const std::string& options, const std::string& commands) {
        const std::filesystem::path dir = ToolProcess::TempDir("sim");
        const ToolProcess::Result run = ToolProcess::Run(
            "'" LUMO_SIM_BINARY "' --prefs '" + (dir / "prefs.json").string() + "' " + options, commands);
        std::filesystem::remove_all(dir);
        Result result;
        result.status = run.status;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) result.replies.push_back(nlohmann::json::parse(line));
        return result;
    }
};

#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

/// Runs one of the program's binaries as a test would from a shell: `input` goes to its standard
/// input through a file, its standard output is captured, its standard error is dropped unless
/// asked for.
class ToolProcess {
public:
    /// The outcome of a run.
    struct Result {
        /// Exit status (-1 when it did not exit normally).
        int status = -1;
        /// What it wrote to standard output (and standard error with `withErrors`).
        std::string output;
    };

    /// A fresh folder under the system's temporary folder, named after `tag`.
    static std::filesystem::path TempDir(const std::string& tag) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("lumo-tools-" + tag + "-" + std::to_string(stamp));
        std::filesystem::create_directories(dir);
        return dir;
    }

    /// Runs `command` (a shell command line of quoted paths) with `input` on its standard input.
    static Result Run(const std::string& command, const std::string& input = "", bool withErrors = false) {
        const std::filesystem::path in = TempDir("stdin") / "input.txt";
        std::ofstream(in) << input;
        const std::string line = command + " < '" + in.string() + "'" + (withErrors ? " 2>&1" : " 2>/dev/null");
        Result result;
        FILE* out = popen(line.c_str(), "r");
        if (!out) return result;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) result.output.append(buffer, n);
        const int status = pclose(out);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::filesystem::remove_all(in.parent_path());
        return result;
    }
};

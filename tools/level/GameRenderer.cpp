/*
 * Locates a game executable and runs it as a child process, blocking until it ends. A caller first
 * asks for the path, checks that it is not empty, and then passes it to the runner with the
 * arguments. Neither function keeps state between calls. Failure shows as an empty path from the
 * search, or as -1 with a text from the run.
 */
#include "GameRenderer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Lumo::Tools {

namespace {

bool Executable(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::string GameRenderer::FindBinary(const std::string& selfPath) {
    // A set but unusable variable ends the search with "", so a mistyped path is not silently
    // replaced by another binary. An empty value counts as unset.
    if (const char* env = std::getenv("LUMOPARK_BINARY"); env && *env) return Executable(env) ? env : "";
#ifdef LUMO_GAME_BINARY
    if (Executable(LUMO_GAME_BINARY)) return LUMO_GAME_BINARY;
#endif
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::weakly_canonical(selfPath, ec);
    // For a tool at /b/tools/x this tries /b/tools/lumopark, then /b/lumopark.
    for (const auto& candidate : {self.parent_path() / "lumopark", self.parent_path().parent_path() / "lumopark"})
        if (Executable(candidate)) return candidate.string();
    return "";
}

int GameRenderer::Run(const std::string& binary, const std::vector<std::string>& arguments, std::string& error) {
    std::vector<std::string> env;
    bool video = false;
    bool audio = false;
    for (char** e = environ; e && *e; ++e) {
        env.emplace_back(*e);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        video = video || env.back().rfind("SDL_VIDEODRIVER=", 0) == 0;
        audio = audio || env.back().rfind("SDL_AUDIODRIVER=", 0) == 0;
    }
    if (!video) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    if (!audio) env.emplace_back("SDL_AUDIODRIVER=dummy");

    std::vector<std::string> argvText;
    argvText.push_back(binary);
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // Both string lists are complete before pointers into them are taken; adding a string later
    // could move the others and leave argv or envp dangling.
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns its error code instead of setting errno, hence strerror(rc).
    if (const int rc = ::posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), envp.data()); rc != 0) {
        error = "cannot start " + binary + ": " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    // A signal to this process can interrupt the wait; EINTR waits again so that the child is
    // still reaped.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = "lost " + binary + ": " + std::strerror(errno);
            return -1;
        }
    if (!WIFEXITED(status)) {
        error = binary + " ended by signal " + std::to_string(WTERMSIG(status));
        return -1;
    }
    // The status lies in 0 to 255, so it cannot be mistaken for the -1 of a failed run.
    return WEXITSTATUS(status);
}

}  // namespace Lumo::Tools

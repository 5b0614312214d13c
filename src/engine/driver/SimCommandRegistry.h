#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class SimDriver;

/// The commands and reply fields of the headless driver. Each part of the program adds its own from
/// its start-up call (`tap` from the engine's, `ad` from the game's, `bot` from the bot's).
class SimCommandRegistry {
public:
    /// Runs a command; returns the reply's extra fields (an object) or raises SimError.
    using Handler = std::function<nlohmann::json(SimDriver&, const std::vector<std::string>& args)>;
    /// Produces a field carried by every reply (what happened since the previous reply).
    using ReplyField = std::function<nlohmann::json(SimDriver&)>;

    /// One registered command.
    struct Command {
        /// Usage line for the help text ("step SECONDS").
        std::string usage;
        /// What runs it.
        Handler handler;
    };

    /// Adds a command; a second command of the same name replaces the first.
    static void AddCommand(const std::string& name, const std::string& usage, Handler handler);
    /// Adds a reply field; a second field of the same name replaces the first.
    static void AddReplyField(const std::string& name, ReplyField field);
    /// Every command by name.
    static const std::map<std::string, Command>& Commands();
    /// Every reply field by name.
    static const std::map<std::string, ReplyField>& ReplyFields();

private:
    static std::map<std::string, Command>& MutableCommands();
    static std::map<std::string, ReplyField>& MutableReplyFields();
};

}  // namespace Engine

#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class SimDriver;

/// The commands and reply fields of the headless driver, filled by static registrations so that
/// each part of the program adds its own (`tap` from input, `ad` from the services bridge, ...).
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

    /// Adds a command; returns true so it can initialise a static.
    static bool AddCommand(const std::string& name, const std::string& usage, Handler handler);
    /// Adds a reply field; returns true so it can initialise a static.
    static bool AddReplyField(const std::string& name, ReplyField field);
    /// Every command by name.
    static const std::map<std::string, Command>& Commands();
    /// Every reply field by name.
    static const std::map<std::string, ReplyField>& ReplyFields();

private:
    static std::map<std::string, Command>& MutableCommands();
    static std::map<std::string, ReplyField>& MutableReplyFields();
};

}  // namespace Engine

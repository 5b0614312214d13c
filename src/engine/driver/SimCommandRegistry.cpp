/*
 * Holds the driver's command and reply field tables, shared by the whole program; SimDriver looks
 * them up on each line it runs.
 */
#include "engine/driver/SimCommandRegistry.h"

namespace Engine {

// A static inside the function is built on first use, so registering works however early it
// happens, even while other globals are being initialised.
std::map<std::string, SimCommandRegistry::Command>& SimCommandRegistry::MutableCommands() {
    static std::map<std::string, Command> commands;
    return commands;
}

std::map<std::string, SimCommandRegistry::ReplyField>& SimCommandRegistry::MutableReplyFields() {
    static std::map<std::string, ReplyField> fields;
    return fields;
}

void SimCommandRegistry::AddCommand(const std::string& name, const std::string& usage, Handler handler) {
    MutableCommands()[name] = Command{usage, std::move(handler)};
}

void SimCommandRegistry::AddReplyField(const std::string& name, ReplyField field) {
    MutableReplyFields()[name] = std::move(field);
}

const std::map<std::string, SimCommandRegistry::Command>& SimCommandRegistry::Commands() { return MutableCommands(); }

const std::map<std::string, SimCommandRegistry::ReplyField>& SimCommandRegistry::ReplyFields() {
    return MutableReplyFields();
}

}  // namespace Engine

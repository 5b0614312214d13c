#include "engine/serial/JsonReader.h"

namespace Engine {

namespace {

struct TooDeep {};

template <typename Input>
bool ParseLimited(Input&& input, nlohmann::json& out, std::string& error) {
    const nlohmann::json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t event,
                                                       nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= JsonReader::kMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = nlohmann::json::parse(std::forward<Input>(input), limit);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    } catch (const TooDeep&) {
        error = "malformed JSON: nested more than " + std::to_string(JsonReader::kMaxDepth) + " levels deep";
        return false;
    }
    return true;
}

}  // namespace

bool JsonReader::Parse(std::istream& in, nlohmann::json& out, std::string& error) {
    return ParseLimited(in, out, error);
}

bool JsonReader::Parse(const std::string& text, nlohmann::json& out, std::string& error) {
    return ParseLimited(text, out, error);
}

}  // namespace Engine

#include "engine/serial/JsonReader.h"

#include <algorithm>
#include <iterator>

namespace Engine {

namespace {

using Json = nlohmann::json;

/// Builds the document as nlohmann's own parser does, but stops at the nesting limit and keeps
/// where the first error happened, which the library's number-overflow error does not say.
class LimitedDom {
public:
    explicit LimitedDom(Json& out) : dom(out, false) {}

    bool null() { return dom.null(); }
    bool boolean(bool value) { return dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) { return dom.number_float(value, text); }
    bool string(Json::string_t& value) { return dom.string(value); }
    bool binary(Json::binary_t& value) { return dom.binary(value); }
    bool key(Json::string_t& value) { return dom.key(value); }
    bool start_object(std::size_t size) { return Enter() && dom.start_object(size); }
    bool end_object() { return Leave() && dom.end_object(); }
    bool start_array(std::size_t size) { return Enter() && dom.start_array(size); }
    bool end_array() { return Leave() && dom.end_array(); }

    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        errorAt = position;
        if (e.id == 406) {
            // A number beyond a double's range; the token may be a whole file of digits.
            constexpr std::size_t kShown = 40;
            overflowLength = token.size();
            overflow = token.size() > kShown ? token.substr(0, kShown) + "..." : token;
        } else {
            message = e.what();
        }
        return false;
    }

    bool tooDeep = false;
    std::size_t errorAt = 0;
    std::string message;
    std::string overflow;
    std::size_t overflowLength = 0;

private:
    bool Enter() {
        if (depth == JsonReader::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        ++depth;
        return true;
    }
    bool Leave() {
        --depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    int depth = 0;
};

}  // namespace

bool JsonReader::Parse(std::istream& in, nlohmann::json& out, std::string& error) {
    // In blocks: a character at a time through the stream costs more than the parse in the
    // browser build, where each call out of a function that can unwind goes through JavaScript.
    std::string text;
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    return Parse(text, out, error);
}

bool JsonReader::Parse(const std::string& text, nlohmann::json& out, std::string& error) {
    out = nullptr;
    LimitedDom dom(out);
    if (Json::sax_parse(text, &dom)) return true;
    out = nullptr;
    if (dom.tooDeep) {
        error = "malformed JSON: nested more than " + std::to_string(kMaxDepth) + " levels deep";
    } else if (!dom.overflow.empty()) {
        // The parser stands just past the number, which holds no line break.
        const std::size_t end = std::min(dom.errorAt, text.size());
        const std::size_t start = end - std::min(end, dom.overflowLength);
        const std::size_t lineStart = start == 0 ? std::string::npos : text.rfind('\n', start - 1);
        const std::size_t line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n');
        const std::size_t column = 1 + (lineStart == std::string::npos ? start : start - lineStart - 1);
        error = "malformed JSON: number " + dom.overflow + " at line " + std::to_string(line) + ", column " +
                std::to_string(column) + " is beyond the range of a double";
    } else {
        error = "malformed JSON: " + dom.message;
    }
    return false;
}

}  // namespace Engine

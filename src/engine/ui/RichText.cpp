/*
 * Splits label markup into tokens, decides which tags count, and folds the rest into styled runs.
 * Tokenize does both the splitting and the pairing, so Parse and PlainText share one verdict on
 * what is a tag and what is shown as typed. Parse then walks the tokens with a stack of styles,
 * while PlainText joins only the visible ones.
 */
#include "engine/ui/RichText.h"

#include "engine/serial/FieldCodec.h"

#include <cctype>
#include <utility>

namespace Engine {

namespace {

enum class TokenKind { Text, Open, Close };
enum class TagKind { None, Color, Size, Bold, Italic };

// `raw` holds the exact source characters, angle brackets included, so a tag that turns out
// literal can be shown unchanged. `color` and `size` carry a value only for opening tags of that
// kind.
struct Token {
    TokenKind kind = TokenKind::Text;
    TagKind tag = TagKind::None;
    std::string raw;
    glm::vec4 color{1.0f};
    int size = 0;
    bool literal = false;
};

// The three-digit limit caps the value at 999 and rules out overflow; the digit test rejects signs
// and spaces. "007" gives 7, while "000" and "1000" fail. `out` is written only on success.
bool ParseSize(std::string_view value, int& out) {
    if (value.empty() || value.size() > 3) return false;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1) return false;
    out = n;
    return true;
}

bool ParseColorValue(std::string_view value, glm::vec4& out) {
    // Strips one pair of quotes; the length test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return ParseHexColor(std::string(value), out);
    auto named = RichText::NamedColor(value);
    if (!named) return false;
    out = *named;
    return true;
}

// Reads the inside of "<...>"; false when it is not a tag we understand.
bool ParseTag(std::string_view inner, Token& t) {
    static const std::pair<std::string_view, TagKind> simple[] = {
        {"b", TagKind::Bold}, {"i", TagKind::Italic}, {"color", TagKind::Color}, {"size", TagKind::Size}};
    // Tag names must match exactly, unlike colour names: "/b" closes bold, but "/B" or "/b " is
    // plain text.
    if (!inner.empty() && inner.front() == '/') {
        for (const auto& [name, kind] : simple)
            if (inner.substr(1) == name) {
                t.kind = TokenKind::Close;
                t.tag = kind;
                return true;
            }
        return false;
    }
    t.kind = TokenKind::Open;
    if (inner == "b" || inner == "i") {
        t.tag = inner == "b" ? TagKind::Bold : TagKind::Italic;
        return true;
    }
    // rfind with position 0 is a prefix test. A bad value fails the tag after `t` has been partly
    // filled, which is harmless because Tokenize drops the token on false.
    if (inner.rfind("color=", 0) == 0) {
        t.tag = TagKind::Color;
        return ParseColorValue(inner.substr(6), t.color);
    }
    if (inner.rfind("size=", 0) == 0) {
        t.tag = TagKind::Size;
        return ParseSize(inner.substr(5), t.size);
    }
    return false;
}

std::vector<Token> Tokenize(std::string_view markup) {
    std::vector<Token> tokens;
    std::string text;
    auto flush = [&] {
        if (text.empty()) return;
        Token t;
        t.raw = std::move(text);
        tokens.push_back(std::move(t));
        // A moved-from string has unspecified contents, so it is emptied before collecting more
        // text.
        text.clear();
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            const std::size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view inner = markup.substr(i + 1, close - i - 1);
                Token t;
                // A second '<' before the '>' means the first was plain text. Only that one
                // character is consumed and the scan goes on, so "a < <b>x</b>" still finds the
                // bold tag.
                if (inner.find('<') == std::string_view::npos && ParseTag(inner, t)) {
                    // Pending text goes in first to keep the tokens in source order.
                    flush();
                    t.raw = std::string(markup.substr(i, close - i + 1));
                    tokens.push_back(std::move(t));
                    i = close + 1;
                    continue;
                }
            }
        }
        text += markup[i++];
    }
    flush();

    // Pair tags innermost first; whatever stays unpaired is shown as typed.
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        if (t.kind == TokenKind::Open) {
            open.push_back(k);
        } else if (t.kind == TokenKind::Close) {
            // A mismatch leaves the stack alone: in "<b><i>x</b>" the closing b meets the open i
            // and turns literal, and both openers then stay unpaired and turn literal too.
            if (!open.empty() && tokens[open.back()].tag == t.tag)
                open.pop_back();
            else
                t.literal = true;
        }
    }
    for (std::size_t k : open) tokens[k].literal = true;
    return tokens;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup, glm::vec4 baseColor, int baseSize) {
    std::vector<TextRun> runs;
    // The base style stays at the bottom of the stack. Tokenize leaves only paired tags
    // non-literal, so each pop below undoes an earlier push and back() is always valid.
    std::vector<std::pair<glm::vec4, int>> styles{{baseColor, baseSize}};
    auto append = [&](const std::string& text) {
        if (text.empty()) return;
        const auto& [color, size] = styles.back();
        // Tags that change no style leave equal neighbours, which join here: "a<b>b</b>c" gives
        // the single run "abc".
        if (!runs.empty() && runs.back().color == color && runs.back().size == size)
            runs.back().text += text;
        else
            runs.push_back(TextRun{text, color, size});
    };
    for (const Token& t : Tokenize(markup)) {
        if (t.kind == TokenKind::Text || t.literal) {
            append(t.raw);
        } else if (t.kind == TokenKind::Open) {
            // Starting from a copy of the enclosing style lets a size inside a colour keep that
            // colour. Bold and italic push an unchanged copy, so that their closing tag has an
            // entry to pop.
            auto style = styles.back();
            if (t.tag == TagKind::Color) style.first = t.color;
            if (t.tag == TagKind::Size) style.second = t.size;
            styles.push_back(style);
        } else {
            styles.pop_back();
        }
    }
    return runs;
}

std::string RichText::PlainText(std::string_view markup) {
    std::string out;
    for (const Token& t : Tokenize(markup))
        if (t.kind == TokenKind::Text || t.literal) out += t.raw;
    return out;
}

std::optional<glm::vec4> RichText::NamedColor(std::string_view name) {
    static const std::pair<std::string_view, const char*> colors[] = {
        {"aqua", "#00FFFF"},    {"black", "#000000"},    {"blue", "#0000FF"},      {"brown", "#A52A2A"},
        {"cyan", "#00FFFF"},    {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"},   {"green", "#008000"},
        {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
        {"magenta", "#FF00FF"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
        {"orange", "#FFA500"},  {"purple", "#800080"},   {"red", "#FF0000"},       {"silver", "#C0C0C0"},
        {"teal", "#008080"},    {"white", "#FFFFFF"},    {"yellow", "#FFFF00"}};
    std::string lower;
    // tolower is undefined for negative values other than EOF, which bytes of non-ASCII text can
    // be where char is signed, hence the cast.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [n, hex] : colors)
        if (lower == n) {
            glm::vec4 c;
            ParseHexColor(hex, c);
            return c;
        }
    return std::nullopt;
}

}  // namespace Engine

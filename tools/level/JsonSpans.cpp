/*
 * Reads JSON by recursive descent into a tree of nodes, each holding the half-open range of
 * characters it came from. A single cursor moves forward through the text, and the reading helpers
 * leave it just past what they consumed, which is how a node's end is known. Syntax errors are
 * thrown inside the reader and become a null result with a message at the public entry. The tree
 * owns its strings and may outlive the text, but its offsets fit only that exact text.
 */
#include "JsonSpans.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace Lumo::Tools {

// Searches in document order, so the first of two members with the same name wins. The index found
// in keys is valid in items because the reader adds to both for each member.
const JsonSpans::Node* JsonSpans::Node::Member(const std::string& key) const {
    if (kind != Kind::Object) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return items[i].get();
    return nullptr;
}

// An absent member, a member of another kind and an empty string all give the same result; a
// caller that must tell them apart needs Member.
std::string JsonSpans::Node::MemberText(const std::string& key) const {
    const Node* n = Member(key);
    return n && n->kind == Kind::String ? n->text : std::string();
}

namespace {

// Holds the cursor for one pass over one text. It keeps only a reference, so the text must outlive
// the reader.
class Reader {
public:
    explicit Reader(const std::string& text) : s(text) {}

    // Only white space may follow the value: "{} x" fails at offset 3.
    std::unique_ptr<JsonSpans::Node> Document() {
        auto node = Value(0);
        Space();
        if (at != s.size()) Fail("text after the document");
        return node;
    }

private:
    // Reports where the cursor stands, which is just past the culprit when the character was
    // already consumed, as with a bad escape.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(what + " at offset " + std::to_string(at));
    }

    // Skips only the four characters JSON counts as white space; isspace would also let form feeds
    // and vertical tabs through.
    void Space() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
    }

    void Expect(char c) {
        if (at >= s.size() || s[at] != c) Fail(std::string("expected '") + c + "'");
        ++at;
    }

    // Reads one value and calls itself for members and elements. The range excludes the white
    // space around the value: in " [1, 2]" the second element gets begin 5 and end 6.
    std::unique_ptr<JsonSpans::Node> Value(int depth) {
        // Scene files nest a few dozen levels at most; a cap keeps hostile input from the stack.
        if (depth > 512) Fail("nesting too deep");
        Space();
        if (at >= s.size()) Fail("unexpected end");
        auto node = std::make_unique<JsonSpans::Node>();
        node->begin = at;
        const char c = s[at];
        if (c == '{') {
            node->kind = JsonSpans::Kind::Object;
            ++at;
            Space();
            // The empty object is handled apart because the loop insists on a name. That also
            // makes a trailing comma, as in {"a":1,}, an error.
            if (at < s.size() && s[at] == '}') {
                ++at;
            } else {
                for (;;) {
                    Space();
                    if (at >= s.size() || s[at] != '"') Fail("expected a member name");
                    node->keys.push_back(String());
                    Space();
                    Expect(':');
                    node->items.push_back(Value(depth + 1));
                    Space();
                    if (at < s.size() && s[at] == ',') {
                        ++at;
                        continue;
                    }
                    Expect('}');
                    break;
                }
            }
        } else if (c == '[') {
            node->kind = JsonSpans::Kind::Array;
            ++at;
            Space();
            // As with objects, "]" is accepted here or after an element, but not after a comma:
            // "[1,]" fails when Value meets the bracket.
            if (at < s.size() && s[at] == ']') {
                ++at;
            } else {
                for (;;) {
                    node->items.push_back(Value(depth + 1));
                    Space();
                    if (at < s.size() && s[at] == ',') {
                        ++at;
                        continue;
                    }
                    Expect(']');
                    break;
                }
            }
        } else if (c == '"') {
            node->kind = JsonSpans::Kind::String;
            // The node's range takes in both quotes while text holds the decoded content, so
            // whoever rewrites the range must supply quotes and escapes.
            node->text = String();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            node->kind = JsonSpans::Kind::Number;
            while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == '-' || s[at] == '+' ||
                                     s[at] == '.' || s[at] == 'e' || s[at] == 'E'))
                ++at;
        } else {
            node->kind = JsonSpans::Kind::Literal;
            bool known = false;
            for (const char* word : {"true", "false", "null"}) {
                const std::string w(word);
                // compare stops at the end of the text, so a cut-off "tru" just fails to match.
                if (s.compare(at, w.size(), w) == 0) {
                    at += w.size();
                    known = true;
                    break;
                }
            }
            if (!known) Fail("unexpected character");
        }
        node->end = at;
        return node;
    }

    // Appends one code point as one to four bytes, the first carrying the top bits and each later
    // one six more. 0x20AC takes the three-byte branch and becomes E2 82 AC.
    static void AppendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Reads exactly four hex digits of either case and leaves the cursor after them; "00e9" gives
    // 0xE9.
    std::uint32_t Hex4() {
        if (at + 4 > s.size()) Fail("short \\u escape");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s[at++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= static_cast<std::uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= static_cast<std::uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= static_cast<std::uint32_t>(h - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return v;
    }

    // Consumes both quotes and returns what stands between them with escapes decoded. Bytes
    // outside ASCII are copied unchanged, without a check that they form valid UTF-8.
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (at >= s.size()) Fail("unterminated string");
            const char c = s[at++];
            if (c == '"') break;
            // Without the cast, a platform with signed char would see UTF-8 bytes as negative and
            // refuse them as control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= s.size()) Fail("unterminated string");
            const char e = s[at++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = Hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && at + 1 < s.size() && s[at] == '\\' && s[at + 1] == 'u') {
                        at += 2;
                        const std::uint32_t low = Hex4();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    Fail("bad escape");
            }
        }
        return out;
    }

    const std::string& s;
    std::size_t at = 0;
};

}  // namespace

// On success error keeps its former content, so callers must test the returned pointer and not the
// text.
std::unique_ptr<JsonSpans::Node> JsonSpans::Parse(const std::string& text, std::string& error) {
    try {
        return Reader(text).Document();
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace Lumo::Tools

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Lumo::Tools {

/// A JSON document read with the place of every value in its text, so that a tool can change one
/// value by rewriting only its characters and leave the rest of the file as it was written.
///
/// `Parse` accepts standard JSON (RFC 8259); numbers and literals are kept as text.
class JsonSpans {
public:
    /// Kinds of values.
    enum class Kind { Object, Array, String, Number, Literal };

    /// One value and where it stands.
    struct Node {
        /// The kind of value.
        Kind kind = Kind::Literal;
        /// Offset of its first character.
        std::size_t begin = 0;
        /// Offset just past its last character.
        std::size_t end = 0;
        /// The decoded text of a string.
        std::string text;
        /// Member names of an object, in order.
        std::vector<std::string> keys;
        /// Member values of an object (parallel to `keys`) or the elements of an array.
        std::vector<std::unique_ptr<Node>> items;

        /// The member `key` of an object, or null.
        const Node* Member(const std::string& key) const;
        /// The decoded string of member `key`, or "" when it is absent or not a string.
        std::string MemberText(const std::string& key) const;
    };

    /// Parses `text`; on malformed input returns null with `error` naming the offset.
    static std::unique_ptr<Node> Parse(const std::string& text, std::string& error);
};

}  // namespace Lumo::Tools

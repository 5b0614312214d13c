#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

/// A driver command that cannot be carried out; its message becomes the reply's "error".
class SimError : public std::runtime_error {
public:
    /// Makes an error with the reply's message.
    explicit SimError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine

#pragma once

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Engine {

/// The C++ name of a type as written in code ("Lumo::Scripts::Vehicle"), for messages.
inline std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

/// Raised when code uses a reference whose object was destroyed; the engine catches it like any
/// error escaping a hook and logs it.
class DeadReferenceError : public std::runtime_error {
public:
    /// Builds the message from the name of the object that is gone.
    explicit DeadReferenceError(const std::string& objectName)
        : std::runtime_error("reference to destroyed object \"" + objectName + "\"") {}
};

/// Raised when code dereferences a reference that was never set.
class NullReferenceError : public std::runtime_error {
public:
    /// Names the type of the missing reference.
    explicit NullReferenceError(const std::string& what) : std::runtime_error("reference not set: " + what) {}
};

}  // namespace Engine

/*
 * Moves a coroutine frame between owners so that only one of them destroys it.
 */
#include "engine/routine/Routine.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The old frame goes first, since overwriting its handle would leak it.
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

Routine::Handle Routine::Release() noexcept {
    Handle h = handle;
    handle = nullptr;
    return h;
}

}  // namespace Engine

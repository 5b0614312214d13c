#pragma once

#include "engine/serial/LoadContext.h"

namespace Engine {

/// Keeps `fieldPath` extended by a suffix for the lifetime of the guard.
class FieldPathGuard {
public:
    /// Appends `suffix` to the context's field path.
    FieldPathGuard(LoadContext& ctx, const std::string& suffix) : ctx(ctx), saved(ctx.fieldPath) {
        ctx.fieldPath += suffix;
    }
    ~FieldPathGuard() { ctx.fieldPath = saved; }
    FieldPathGuard(const FieldPathGuard&) = delete;
    FieldPathGuard& operator=(const FieldPathGuard&) = delete;

private:
    LoadContext& ctx;
    std::string saved;
};

}  // namespace Engine

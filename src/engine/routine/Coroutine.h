#pragma once

// The one place that includes the coroutine support: the web toolchain's libc++ still ships it
// as <experimental/coroutine>. Everything else names it through Engine::coro.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine {
/// The namespace holding coroutine_handle, suspend_always and friends.
namespace coro = std;
}  // namespace Engine
#else
#include <experimental/coroutine>
namespace Engine {
/// The namespace holding coroutine_handle, suspend_always and friends.
namespace coro = std::experimental;
}  // namespace Engine
#endif

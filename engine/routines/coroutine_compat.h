#pragma once

// The web build's libc++ (Emscripten 3.1.6) has only the pre-standard coroutine header; every
// other toolchain has <coroutine>. Routines name the types through bs::coro either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace bs::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace bs::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace bs::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace bs::coro
#else
#error "no coroutine support in this standard library"
#endif

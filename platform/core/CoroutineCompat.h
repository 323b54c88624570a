// Picks the coroutine header the compiler has: <coroutine> on current compilers, the experimental one on
// the browser toolchain's clang 14. Everything else names loom::coro only.
#pragma once

#if __has_include(<coroutine>) && (!defined(__clang__) || __clang_major__ >= 15 || defined(__cpp_impl_coroutine))
#include <coroutine>
namespace loom::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace loom::coro
#else
#include <experimental/coroutine>
namespace loom::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace loom::coro
#endif

#pragma once
// CoroutineShim: the one place that picks the coroutine header. g++ and newer libc++ have
// <coroutine>; Emscripten's libc++ 14 has only <experimental/coroutine>. Everything else in the
// engine uses the Engine:: names below and never includes either header itself.

#if __has_include(<coroutine>)
#include <coroutine>

namespace Engine {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine
#else
#include <experimental/coroutine>

// clang 14 warns at every coroutine that it found the experimental traits; that header is all this
// libc++ offers, so the warning carries no information for us. It has to stay off for the rest of
// the translation unit because the warning fires at each coroutine body, not in this header.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif

namespace Engine {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine
#endif

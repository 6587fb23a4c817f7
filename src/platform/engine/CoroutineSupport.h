// CoroutineSupport.h -- the one place that picks the coroutine header: <coroutine> where the standard
// library has it, <experimental/coroutine> for the browser build's library. Everything else uses `coro::`.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif

// Routine.h -- timed sequences as C++20 coroutines, hosted on a component.
// A component method returns Routine and suspends with `co_await WaitForSeconds(s)`, `co_await NextFrame()`
// or `co_await NextFixedStep()`; it may also `co_await` another Routine, which runs as a nested step.
// StartCoroutine runs it at once up to its first wait; the engine resumes it in the frame phase its wait
// names. It ends with its host (destroyed or deactivated) or its scene. Waits read game time only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/CoroutineSupport.h"
#include "platform/engine/Object.h"

class Component;

// Awaiting hands control to the next coroutine as a tail call (symmetric transfer) where the target has tail
// calls. The browser build's WebAssembly has none, so there the next coroutine is resumed as a call (the
// stack grows with the nesting depth of routines only).
#if defined(__EMSCRIPTEN__)
using RoutineTransfer = void;
inline void TransferTo(coro::coroutine_handle<> next) {
    next.resume();
}
#else
using RoutineTransfer = coro::coroutine_handle<>;
inline coro::coroutine_handle<> TransferTo(coro::coroutine_handle<> next) {
    return next;
}
#endif

class Routine {
public:
    struct promise_type {
        coro::coroutine_handle<> continuation;
        bool failed = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            RoutineTransfer await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return TransferTo(next ? next : coro::noop_coroutine());
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it as a nested step of the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    // Where the transfer is a call, the nested routine may end the caller, and this object with it.
    RoutineTransfer await_suspend(coro::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return TransferTo(handle_);
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Resumes in the frame phase for timed sequences once `seconds` of game time have passed.
struct WaitForSeconds {
    // A constructor, as the browser build's clang 14 has no parenthesised aggregate initialisation.
    constexpr explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

using RoutineId = uint32_t;

// Runs the routines of one engine. Game code uses Component::StartCoroutine instead.
class RoutineScheduler {
public:
    enum class Wait { None, Frame, Seconds, FixedStep };

    RoutineScheduler();
    ~RoutineScheduler();

    RoutineId Start(Component* host, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* host);
    void StopAllEverywhere();
    // The frame phase: resumes routines waiting for a frame or whose seconds are up.
    void RunFrameWaits();
    // After each physics step: resumes routines waiting for the fixed step.
    void RunFixedWaits();
    size_t Running() const;
    size_t RunningOn(const Component* host) const;

    // Called by the awaiters: the routine being resumed now suspends on `wait`.
    static void Suspend(coro::coroutine_handle<> leaf, Wait wait, float seconds);

    struct Entry;  // one hosted routine; defined in Routine.cpp

private:
    void Resume(Entry& entry);
    void ResumeDue(const std::function<bool(const Entry&)>& due);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    uint64_t fixedSteps_ = 0;
    int depth_ = 0;
};

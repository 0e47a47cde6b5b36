#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine PlayerHealth::Blink() {
//       while (!canGetHurt) { ...; co_await wait(0.02f); ...; co_await nextFrame(); }
//   }
//   startRoutine(Blink());
//
// A routine belongs to the object of the component that started it. It runs its first steps
// inside startRoutine, resumes in the routine pass of a later frame, and ends with its object
// (destroyed or switched off).
#include <coroutine>
#include <cstdint>
#include <exception>

namespace dustup {

class Routine {
public:
    struct promise_type {
        enum class Wake { Now, AtClock, NextFrame };
        Wake wake = Wake::Now;
        double wakeClock = 0;
        std::uint64_t wakeFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Awaitable: resume once the game clock has advanced `seconds` from now.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Awaitable: resume in the next frame's routine pass.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }

}  // namespace dustup

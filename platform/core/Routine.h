#pragma once
// Timed routines as C++20 coroutines. A routine function returns `Routine` and waits with
// `co_await Wait::Frame()`, `Wait::Seconds(s)` and the rest; `co_await StartRoutine(...)` waits for another
// routine to end. Routines belong to a component and are driven by the engine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace sky {

enum class WaitKind { None, Frame, FixedStep, Seconds, RealSeconds, Until, EndOfFrame, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double amount = 0;           // seconds (Seconds, RealSeconds)
    std::function<bool()> until; // Until
    uint64_t routine = 0;        // Routine
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = o.m_handle;
            o.m_handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(m_handle); }

private:
    std::coroutine_handle<promise_type> m_handle;
};

// Awaitable that records what the routine waits for; the scheduler resumes it when that is met.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return request.kind == WaitKind::None; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait = std::move(request);
    }
    void await_resume() const noexcept {}
};

// Handle of a started routine; 0 when it could not start.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// `co_await` on a handle waits for that routine to end.
inline WaitAwaiter operator co_await(RoutineHandle h) {
    WaitRequest r;
    if (h.id) {
        r.kind = WaitKind::Routine;
        r.routine = h.id;
    }
    return {std::move(r)};
}

// GCC 12 may destroy temporaries of a co_await operand twice: build a wait that captures owning values
// (a shared_ptr in an Until lambda) into a named awaiter first, then co_await that.
namespace Wait {
inline WaitAwaiter Frame() {
    return {{WaitKind::Frame, 0, {}, 0}};
}
inline WaitAwaiter FixedStep() {
    return {{WaitKind::FixedStep, 0, {}, 0}};
}
inline WaitAwaiter Seconds(double s) {
    return {{WaitKind::Seconds, s, {}, 0}};
}
inline WaitAwaiter RealSeconds(double s) {
    return {{WaitKind::RealSeconds, s, {}, 0}};
}
inline WaitAwaiter Until(std::function<bool()> f) {
    return {{WaitKind::Until, 0, std::move(f), 0}};
}
inline WaitAwaiter While(std::function<bool()> f) {
    return {{WaitKind::Until, 0, [f = std::move(f)] { return !f(); }, 0}};
}
inline WaitAwaiter EndOfFrame() {
    return {{WaitKind::EndOfFrame, 0, {}, 0}};
}
} // namespace Wait

} // namespace sky

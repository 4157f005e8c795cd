#pragma once
// Timed sequences: C++20 coroutines that wait in game time, real time, a frame, a fixed step
// or an asynchronous operation. Start one with Engine::startSequence (or the Behaviour
// helper); it runs at once until its first wait. A sequence belongs to a behaviour: it stops
// when that behaviour's object is deactivated or destroyed, or when it is stopped.
//
//     sd::Sequence Panel::showLater() {
//         co_await sd::WaitSeconds{1.0f};
//         dialog->setActive(true);
//     }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace sd {

class AsyncOperation;

enum class WaitKind { None, Seconds, Realtime, Frame, FixedStep, Until, Operation };

struct WaitSeconds {
    float seconds;
};
struct WaitRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitFixedStep {};
// GCC 12 destroys some temporaries of a co_await expression twice: an aggregate (so
// `co_await WaitFor{op}` dropped the operation's reference count twice and freed it under
// the engine) and a lambda written in place. The waits that hold something have constructors,
// which makes `co_await sd::WaitFor{op}` safe; give WaitUntil a named condition:
//     auto ready = [req] { return req->isDone(); };
//     co_await sd::WaitUntil{ready};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};
struct WaitFor {
    explicit WaitFor(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
};

class Sequence {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        float amount = 0;  // seconds to wait, resolved against a clock when the wait starts
        double until = 0;
        long frame = 0;    // frame in which the wait began
        std::function<bool()> condition;
        std::shared_ptr<AsyncOperation> operation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) { return set(WaitKind::Seconds, w.seconds); }
        Awaiter await_transform(WaitRealtime w) { return set(WaitKind::Realtime, w.seconds); }
        Awaiter await_transform(NextFrame) { return set(WaitKind::Frame, 0); }
        Awaiter await_transform(WaitFixedStep) { return set(WaitKind::FixedStep, 0); }
        Awaiter await_transform(WaitUntil w) {
            condition = std::move(w.condition);
            return set(WaitKind::Until, 0);
        }
        Awaiter await_transform(WaitFor w) {
            operation = std::move(w.operation);
            return set(WaitKind::Operation, 0);
        }

    private:
        Awaiter set(WaitKind k, float a) {
            kind = k;
            amount = a;
            return {};
        }
    };

    using Handle = std::coroutine_handle<promise_type>;
    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a running sequence so it can be stopped; stale ids are ignored.
struct SequenceId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SequenceId&) const = default;
};

}  // namespace sd

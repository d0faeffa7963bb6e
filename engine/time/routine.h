#pragma once
// Timed routines: C++20 coroutines owned by a component and started under a
// name. Inside one, `co_await wait_seconds(t)` waits scaled game time (which
// stands still at time scale 0 and stretches in slow motion),
// `co_await wait_real_seconds(t)` waits real time, `co_await next_frame()`
// waits one frame, and `co_await other()` runs another routine to its end.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Clock;

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { none, next_frame, scaled_seconds, real_seconds, physics_step };

namespace detail {
struct WaitRequest {
    WaitKind kind;
    double seconds;
};
// Where a routine stands: the innermost coroutine to resume and what it waits for.
struct WaitState {
    std::coroutine_handle<> resume_at;
    WaitKind kind = WaitKind::none;
    double wake_at = 0.0;
    std::uint64_t frame = 0;
    bool after_physics_step = false;
};
// Records the wait of the routine being resumed; awaiting outside a routine throws.
void request_wait(std::coroutine_handle<> resume_at, WaitRequest request);
}  // namespace detail

struct WaitAwaiter {
    detail::WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::request_wait(h, request); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(double seconds) { return {{WaitKind::scaled_seconds, seconds}}; }
inline WaitAwaiter wait_real_seconds(double seconds) { return {{WaitKind::real_seconds, seconds}}; }
inline WaitAwaiter next_frame() { return {{WaitKind::next_frame, 0.0}}; }
// Resumes after the next physics step.
inline WaitAwaiter next_physics_step() { return {{WaitKind::physics_step, 0.0}}; }

// Runs every component's routines. Owned by the world.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine until its first wait.
    void start(Component& owner, std::string name, Routine routine);
    void stop(const Component& owner, std::string_view name);
    void stop_all(const Component& owner);
    bool has(const Component& owner, std::string_view name) const;
    std::size_t live_count() const;

    // Resumes every routine whose wait is over.
    void resume_due();
    void resume_after_physics_step();

private:
    struct Entry {
        Component* owner;
        std::string name;
        Routine::Handle top;
        detail::WaitState wait;
        bool running = false;
        bool stop_requested = false;
        bool dead = false;
    };
    bool due(const Entry& entry) const;
    void resume(Entry& entry);
    void kill(Entry& entry);
    void finish(Entry& entry);
    void compact();
    // Keeps the earliest wake-up times so that frames in which nothing is due
    // skip the scan of every waiting routine.
    void note_wait(const Entry& entry);

    double next_scaled_wake_ = 0.0;
    double next_real_wake_ = 0.0;
    bool frame_waits_ = true;
    bool physics_waits_ = true;

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    bool dirty_ = false;
    int depth_ = 0;
};

}  // namespace engine

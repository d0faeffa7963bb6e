#pragma once
// Delayed calls of a component's operation by name, after scaled seconds,
// optionally repeating; cancellable by name. Owned by the world.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Clock;

class DelayedCalls {
public:
    explicit DelayedCalls(const Clock& clock) : clock_(clock) {}
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    // A negative rate means call once.
    void add(Component& owner, std::string name, float delay, float rate, std::function<void()> call);
    void cancel(const Component& owner, std::string_view name);
    void cancel_all(const Component& owner);
    bool pending(const Component& owner, std::string_view name) const;

    // Runs every call that is due, earliest first.
    void run_due();

private:
    struct Entry {
        Component* owner;
        std::string name;
        double due;
        float rate;
        std::uint64_t order;
        std::function<void()> call;
        bool dead = false;
    };
    void drop(Entry& entry);

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t next_order_ = 0;
};

}  // namespace engine

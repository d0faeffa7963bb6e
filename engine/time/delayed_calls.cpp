/*
 * Keeps a list of named calls with due times on the scaled frame clock and runs those that have
 * come due. Cancelling only marks an entry dead; run_due removes dead entries at its end, so a
 * call may add or cancel others, or itself, while the pass is running. Each owner carries a count
 * of its live entries, which lets cancel and pending return without a scan when it is zero.
 */
#include "engine/time/delayed_calls.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/error_boundary.h"
#include "engine/core/log.h"
#include "engine/time/clock.h"

namespace engine {

void DelayedCalls::add(Component& owner, std::string name, float delay, float rate, std::function<void()> call) {
    auto entry = std::make_unique<Entry>();
    entry->owner = &owner;
    entry->name = std::move(name);
    // Uses frame_time rather than time, so a call added inside a physics step is still measured on
    // the frame clock that run_due reads.
    entry->due = clock_.frame_time() + std::max(delay, 0.0f);
    entry->rate = rate;
    entry->order = next_order_++;
    entry->call = std::move(call);
    entries_.push_back(std::move(entry));
    ++owner.invoke_count_;
}

// Lowers the owner's count once per entry, however often it is dropped.
void DelayedCalls::drop(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    --e.owner->invoke_count_;
}

void DelayedCalls::cancel(const Component& owner, std::string_view name) {
    if (owner.invoke_count_ == 0) return;
    for (auto& e : entries_)
        if (e->owner == &owner && e->name == name) drop(*e);
}

void DelayedCalls::cancel_all(const Component& owner) {
    if (owner.invoke_count_ == 0) return;
    for (auto& e : entries_)
        if (e->owner == &owner) drop(*e);
}

bool DelayedCalls::pending(const Component& owner, std::string_view name) const {
    if (owner.invoke_count_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->dead && e->owner == &owner && e->name == name; });
}

void DelayedCalls::run_due() {
    const double now = clock_.frame_time() + 1e-6;
    // Collected before anything runs, so a call added during the pass waits for the next run_due
    // even with no delay. The pointers stay good when entries_ grows because each entry is
    // allocated separately.
    std::vector<Entry*> due;
    for (auto& e : entries_)
        if (!e->dead && e->due <= now) due.push_back(e.get());
    // Equal due times fall back to the order in which the calls were added.
    std::sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (Entry* e : due) {
        if (e->dead) continue;  // cancelled by an earlier call this frame
        if (e->rate >= 0.0f) {
            // Advances from the planned time, not from now, so late frames cause no drift: due at
            // 1.0 with rate 0.5 and run at 1.1, it is next due at 1.5. It runs at most once a
            // pass; the minimum step keeps a zero rate moving forward.
            e->due += std::max(e->rate, 1e-4f);
        } else {
            // Dropped before it runs, so inside the call pending no longer reports it and the same
            // name can be added afresh.
            drop(*e);
        }
        guard(e->owner->type_name(), "invoke '" + e->name + "'", e->owner->object().name(), e->call);
    }
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

}  // namespace engine

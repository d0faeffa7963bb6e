/*
 * Runs coroutines from one wait to the next. start resumes a new one at once; the wait it reaches
 * is written into its entry by request_wait, which finds the entry through the thread-local
 * g_current that resume sets. resume_due and resume_after_physics_step later resume the entries
 * whose wait is over, until a routine ends, is stopped or awaits something foreign and finish
 * destroys it. Dead entries leave the list in compact, and only while no routine is running.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/error_boundary.h"
#include "engine/core/log.h"
#include "engine/time/clock.h"

namespace engine {

namespace {
// The wait slot and clock of the routine now being resumed; both are null outside resume.
struct Current {
    detail::WaitState* wait = nullptr;
    const Clock* clock = nullptr;
};
thread_local Current g_current;

// Scaled waits compare with a little slack so that, say, three frames of 1/60 s
// finish a wait of 0.05 s, as they would on exact arithmetic.
constexpr double time_slack = 1e-6;
}  // namespace

void detail::request_wait(std::coroutine_handle<> resume_at, WaitRequest request) {
    if (!g_current.wait) throw std::logic_error("a routine wait was awaited outside a running routine");
    WaitState& w = *g_current.wait;
    const Clock& clock = *g_current.clock;
    // This is the coroutine that awaited, which may be nested several routines below the entry's
    // top one. Resuming it directly continues at the innermost point.
    w.resume_at = resume_at;
    w.kind = request.kind;
    // Timed waits also compare this frame number, so even a wait of 0 seconds lasts until a later
    // frame.
    w.frame = clock.frame_count();
    w.after_physics_step = false;
    switch (request.kind) {
    case WaitKind::scaled_seconds: w.wake_at = clock.frame_time() + request.seconds; break;
    case WaitKind::real_seconds: w.wake_at = clock.real_time() + request.seconds; break;
    default: w.wake_at = 0.0; break;
    }
}

// Destroying the top coroutine also destroys the routines it is awaiting, since their Routine
// objects live in its frame. Owners are not touched here.
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (!e->dead && e->top) e->top.destroy();
}

void RoutineScheduler::start(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    auto entry = std::make_unique<Entry>();
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->top = routine.release();
    entry->wait.resume_at = entry->top;
    // The reference survives growth of entries_, which happens if the routine starts another one
    // during its first run. The entry is listed before that run so that the routine can already be
    // found and stopped by name.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    ++owner.routine_count_;
    resume(ref);
    if (!ref.dead) note_wait(ref);
}

// Only ever lowers a wake time or raises a flag; the resume passes reset them.
void RoutineScheduler::note_wait(const Entry& e) {
    switch (e.wait.kind) {
    case WaitKind::next_frame: frame_waits_ = true; break;
    case WaitKind::physics_step: physics_waits_ = true; break;
    case WaitKind::scaled_seconds: next_scaled_wake_ = std::min(next_scaled_wake_, e.wait.wake_at); break;
    case WaitKind::real_seconds: next_real_wake_ = std::min(next_real_wake_, e.wait.wake_at); break;
    default: break;
    }
}

bool RoutineScheduler::due(const Entry& e) const {
    const auto& w = e.wait;
    switch (w.kind) {
    case WaitKind::next_frame: return clock_.frame_count() > w.frame;
    case WaitKind::scaled_seconds:
        return clock_.frame_count() > w.frame && clock_.frame_time() + time_slack >= w.wake_at;
    case WaitKind::real_seconds:
        return clock_.frame_count() > w.frame && clock_.real_time() + time_slack >= w.wake_at;
    // These are resumed by resume_after_physics_step alone, whatever the clock says.
    case WaitKind::physics_step: return false;
    case WaitKind::none: return false;
    }
    return false;
}

void RoutineScheduler::resume(Entry& e) {
    // A routine may start another, which nests resume; restoring the outer value lets the first
    // one go on to make its own waits.
    const Current outer = g_current;
    g_current = {&e.wait, &clock_};
    e.running = true;
    ++depth_;
    // Cleared so that a kind still none after the routine suspends shows that request_wait was not
    // called.
    e.wait.kind = WaitKind::none;
    e.wait.resume_at.resume();
    --depth_;
    e.running = false;
    g_current = outer;

    if (e.top.done()) {
        // An error in a nested routine is rethrown into the one awaiting it, so only what escapes
        // the top routine arrives here.
        if (auto error = e.top.promise().error) {
            report_exception(e.owner->type_name(), "routine '" + e.name + "'", e.owner->object().name(), error);
        }
        finish(e);
    } else if (e.stop_requested) {
        finish(e);
    } else if (e.wait.kind == WaitKind::none) {
        log::error("Routine '" + e.name + "' of " + e.owner->type_name() +
                   " waited on something that is not a routine wait; stopped");
        finish(e);
    }
}

// A coroutine must not be destroyed while it is executing, so a routine that stops itself is only
// marked and runs on to its next suspension.
void RoutineScheduler::kill(Entry& e) {
    if (e.dead) return;
    if (e.running) {
        e.stop_requested = true;  // finished by resume() once the routine suspends
        return;
    }
    finish(e);
}

void RoutineScheduler::finish(Entry& e) {
    // Marked dead before the frame is destroyed, because destructors of the routine's locals run
    // there and may call stop again.
    e.dead = true;
    e.top.destroy();
    e.top = {};
    --e.owner->routine_count_;
    dirty_ = true;
}

void RoutineScheduler::stop(const Component& owner, std::string_view name) {
    if (owner.routine_count_ == 0) return;
    for (auto& e : entries_)
        if (e->owner == &owner && !e->dead && !e->stop_requested && e->name == name) kill(*e);
    compact();
}

void RoutineScheduler::stop_all(const Component& owner) {
    if (owner.routine_count_ == 0) return;
    for (auto& e : entries_)
        if (e->owner == &owner && !e->dead) kill(*e);
}

bool RoutineScheduler::has(const Component& owner, std::string_view name) const {
    if (owner.routine_count_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->owner == &owner && !e->dead && !e->stop_requested && e->name == name;
    });
}

std::size_t RoutineScheduler::live_count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->dead; }));
}

void RoutineScheduler::resume_due() {
    // With no wait of a kind its wake time is infinity, so it never forces a scan. The initial
    // values make the first call scan.
    if (!frame_waits_ && clock_.frame_time() + time_slack < next_scaled_wake_ &&
        clock_.real_time() + time_slack < next_real_wake_)
        return;
    // Routines started during the loop are appended past n and have already run to their first
    // wait. Indexing is used because that growth would invalidate iterators.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && !e.running && due(e)) resume(e);
    }
    compact();
    frame_waits_ = false;
    // The hints are rebuilt from the surviving entries, which also covers routines started during
    // the loop.
    next_scaled_wake_ = next_real_wake_ = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_)
        if (!e->dead) note_wait(*e);
}

void RoutineScheduler::resume_after_physics_step() {
    if (!physics_waits_) return;
    // Cleared before the loop so that a routine waiting for yet another step can set it again
    // through note_wait.
    physics_waits_ = false;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && !e.running && e.wait.kind == WaitKind::physics_step) {
            resume(e);
            if (!e.dead) note_wait(e);
        } else if (!e.dead && e.wait.kind == WaitKind::physics_step) {
            physics_waits_ = true;
        }
    }
    compact();
}

void RoutineScheduler::compact() {
    // At depth above zero a resume call up the stack still holds a reference to its entry, and the
    // loops above rely on stable indices.
    if (!dirty_ || depth_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->dead && !e->running; });
    dirty_ = false;
}

}  // namespace engine

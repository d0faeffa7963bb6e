/*
 * Gives each component its own anchor and forwards its timed work to the world's schedulers,
 * passing itself as the owner. The world and its services are reached through object_, which
 * starts null, so they can't be used in a constructor.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

namespace detail {
namespace {
// Handle's copy constructor reads this, so it has to go back to null after cloning or later copies
// on this thread would be remapped too.
thread_local const CloneRemap* g_remap = nullptr;
}
const CloneRemap* active_clone_remap() { return g_remap; }
void set_active_clone_remap(const CloneRemap* remap) { g_remap = remap; }
const std::shared_ptr<Anchor>& anchor_of(const Component& component) { return component.anchor_; }
}  // namespace detail

Component::Component() : anchor_(std::make_shared<Anchor>()) { anchor_->component = this; }

// A shared anchor would tie handles of the original to the copy, so the copy makes its own.
Component::Component(const Component& other) : anchor_(std::make_shared<Anchor>()), enabled_(other.enabled_) {
    anchor_->component = this;
}

Component::~Component() {
    // Handles may outlive the component; clearing the pointer makes them read empty.
    if (anchor_ && anchor_->component == this) anchor_->component = nullptr;
}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
Clock& Component::clock() const { return world().clock(); }
Random& Component::random() const { return world().random(); }
Input& Component::input() const { return world().input(); }

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (object_) world().on_enabled_changed(*this);
}

bool Component::on_message(std::string_view /*name*/, const std::any& /*argument*/) { return false; }

void Component::start_routine(std::string name, Routine routine) {
    // An active object in a running scene is enough, so a component with its own flag off can
    // still start a routine.
    if (!live_enabled_ && !(object_ && object_->active_in_hierarchy() && object_->scene().running())) {
        log::error("Routine '" + name + "' couldn't be started because '" + object_->name() +
                   "' is inactive or not in a running scene");
        return;
    }
    world().routines().start(*this, std::move(name), std::move(routine));
}

void Component::stop_routines(std::string_view name) { world().routines().stop(*this, name); }
void Component::stop_all_routines() { world().routines().stop_all(*this); }
bool Component::has_routine(std::string_view name) const { return world().routines().has(*this, name); }

void Component::invoke(std::string name, float delay, std::function<void()> call) {
    world().delayed_calls().add(*this, std::move(name), delay, -1.0f, std::move(call));
}

void Component::invoke_repeating(std::string name, float delay, float rate, std::function<void()> call) {
    // invoke() passes -1 for a single call, so a negative rate is raised to 0 to keep the two
    // apart.
    world().delayed_calls().add(*this, std::move(name), delay, std::max(rate, 0.0f), std::move(call));
}

void Component::cancel_invoke(std::string_view name) { world().delayed_calls().cancel(*this, name); }
void Component::cancel_all_invokes() { world().delayed_calls().cancel_all(*this); }
bool Component::is_invoking(std::string_view name) const { return world().delayed_calls().pending(*this, name); }

}  // namespace engine

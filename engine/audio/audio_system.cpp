/*
 * Sources and listeners enter and leave the lists through the add and remove calls, and render()
 * walks them once a frame: the sources sync themselves to the backend first, then the heard
 * listener's pose follows if it changed. Group volumes are only stored here, to be applied by the
 * sources, whereas muting goes straight to the backend's output gain, so neither overwrites the
 * other.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
template <class T>
void erase_target(std::vector<Handle<T>>& list, const T& target) {
    // Handles whose target is gone are dropped on the way, so a removal also tidies the list.
    std::erase_if(list, [&](const Handle<T>& h) { return !h || h.get() == &target; });
}
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<SilentBackend>()) {}

// render() and set_muted() use the backend unchecked, so it must not be null.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::add_source(AudioSource& source) { sources_.emplace_back(source); }
void AudioSystem::remove_source(const AudioSource& source) { erase_target(sources_, source); }
void AudioSystem::add_listener(AudioListener& listener) { listeners_.emplace_back(listener); }
void AudioSystem::remove_listener(const AudioListener& listener) { erase_target(listeners_, listener); }

AudioListener* AudioSystem::active_listener() const {
    for (const auto& h : listeners_)
        if (AudioListener* l = h.get(); l && l->is_active_and_enabled()) return l;
    return nullptr;
}

float AudioSystem::group_volume(AudioGroup group) const {
    return group_volumes_[static_cast<std::size_t>(group)];
}

void AudioSystem::set_group_volume(AudioGroup group, float volume) {
    // std::clamp passes NaN through, since comparisons with it are false, so it is turned away
    // first; 1.5 is stored as 1.
    if (std::isnan(volume)) return;
    group_volumes_[static_cast<std::size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::set_muted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    backend_->set_output_gain(muted ? 0.0f : 1.0f);
}

void AudioSystem::render(World& /*world*/) {
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].get()) s->sync(*backend_);
    push_listener();
}

void AudioSystem::push_listener() {
    AudioListener* heard = active_listener();
    if (!heard) return;
    // Counting stops for good once the warning has been given.
    if (!warned_several_listeners_) {
        const auto enabled = std::count_if(listeners_.begin(), listeners_.end(), [](const auto& h) {
            return h && h->is_active_and_enabled();
        });
        if (enabled > 1) {
            warned_several_listeners_ = true;
            log::warning("There are " + std::to_string(enabled) + " audio listeners enabled; only the one on '" +
                         heard->object().name() + "' is heard");
        }
    }
    const Transform& t = heard->transform();
    const ListenerPose pose{t.position(), t.rotation()};
    // The comparison is exact, so the slightest movement is sent, while a still listener costs no
    // backend call.
    if (pushed_listener_ && pushed_listener_->position == pose.position && pushed_listener_->rotation == pose.rotation)
        return;
    pushed_listener_ = pose;
    backend_->set_listener(pose.position, pose.rotation);
}

}  // namespace engine

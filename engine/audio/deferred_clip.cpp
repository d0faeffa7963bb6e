#include "engine/audio/deferred_clip.h"

#include <chrono>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {

// A zero wait only asks. A std::async future with the deferred policy never reports ready this
// way, so the clip has to be made on another thread.
bool ready(const ClipFuture& future) { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// The future's clip; nullptr, with a warning, if making it failed.
std::shared_ptr<const AudioClip> take(const ClipFuture& future, const std::string& name) {
    // get() rethrows what the maker threw; catching it here turns a failed clip into a warning.
    try {
        return future.get();
    } catch (const std::exception& e) {
        log::warning("The clip '" + name + "' could not be made: " + e.what());
    } catch (...) {
        log::warning("The clip '" + name + "' could not be made");
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> DeferredClip::silent_placeholder(std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sample_rate = placeholder_rate;
    clip->channels = 1;
    // 100 samples a second for 600 seconds make 60000 samples, or 120000 bytes.
    clip->samples.assign(static_cast<std::size_t>(placeholder_rate) * placeholder_seconds, 0);
    return clip;
}

namespace {

// A DeferredClip beside the source, with the source holding its silent stand-in.
DeferredClip& with_stand_in(AudioSource& source, std::string name) {
    auto& deferred = source.object().add_component<DeferredClip>();
    deferred.placeholder = DeferredClip::silent_placeholder(std::move(name));
    source.clip = deferred.placeholder;
    return deferred;
}

}  // namespace

void DeferredClip::update() {
    if (request) {
        const AudioSource* source = get_component<AudioSource>();
        if (!source || !(source->is_playing() || source->is_paused())) return;
        clip = request();
        // Cleared so that it is asked once; a future that is already ready is handed over in this
        // same update.
        request = nullptr;
    }
    if (!clip.valid() || !ready(clip)) return;
    const ClipFuture done = std::move(clip);
    clip = {};
    // Done with the stand-in either way; the source lets it go too once it changes clips.
    const std::shared_ptr<const AudioClip> stand_in = std::move(placeholder);
    placeholder = nullptr;
    AudioSource* source = get_component<AudioSource>();
    // The game's own choice of clip meanwhile stands.
    if (!source || !stand_in || source->clip != stand_in) return;
    auto real = take(done, stand_in->name);
    if (!real) return;
    source->replace_clip(std::move(real));
}

DeferredClip* defer_clip(AudioSource& source, ClipFuture future, std::string name) {
    // Tested first, because waiting on a future without shared state is undefined.
    if (!future.valid()) {
        source.clip = nullptr;
        return nullptr;
    }
    if (ready(future)) {
        source.clip = take(future, name);
        return nullptr;
    }
    DeferredClip& deferred = with_stand_in(source, std::move(name));
    deferred.clip = std::move(future);
    return &deferred;
}

DeferredClip& defer_clip_until_played(AudioSource& source, std::function<ClipFuture()> request, std::string name) {
    DeferredClip& deferred = with_stand_in(source, std::move(name));
    deferred.request = std::move(request);
    return deferred;
}

}  // namespace engine

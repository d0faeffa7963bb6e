/*
 * Plays voices through OpenAL, with one AL source for a voice's own clip and a further short-lived
 * one for each one-shot. A voice's settings are stored in its Voice as well as sent to AL, because
 * one-shots started later and moves of the listener need them again. Samples are uploaded on first
 * play into buffers that are shared by clip and can be dropped once the clip is gone. Without a
 * device, device_ stays empty and the calls do nothing beyond handing out ids, so the game runs on
 * in silence.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

// A device can mix a few hundred sources; one-shots beyond this replace the oldest.
constexpr std::size_t max_one_shots = 48;

struct OneShot {
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the buffer alive while it sounds
};

// source is 0 when the device had none to give; the settings are still kept, and one-shots can
// still sound.
struct Voice {
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float blend = 0.0f;
    Vec3 position{0.0f};
    std::vector<OneShot> one_shots;
};

// Holds the clip weakly, so caching its samples in the device does not keep it alive.
struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
    std::size_t bytes = 0;
};

bool sounding(ALuint source) {
    if (!source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

// The open device with everything made on it. The backend keeps one only after its context was
// created and made current, so methods that find device_ set can call AL directly.
struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    Vec3 listener_position{0.0f};
    Quat listener_rotation = math::identity();
    // The sample bytes in the device's buffers.
    std::size_t uploaded_bytes = 0;

    // AL refuses to delete a buffer that a source still uses, so the sources of all voices go
    // first. The context must be current for both steps and is released before it is destroyed,
    // which in turn comes before closing the device.
    ~Device() {
        if (!context) return;
        alcMakeContextCurrent(context);
        for (auto& [id, v] : voices) release(v);
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    Voice* voice(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    static void release(Voice& v) {
        for (OneShot& s : v.one_shots) alDeleteSources(1, &s.source);
        v.one_shots.clear();
        if (v.source) alDeleteSources(1, &v.source);
        v.source = 0;
    }

    // The AL buffer holding `clip`, made on first use; 0 for a clip AL cannot play.
    ALuint buffer_of(const std::shared_ptr<const AudioClip>& clip) {
        if (!clip || clip->samples.empty() || clip->sample_rate <= 0) return 0;
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            // Equal addresses do not prove the same clip, so ownership is compared: the weak_ptr
            // keeps the old control block in being, and a new clip at that address has another
            // one.
            if (!it->second.clip.owner_before(clip) && !clip.owner_before(it->second.clip)) return it->second.buffer;
            // A new clip at the address of one that is gone.
            alDeleteBuffers(1, &it->second.buffer);
            uploaded_bytes -= it->second.bytes;
            buffers.erase(it);
        }
        if (clip->channels != 1 && clip->channels != 2) {
            log::warning("Clip '" + clip->name + "' has " + std::to_string(clip->channels) +
                         " channels; only mono and stereo clips are played");
            return 0;
        }
        // Swept only when a new buffer is about to be made, so replaying a known clip does not pay
        // for the walk.
        forget_unused_buffers();
        ALuint b = 0;
        alGenBuffers(1, &b);
        const auto bytes = static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t));
        alBufferData(b, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples.data(), bytes,
                     clip->sample_rate);
        if (alGetError() != AL_NO_ERROR) {
            log::warning("Clip '" + clip->name + "' could not be handed to the sound device");
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers[clip.get()] = {clip, b, static_cast<std::size_t>(bytes)};
        uploaded_bytes += static_cast<std::size_t>(bytes);
        return b;
    }

    // Buffers of clips nobody holds any more; no source can be playing them.
    void forget_unused_buffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                uploaded_bytes -= it->second.bytes;
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Every source is heard relative to the listener, which OpenAL keeps at its
    // origin; a blend between flat and placed moves the sound part of the way
    // out. OpenAL is right-handed (forward is -z), the game left-handed (+z).
    void place(ALuint source, const Voice& v) const {
        // The inverse rotation turns the world offset into the listener's own axes. A sound 10
        // straight ahead with blend 0.5 gives local (0, 0, 10), p (0, 0, 5) and AL position (0, 0,
        // -5); with blend 0 it sits on the listener, without direction or falloff.
        const Vec3 local = glm::inverse(listener_rotation) * (v.position - listener_position);
        const Vec3 p = local * std::clamp(v.blend, 0.0f, 1.0f);
        alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
    }

    // With the inverse clamped model and AL's default rolloff of 1, the distance gain is full up
    // to 10, half at 20 and stops falling at 600, where it is 1/60. The distance is the blended
    // one, so a source 40 away at blend 0.5 is heard as if at 20.
    void configure(ALuint source, const Voice& v, float gain) const {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_GAIN, std::max(0.0f, gain));
        alSourcef(source, AL_PITCH, std::max(0.0f, v.pitch));
        alSourcef(source, AL_REFERENCE_DISTANCE, 10.0f);
        alSourcef(source, AL_MAX_DISTANCE, 600.0f);
        place(source, v);
    }

    void reap_one_shots(Voice& v) {
        std::erase_if(v.one_shots, [](OneShot& s) {
            if (sounding(s.source)) return false;
            alDeleteSources(1, &s.source);
            return true;
        });
    }

    std::size_t one_shot_count() const {
        std::size_t n = 0;
        for (const auto& [id, v] : voices) n += v.one_shots.size();
        return n;
    }
};

OpenAlBackend::OpenAlBackend(const std::string& device_name) {
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
    if (d->device) d->context = alcCreateContext(d->device, nullptr);
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        if (d->context) alcDestroyContext(d->context);
        if (d->device) alcCloseDevice(d->device);
        // Both handles are already given back; clearing context makes ~Device return at once
        // instead of freeing them a second time.
        d->context = nullptr;
        log::info(device_name.empty()
                      ? std::string("No sound device could be opened; the game plays silently")
                      : "Sound device '" + device_name + "' could not be opened; the game plays silently");
        return;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    device_ = std::move(d);
}

OpenAlBackend::~OpenAlBackend() = default;

bool OpenAlBackend::has_device() const {
    return device_ != nullptr;
}

bool OpenAlBackend::voice_sounding(VoiceId voice) const {
    if (!device_) return false;
    const auto it = device_->voices.find(voice);
    return it != device_->voices.end() && sounding(it->second.source);
}

std::size_t OpenAlBackend::device_bytes() const { return device_ ? device_->uploaded_bytes : 0; }

int OpenAlBackend::one_shots_sounding(VoiceId voice) const {
    if (!device_) return 0;
    const auto it = device_->voices.find(voice);
    if (it == device_->voices.end()) return 0;
    return static_cast<int>(std::count_if(it->second.one_shots.begin(), it->second.one_shots.end(),
                                          [](const OneShot& s) { return sounding(s.source); }));
}

VoiceId OpenAlBackend::create_voice() {
    const VoiceId id = ++last_voice_;
    if (!device_) return id;
    Voice v;
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        log::warning("The sound device has no free source; a sound will be silent");
        // The voice is kept with source 0, which the other calls test before using it.
        v.source = 0;
    } else {
        device_->configure(v.source, v, v.volume);
    }
    device_->voices.emplace(id, std::move(v));
    return id;
}

void OpenAlBackend::destroy_voice(VoiceId voice) {
    if (!device_) return;
    if (Voice* v = device_->voice(voice)) {
        Device::release(*v);
        device_->voices.erase(voice);
    }
}

void OpenAlBackend::set_clip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    v->clip = clip;
    if (!v->source) return;
    // The samples go to the device on the first play, not here: a clip that is
    // only assigned (or replaced before it plays) costs no copy in the device.
    alSourceStop(v->source);
    // AL rejects a buffer change on a playing or paused source, hence the stop before it.
    // Detaching also lets the old clip's buffer be deleted later, once nobody holds that clip.
    alSourcei(v->source, AL_BUFFER, 0);
}

void OpenAlBackend::play(VoiceId voice, float from_seconds) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v || !v->source) return;
    const ALuint buffer = device_->buffer_of(v->clip);
    alSourceStop(v->source);
    // The old sound is stopped even when the clip cannot be played, so the voice falls silent
    // rather than going on with it.
    if (!buffer) return;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v->source, AL_LOOPING, v->loop ? AL_TRUE : AL_FALSE);
    // An offset set on a stopped source takes effect at the next alSourcePlay, so it must come
    // before that call.
    alSourcef(v->source, AL_SEC_OFFSET, std::max(0.0f, from_seconds));
    alSourcePlay(v->source);
}

void OpenAlBackend::stop(VoiceId voice) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    if (v->source) alSourceStop(v->source);
    // Deleting an AL source also stops it, so one-shots need no separate stop.
    for (OneShot& s : v->one_shots) alDeleteSources(1, &s.source);
    v->one_shots.clear();
}

void OpenAlBackend::pause(VoiceId voice) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    if (sounding(v->source)) alSourcePause(v->source);
    for (OneShot& s : v->one_shots)
        if (sounding(s.source)) alSourcePause(s.source);
}

void OpenAlBackend::resume(VoiceId voice) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    auto resume_source = [](ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // Only paused sources are started: alSourcePlay would rewind a playing one and start an
        // ended one over.
        if (state == AL_PAUSED) alSourcePlay(source);
    };
    if (v->source) resume_source(v->source);
    for (OneShot& s : v->one_shots) resume_source(s.source);
}

void OpenAlBackend::set_volume(VoiceId voice, float volume) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    v->volume = volume;
    if (v->source) alSourcef(v->source, AL_GAIN, std::max(0.0f, volume));
}

void OpenAlBackend::set_pitch(VoiceId voice, float pitch) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    v->pitch = pitch;
    if (v->source) alSourcef(v->source, AL_PITCH, std::max(0.0f, pitch));
    for (OneShot& s : v->one_shots) alSourcef(s.source, AL_PITCH, std::max(0.0f, pitch));
}

void OpenAlBackend::set_loop(VoiceId voice, bool loop) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    v->loop = loop;
    if (v->source) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::set_spatial_blend(VoiceId voice, float blend) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    v->blend = blend;
    if (v->source) device_->place(v->source, *v);
    for (OneShot& s : v->one_shots) device_->place(s.source, *v);
}

void OpenAlBackend::set_position(VoiceId voice, Vec3 world_position) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    v->position = world_position;
    if (v->source) device_->place(v->source, *v);
    for (OneShot& s : v->one_shots) device_->place(s.source, *v);
}

void OpenAlBackend::set_listener(Vec3 world_position, Quat world_rotation) {
    if (!device_) return;
    device_->listener_position = world_position;
    device_->listener_rotation = world_rotation;
    // AL holds positions relative to the listener, so when it moves or turns every voice has to be
    // placed again, even those standing still.
    for (auto& [id, v] : device_->voices) {
        if (v.source) device_->place(v.source, v);
        device_->reap_one_shots(v);
        for (OneShot& s : v.one_shots) device_->place(s.source, v);
    }
}

void OpenAlBackend::set_output_gain(float gain) {
    if (!device_) return;
    // The listener's gain scales the whole mix and leaves each source's own gain alone, so going
    // from 0 back to 1 restores the sound as it was.
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::play_one_shot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume_scale) {
    if (!device_) return;
    Voice* v = device_->voice(voice);
    if (!v) return;
    const ALuint buffer = device_->buffer_of(clip);
    // Checked before making room, so a clip that cannot be played never costs another one-shot its
    // place.
    if (!buffer) return;
    device_->reap_one_shots(*v);
    if (device_->one_shot_count() >= max_one_shots && !v->one_shots.empty()) {
        alDeleteSources(1, &v->one_shots.front().source);
        v->one_shots.erase(v->one_shots.begin());
    }
    OneShot shot{0, clip};
    alGenSources(1, &shot.source);
    if (alGetError() != AL_NO_ERROR) return;
    // A voice at volume 0.5 with volume_scale 0.6 starts the shot at gain 0.3; pitch and place
    // come from the voice.
    device_->configure(shot.source, *v, v->volume * volume_scale);
    alSourcei(shot.source, AL_BUFFER, static_cast<ALint>(buffer));
    // A new AL source does not loop, so the shot ends by itself whatever the voice's loop flag
    // says.
    alSourcePlay(shot.source);
    v->one_shots.push_back(std::move(shot));
}

}  // namespace engine

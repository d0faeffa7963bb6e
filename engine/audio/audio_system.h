#pragma once
// Connects audio sources and listeners to the sound device: owns the backend
// (silent unless given another), hands out voices, and once per frame, in the
// render pass, tells the device where every source and the listener are.
// Sources and listeners work without it, keeping their state only.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class AudioSource;
class AudioListener;
enum class AudioGroup;

class AudioSystem : public System {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& backend() const { return *backend_; }
    // The listener that is heard: the first one enabled, or nullptr.
    AudioListener* active_listener() const;

    // The player's volume of a group, 0...1, applied to its sources from the next frame on.
    float group_volume(AudioGroup group) const;
    // Clamped to 0...1; NaN is ignored.
    void set_group_volume(AudioGroup group, float volume);
    // Silences the device at once, whatever plays, and brings the sound back
    // as it was; the player's volumes stay as they are meanwhile.
    void set_muted(bool muted);
    bool muted() const { return muted_; }

    void render(World& world) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    void add_source(AudioSource& source);
    void remove_source(const AudioSource& source);
    void add_listener(AudioListener& listener);
    void remove_listener(const AudioListener& listener);
    void push_listener();

    struct ListenerPose {
        Vec3 position;
        Quat rotation;
    };

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Handle<AudioSource>> sources_;
    std::vector<Handle<AudioListener>> listeners_;
    std::optional<ListenerPose> pushed_listener_;
    bool warned_several_listeners_ = false;
    std::array<float, 2> group_volumes_{1.0f, 1.0f};  // by AudioGroup
    bool muted_ = false;
};

}  // namespace engine

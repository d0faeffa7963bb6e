#include "game/scenes/scene_content.h"

#include "content/sound_library.h"

namespace game {

std::shared_ptr<const engine::AudioClip> SceneContent::sound(std::string_view name) const {
    return sounds ? content::sound(name) : nullptr;
}

}  // namespace game

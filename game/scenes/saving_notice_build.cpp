#include "game/scenes/saving_notice_build.h"

#include "game/progress/SavingNotice.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/ui_build.h"

namespace game {

void build_saving_notice(engine::Object& canvas) {
    using namespace ui_build;
    // Under the mission timer, clear of the menus' titles.
    engine::Text& line =
        label(canvas, names::saving_notice, top_centre, {0, -118}, {620, 32}, SavingNotice::notice_text, 24);
    line.color = {1.0f, 0.62f, 0.25f, 1.0f};
    line.set_enabled(false);
    line.object().add_component<SavingNotice>()._t_Notice = line;
}

}  // namespace game

#pragma once
// The in-game panel's readouts beside the bullets, timer and health that the
// mission controller keeps: kills of the target ("1 / 2"), bullets left,
// health, the level's wind as the view meets it (an arrow and its strength),
// a range finder on whatever lies under the cross hairs, the breath meter and
// the scope's magnification. It lives on the in-game panel, so it reads nothing while a bullet is
// followed.

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class FPSController;
class gunCustom;

class MissionHud : public engine::Component {
    ENGINE_COMPONENT(MissionHud)
public:
    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<FPSController> _look;
    engine::Handle<engine::Text> _t_Kills;
    engine::Handle<engine::Text> _t_BulletsLeft;
    engine::Handle<engine::Text> _t_Health;
    engine::Handle<engine::Text> _t_Wind;
    engine::Handle<engine::Text> _t_Range;
    engine::Handle<engine::Text> _t_Breath;
    engine::Handle<engine::Text> _t_Zoom;
    engine::Handle<engine::Image> _img_Breath;
    // The range finder casts its ray every this many frames.
    int rangeEveryFrames = 3;
    // Farther than this, nothing is in range.
    float rangeMax = 2000.0f;
    engine::Color breathColor{0.45f, 0.78f, 1.0f, 1.0f};
    engine::Color heldBreathColor{0.85f, 0.97f, 1.0f, 1.0f};
    engine::Color windedColor{1.0f, 0.45f, 0.2f, 1.0f};

    // The wind as the view meets it: an arrow (up: blowing away from the
    // shooter, right: to the right) and its strength, or "CALM".
    static std::string WindText(engine::Vec3 wind, engine::Vec3 viewForward);
    // Whole metres to what the view's centre ray strikes, or "---".
    static std::string RangeText(float metres, bool inRange);
    // How many times the scope magnifies: "1×" unscoped, "3×", "2.5×".
    static std::string ZoomText(float unscopedFieldOfView, float fieldOfView);

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void update() override;
    void ShowRange();

    int framesToRange = 0;
};

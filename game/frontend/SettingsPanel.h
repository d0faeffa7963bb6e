#pragma once
// The settings screen: music and effects volume, look sensitivity, inverted
// look and graphics quality. Each control writes its setting at once; the
// sound follows at once, the look and the graphics from the next level on
// (or the next frame, for the graphics).

#include <string>

#include "engine/core/component.h"
#include "game/progress/PlayerSettings.h"

namespace engine {
class Slider;
class Text;
class Button;
}  // namespace engine

class SettingsPanel : public engine::Component {
    ENGINE_COMPONENT(SettingsPanel)
public:
    // Volumes 0...100; sensitivity 25...300 percent.
    engine::Handle<engine::Slider> _sli_musicVolume;
    engine::Handle<engine::Slider> _sli_effectsVolume;
    engine::Handle<engine::Slider> _sli_lookSensitivity;
    engine::Handle<engine::Text> _t_musicVolume;
    engine::Handle<engine::Text> _t_effectsVolume;
    engine::Handle<engine::Text> _t_lookSensitivity;
    engine::Handle<engine::Text> _t_invertLook;
    // By quality, low first: the chosen one is lit.
    engine::Handle<engine::Button> _btn_qualityLow;
    engine::Handle<engine::Button> _btn_qualityMedium;
    engine::Handle<engine::Button> _btn_qualityHigh;

    void MusicVolumeChanged(float percent);
    void EffectsVolumeChanged(float percent);
    void LookSensitivityChanged(float percent);
    void ToggleInvertLook();
    void ChooseGraphicsQuality(GraphicsQuality quality);

private:
    // Every control shows the stored settings when the screen opens.
    void on_enable() override;
    void ShowQuality(GraphicsQuality quality);
};

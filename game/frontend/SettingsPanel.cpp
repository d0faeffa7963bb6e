/*
 * Moves values between PlayerSettings and the controls. Enabling the panel loads the stored values
 * into the sliders, labels and quality buttons; after that, each handler writes its setting first
 * and then refreshes its own display. The panel keeps no copy of a setting.
 */
#include "game/frontend/SettingsPanel.h"

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {
// Rounds to the nearest whole number, halves away from zero: 49.6 becomes 50, where a plain cast
// would give 49.
int whole(float value) { return static_cast<int>(std::lround(value)); }
std::string percent_text(int value) { return std::to_string(value) + "%"; }
}  // namespace

void SettingsPanel::on_enable() {
    // Filling the sliders without notification keeps this refresh from calling the change
    // handlers, which would write the settings again.
    _sli_musicVolume->set_value_without_notify(static_cast<float>(PlayerSettings::GetMusicVolume()));
    _sli_effectsVolume->set_value_without_notify(static_cast<float>(PlayerSettings::GetEffectsVolume()));
    _sli_lookSensitivity->set_value_without_notify(static_cast<float>(PlayerSettings::GetLookSensitivity()));
    _t_musicVolume->text = percent_text(PlayerSettings::GetMusicVolume());
    _t_effectsVolume->text = percent_text(PlayerSettings::GetEffectsVolume());
    _t_lookSensitivity->text = percent_text(PlayerSettings::GetLookSensitivity());
    _t_invertLook->text = PlayerSettings::GetInvertLook() ? "INVERT LOOK: ON" : "INVERT LOOK: OFF";
    ShowQuality(PlayerSettings::GetGraphicsQuality());
}

void SettingsPanel::MusicVolumeChanged(float percent) {
    PlayerSettings::SetMusicVolume(whole(percent));
    // The label is read back from the store, so it shows the value the store holds, not the raw
    // slider position.
    _t_musicVolume->text = percent_text(PlayerSettings::GetMusicVolume());
}

void SettingsPanel::EffectsVolumeChanged(float percent) {
    PlayerSettings::SetEffectsVolume(whole(percent));
    _t_effectsVolume->text = percent_text(PlayerSettings::GetEffectsVolume());
}

void SettingsPanel::LookSensitivityChanged(float percent) {
    PlayerSettings::SetLookSensitivity(whole(percent));
    _t_lookSensitivity->text = percent_text(PlayerSettings::GetLookSensitivity());
}

void SettingsPanel::ToggleInvertLook() {
    // The stored value is the only toggle state, so it is read, negated and written back before
    // the label is chosen.
    PlayerSettings::SetInvertLook(!PlayerSettings::GetInvertLook());
    _t_invertLook->text = PlayerSettings::GetInvertLook() ? "INVERT LOOK: ON" : "INVERT LOOK: OFF";
}

void SettingsPanel::ChooseGraphicsQuality(GraphicsQuality quality) {
    PlayerSettings::SetGraphicsQuality(quality);
    ShowQuality(quality);
}

void SettingsPanel::ShowQuality(GraphicsQuality quality) {
    // The chosen quality's button is drawn lit; the others plain.
    const engine::Color lit{1.0f, 0.78f, 0.3f, 1.0f};
    const engine::Color plain{0.75f, 0.8f, 0.85f, 1.0f};
    _btn_qualityLow->color = quality == GraphicsQuality::low ? lit : plain;
    _btn_qualityMedium->color = quality == GraphicsQuality::medium ? lit : plain;
    _btn_qualityHigh->color = quality == GraphicsQuality::high ? lit : plain;
}

/*
 * Keeps the player's settings within their ranges on the way into the preference store and again
 * on the way out. Each public getter and setter hands its key and limits to the shared read and
 * write helpers, and the getter adds the default. A setter also raises the revision counter, which
 * lets other code notice a change without reading the store.
 */
#include "game/progress/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

// Lives in memory only and starts at 0 in each process. It counts setter calls, so it rises even
// when the same value is set again.
int revision = 0;

// Neither an absent key nor a bad value is written back: a stored sensitivity of 450 reads as 300
// but stays 450, so the warning repeats on each read until a setter replaces it.
int read(std::string_view key, int default_value, int lo, int hi) {
    const engine::PrefStore& store = engine::prefs::store();
    if (!store.has_key(key)) return default_value;
    const int stored = store.get_int(key, default_value);
    if (stored < lo || stored > hi) {
        const int nearest = std::clamp(stored, lo, hi);
        engine::log::warning("Setting \"" + std::string(key) + "\" holds " + std::to_string(stored) + ", outside " +
                             std::to_string(lo) + "..." + std::to_string(hi) + "; using " + std::to_string(nearest));
        return nearest;
    }
    return stored;
}

void write(std::string_view key, int value, int lo, int hi) {
    engine::prefs::store().set_int(key, std::clamp(value, lo, hi));
    ++revision;
}

// The limits follow the enum's ends. A level added above high must become the new upper limit
// here, or it would be clamped back to high.
constexpr int quality_low = static_cast<int>(GraphicsQuality::low);
constexpr int quality_high = static_cast<int>(GraphicsQuality::high);

}  // namespace

int PlayerSettings::GetMusicVolume() { return read(MUSIC_VOLUME, 80, 0, max_volume); }
void PlayerSettings::SetMusicVolume(int percent) { write(MUSIC_VOLUME, percent, 0, max_volume); }

int PlayerSettings::GetEffectsVolume() { return read(EFFECTS_VOLUME, 100, 0, max_volume); }
void PlayerSettings::SetEffectsVolume(int percent) { write(EFFECTS_VOLUME, percent, 0, max_volume); }

int PlayerSettings::GetLookSensitivity() {
    return read(LOOK_SENSITIVITY, 100, min_sensitivity, max_sensitivity);
}
void PlayerSettings::SetLookSensitivity(int percent) {
    write(LOOK_SENSITIVITY, percent, min_sensitivity, max_sensitivity);
}

bool PlayerSettings::GetInvertLook() { return read(INVERT_LOOK, 0, 0, 1) == 1; }
void PlayerSettings::SetInvertLook(bool inverted) { write(INVERT_LOOK, inverted ? 1 : 0, 0, 1); }

GraphicsQuality PlayerSettings::GetGraphicsQuality() {
    return static_cast<GraphicsQuality>(
        read(GRAPHICS_QUALITY, static_cast<int>(GraphicsQuality::medium), quality_low, quality_high));
}
void PlayerSettings::SetGraphicsQuality(GraphicsQuality quality) {
    write(GRAPHICS_QUALITY, static_cast<int>(quality), quality_low, quality_high);
}

int PlayerSettings::Revision() { return revision; }

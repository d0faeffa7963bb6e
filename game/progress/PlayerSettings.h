#pragma once
// The player's settings, kept between runs in the preference store beside the
// progress: music and effects volume, look sensitivity, inverted look and the
// graphics quality. Their keys start with "settings." so that none can meet a
// progress or consent key. Whole numbers, like the rest of the store; a value
// outside its range (a damaged or edited store) reads as the nearest allowed
// one, with a warning.

#include <string_view>

enum class GraphicsQuality { low = 0, medium = 1, high = 2 };

class PlayerSettings {
public:
    PlayerSettings() = delete;

    static constexpr std::string_view MUSIC_VOLUME = "settings.musicvolume";
    static constexpr std::string_view EFFECTS_VOLUME = "settings.effectsvolume";
    static constexpr std::string_view LOOK_SENSITIVITY = "settings.looksensitivity";
    static constexpr std::string_view INVERT_LOOK = "settings.invertlook";
    static constexpr std::string_view GRAPHICS_QUALITY = "settings.graphicsquality";

    static constexpr int max_volume = 100;
    static constexpr int min_sensitivity = 25;
    static constexpr int max_sensitivity = 300;

    // Percent, 0...100; default 80 for music, 100 for effects.
    static int GetMusicVolume();
    static void SetMusicVolume(int percent);
    static int GetEffectsVolume();
    static void SetEffectsVolume(int percent);
    // Percent of the standard look speed, 25...300; default 100.
    static int GetLookSensitivity();
    static void SetLookSensitivity(int percent);
    // Dragging up turns the view down; default off.
    static bool GetInvertLook();
    static void SetInvertLook(bool inverted);
    // Default medium.
    static GraphicsQuality GetGraphicsQuality();
    static void SetGraphicsQuality(GraphicsQuality quality);

    // Raised by every setter in this process: a frame loop compares it with
    // the value it last applied instead of reading the store every frame.
    static int Revision();
};

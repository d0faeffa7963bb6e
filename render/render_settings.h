#pragma once
// The look of the outdoors that the scene itself does not carry: sky colours,
// distance fog, ambient light and the sun used when a scene has no Light.

#include "engine/math/math.h"

namespace render {

struct RenderSettings {
    engine::Vec3 zenith{0.20f, 0.42f, 0.80f};
    engine::Vec3 horizon{0.70f, 0.79f, 0.88f};
    // Below the horizon the sky shows a hazy ground, so land never ends in a void.
    engine::Vec3 ground{0.36f, 0.36f, 0.22f};
    // Exponential-squared fog towards the horizon colour, per metre beyond
    // fog_start: the far ridges fade into the haze while every animal a level
    // places (450 m at the farthest) stays clear through the scope.
    float fog_density = 0.0032f;
    float fog_start = 450.0f;
    // Ambient light from the sky above and bounced from the ground below.
    engine::Vec3 sky_ambient{0.40f, 0.46f, 0.56f};
    engine::Vec3 ground_ambient{0.24f, 0.22f, 0.16f};
    // The direction sunlight travels when the scene has no Light.
    engine::Vec3 default_sun_direction{-0.35f, -0.72f, 0.60f};
    engine::Vec3 default_sun_color{1.0f, 0.95f, 0.86f};
    // The player's graphics quality: above 1 meshes keep their detail further
    // off and small things are drawn smaller before they are left out; below 1
    // coarser meshes come sooner and more small things go.
    float detail = 1.0f;
    // The longest side the screen effects' off-screen picture may have; 0
    // leaves it to the GPU's own limits. A screen larger than that (ES 3.0
    // promises only 2048 pixels, less than a 2400 x 1080 phone) has the 3D
    // view drawn smaller while an effect runs, and stretched onto the screen.
    int max_target_size = 0;
    // Paints over the frame, in black, what a notch and round corners would
    // hide on a screen with the world's safe area (a desktop showing a phone).
    bool paint_cutouts = false;
};

// The sun of one frame: the scene's first active Light, or the default one.
struct SunLight {
    engine::Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, normalised
    engine::Vec3 color{1.0f};                   // times intensity
};

}  // namespace render

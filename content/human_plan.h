#pragma once
// A person's body plan: proportions, skin, hair and outfit, chosen from the
// look (what kind of person) and a seed (which one). The bone layout, the
// part meshes and the poses are all derived from it.

#include <cstdint>
#include <string_view>

#include "engine/math/math.h"

namespace content {

// Poachers and guards stand watch in the valley with rifles; civilians,
// police, armed criminals and businessmen in suits are the people of the city.
enum class HumanLook { poacher, guard, civilian, police, criminal, businessman };

inline constexpr HumanLook all_human_looks[] = {HumanLook::poacher, HumanLook::guard,    HumanLook::civilian,
                                                HumanLook::police,  HumanLook::criminal, HumanLook::businessman};

// Capitalised, as the body's root object is named: "Poacher".
std::string_view human_display_name(HumanLook look);
// Everyone but a civilian and a businessman carries a rifle.
bool human_look_armed(HumanLook look);

enum class Headwear { none, cap, bush_hat, helmet, police_cap, beanie };
enum class HairStyle { cropped, short_hair, long_hair, bald };

struct HumanPlan {
    HumanLook look;
    // Ground to the top of the head (or the headwear), metres.
    float height;
    // Lengths below scale with the height; widths also with the build.
    float ankle_height;
    float shin_length;
    float thigh_length;
    // The hip joints below the pelvis bone, and the spine's first joint above it.
    float hip_joint_drop;
    float hips_to_spine;
    // Hip joints sit this far either side of the midline.
    float hip_half_width;
    float pelvis_half_width;
    float pelvis_half_depth;
    float spine_length;
    float chest_length;
    float waist_half_width;
    float chest_half_width;
    float chest_half_depth;
    float shoulder_half_width;
    float neck_length;
    float neck_radius;
    // The skull: half width, half height, half depth.
    engine::Vec3 skull;
    float upper_arm_length;
    float forearm_length;
    float hand_length;
    float arm_radius;
    float thigh_radius;
    float calf_radius;
    float foot_length;
    // 0 lean ... 1 a paunch over the belt.
    float belly;

    engine::Vec4 skin;
    engine::Vec4 lips;
    engine::Vec4 hair;
    engine::Vec4 jacket;
    // Pockets, collar, cuffs and seams.
    engine::Vec4 trim;
    engine::Vec4 shirt;
    engine::Vec4 trousers;
    engine::Vec4 footwear;
    engine::Vec4 headwear_color;
    engine::Vec4 belt;
    engine::Vec4 gear;

    Headwear headwear;
    HairStyle hair_style;
    bool beard;
    // Boots reach up the shin; shoes stop at the ankle.
    bool boots;
    // Sleeves to the wrist; else the forearms show.
    bool long_sleeves;
    bool gloves;
    // A businessman's tie, in the gear colour.
    bool tie;
    // A guard's ammunition vest, a poacher's cartridge belt and pack.
    bool vest;
    bool bandolier;
    bool backpack;
    // Disruptive pattern on jacket and trousers.
    bool camouflage;
    // One of the rifle models (0...7), or -1 for an unarmed person.
    int rifle;
};

HumanPlan human_plan(HumanLook look, std::uint32_t seed);

}  // namespace content

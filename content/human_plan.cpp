/*
 * Turns a look and a seed into one person's body plan. It starts from a template body of 1.8 m,
 * scales the lengths by a drawn height and the widths by that height and a drawn build, then draws
 * skin and hair, and last the clothes, headwear, gear and rifle. One generator runs through all
 * these steps, so the same look and seed give the same person, and an added, removed or moved draw
 * changes what is drawn after it.
 */
#include "content/human_plan.h"

#include <array>
#include <span>

#include "content/mesh_builder.h"
#include "content/rng.h"

namespace content {

namespace {

// A grown man of 1.8 m standing straight: the lengths every body scales from.
constexpr float template_height = 1.8f;

// The empty braces zero the whole plan, so dress() need only switch on the flags a look has. Zero
// is a real rifle model, though, so dress() must set the rifle for an unarmed look too.
HumanPlan template_plan(HumanLook look) {
    HumanPlan p{};
    p.look = look;
    p.height = template_height;
    // Ankle, shin, thigh and hip drop add up to 1.0 m, the height of the pelvis before scaling.
    // Change one and the legs no longer reach the ground from the same pelvis height.
    p.ankle_height = 0.085f;
    p.shin_length = 0.43f;
    p.thigh_length = 0.45f;
    p.hip_joint_drop = 0.035f;
    p.hips_to_spine = 0.1f;
    p.hip_half_width = 0.09f;
    p.pelvis_half_width = 0.165f;
    p.pelvis_half_depth = 0.11f;
    p.spine_length = 0.16f;
    p.chest_length = 0.23f;
    p.waist_half_width = 0.15f;
    p.chest_half_width = 0.175f;
    p.chest_half_depth = 0.115f;
    p.shoulder_half_width = 0.185f;
    p.neck_length = 0.085f;
    p.neck_radius = 0.055f;
    p.skull = engine::Vec3(0.078f, 0.115f, 0.098f);
    p.upper_arm_length = 0.29f;
    p.forearm_length = 0.25f;
    p.hand_length = 0.18f;
    p.arm_radius = 0.048f;
    p.thigh_radius = 0.075f;
    p.calf_radius = 0.055f;
    p.foot_length = 0.26f;
    return p;
}

// Takes one draw as an index, so the list must not be empty, and the index stays in bounds only
// because range leaves out its upper end. Callers name T because it cannot be deduced through the
// conversion from array to span.
template <class T>
T pick(Rng& rng, std::span<const T> options) {
    return options[static_cast<std::size_t>(rng.range(0, static_cast<int>(options.size())))];
}

// Uses up one draw whatever the answer.
bool chance(Rng& rng, float p) { return rng.unit() < p; }

// One draw gives a single factor for the whole colour: an amount of 0.08 and a draw of -0.5 shade
// it by 0.96.
Vec4 vary(Rng& rng, Vec4 c, float amount) { return shade(c, 1.0f + amount * rng.signed_unit()); }

const std::array<Vec4, 6> skin_tones = {rgb(236, 200, 172), rgb(222, 180, 146), rgb(196, 148, 110),
                                        rgb(162, 114, 80),  rgb(122, 84, 58),   rgb(90, 62, 44)};
const std::array<Vec4, 5> hair_colors = {rgb(30, 26, 24), rgb(58, 40, 28), rgb(98, 68, 42), rgb(176, 146, 98),
                                         rgb(140, 136, 130)};

// The outfit, headwear and gear of a look.
void dress(HumanPlan& p, Rng& rng) {
    // There is no default case: a look without its own case would keep zeroed colours and rifle 0.
    switch (p.look) {
        case HumanLook::poacher: {
            const std::array<Vec4, 4> jackets = {rgb(124, 110, 74), rgb(98, 92, 60), rgb(120, 88, 58), rgb(84, 80, 56)};
            const std::array<Vec4, 3> trousers = {rgb(78, 70, 52), rgb(60, 56, 44), rgb(92, 82, 60)};
            p.jacket = vary(rng, pick<Vec4>(rng, jackets), 0.08f);
            p.trousers = vary(rng, pick<Vec4>(rng, trousers), 0.08f);
            p.footwear = rgb(72, 52, 36);
            p.gear = rgb(96, 70, 44);
            // A repeated entry is a weight: the bush hat holds two of the five places, the cap
            // one.
            const std::array<Headwear, 5> hats = {Headwear::bush_hat, Headwear::bush_hat, Headwear::cap, Headwear::beanie,
                                                  Headwear::none};
            p.headwear = pick<Headwear>(rng, hats);
            p.headwear_color = vary(rng, mix(p.jacket, rgb(60, 50, 36), 0.4f), 0.1f);
            p.bandolier = chance(rng, 0.6f);
            p.backpack = chance(rng, 0.5f);
            p.beard = chance(rng, 0.4f);
            p.long_sleeves = chance(rng, 0.7f);
            p.camouflage = chance(rng, 0.25f);
            p.boots = true;
            const std::array<int, 4> rifles = {0, 1, 2, 3};
            p.rifle = pick<int>(rng, rifles);
            break;
        }
        case HumanLook::guard: {
            const std::array<Vec4, 3> uniforms = {rgb(88, 96, 64), rgb(150, 132, 96), rgb(92, 100, 88)};
            p.jacket = vary(rng, pick<Vec4>(rng, uniforms), 0.05f);
            // Shaded from the jacket after its variation, not drawn again, so that both halves of
            // the uniform match.
            p.trousers = shade(p.jacket, 0.9f);
            p.footwear = rgb(34, 32, 30);
            p.gear = rgb(64, 70, 48);
            p.headwear = chance(rng, 0.6f) ? Headwear::helmet : Headwear::cap;
            p.headwear_color = shade(p.jacket, 0.85f);
            p.vest = true;
            p.gloves = chance(rng, 0.5f);
            p.camouflage = chance(rng, 0.6f);
            p.long_sleeves = true;
            p.boots = true;
            p.beard = chance(rng, 0.15f);
            const std::array<int, 3> rifles = {6, 7, 2};
            p.rifle = pick<int>(rng, rifles);
            break;
        }
        case HumanLook::civilian: {
            const std::array<Vec4, 8> shirts = {rgb(200, 54, 48),  rgb(52, 90, 170),  rgb(226, 226, 220), rgb(220, 186, 60),
                                                rgb(70, 140, 80), rgb(130, 130, 136), rgb(150, 80, 140), rgb(232, 140, 60)};
            const std::array<Vec4, 4> trousers = {rgb(60, 80, 120), rgb(48, 62, 96), rgb(170, 150, 112), rgb(40, 40, 44)};
            const std::array<Vec4, 3> shoes = {rgb(230, 230, 226), rgb(96, 62, 40), rgb(30, 30, 30)};
            p.jacket = vary(rng, pick<Vec4>(rng, shirts), 0.08f);
            p.trousers = vary(rng, pick<Vec4>(rng, trousers), 0.06f);
            p.footwear = pick<Vec4>(rng, shoes);
            p.gear = rgb(70, 50, 36);
            p.headwear = chance(rng, 0.25f) ? Headwear::cap : Headwear::none;
            // Drawn even for a bare head, so the sleeves and beard below do not depend on whether
            // there is a cap.
            p.headwear_color = vary(rng, pick<Vec4>(rng, shirts), 0.1f);
            p.long_sleeves = chance(rng, 0.5f);
            p.beard = chance(rng, 0.2f);
            // Must be set: the zero left by the template would mean rifle model 0.
            p.rifle = -1;
            break;
        }
        case HumanLook::police: {
            const std::array<Vec4, 2> uniforms = {rgb(40, 56, 96), rgb(30, 38, 62)};
            p.jacket = vary(rng, pick<Vec4>(rng, uniforms), 0.05f);
            p.trousers = rgb(28, 34, 56);
            p.footwear = rgb(24, 24, 26);
            p.gear = rgb(28, 28, 30);
            p.headwear = chance(rng, 0.7f) ? Headwear::police_cap : Headwear::none;
            p.headwear_color = rgb(26, 32, 54);
            p.vest = chance(rng, 0.4f);
            p.long_sleeves = chance(rng, 0.6f);
            p.boots = true;
            p.beard = chance(rng, 0.1f);
            p.rifle = 6;
            break;
        }
        case HumanLook::criminal: {
            const std::array<Vec4, 3> jackets = {rgb(40, 40, 42), rgb(70, 40, 36), rgb(52, 60, 70)};
            const std::array<Vec4, 2> trousers = {rgb(48, 62, 96), rgb(30, 30, 32)};
            p.jacket = vary(rng, pick<Vec4>(rng, jackets), 0.08f);
            p.trousers = pick<Vec4>(rng, trousers);
            p.footwear = rgb(30, 30, 30);
            p.gear = rgb(36, 36, 36);
            // Two places in five are beanies, two are bare heads and one is a cap.
            const std::array<Headwear, 5> hats = {Headwear::beanie, Headwear::beanie, Headwear::cap, Headwear::none,
                                                  Headwear::none};
            p.headwear = pick<Headwear>(rng, hats);
            p.headwear_color = rgb(28, 28, 30);
            p.gloves = chance(rng, 0.4f);
            p.long_sleeves = true;
            p.beard = chance(rng, 0.35f);
            const std::array<int, 4> rifles = {2, 3, 4, 6};
            p.rifle = pick<int>(rng, rifles);
            break;
        }
        case HumanLook::businessman: {
            const std::array<Vec4, 4> suits = {rgb(42, 44, 52), rgb(30, 40, 70), rgb(96, 96, 100), rgb(70, 56, 44)};
            const std::array<Vec4, 4> ties = {rgb(150, 30, 36), rgb(40, 60, 120), rgb(160, 130, 50), rgb(60, 90, 60)};
            const std::array<Vec4, 2> shoes = {rgb(20, 18, 18), rgb(70, 44, 28)};
            p.jacket = vary(rng, pick<Vec4>(rng, suits), 0.05f);
            p.trousers = shade(p.jacket, 0.95f);
            p.footwear = pick<Vec4>(rng, shoes);
            p.gear = pick<Vec4>(rng, ties);
            p.headwear = Headwear::none;
            p.headwear_color = p.jacket;
            p.long_sleeves = true;
            p.tie = true;
            p.beard = chance(rng, 0.1f);
            p.rifle = -1;
            break;
        }
    }
    // These follow the switch because they need the finished jacket colour.
    p.trim = shade(p.jacket, 0.78f);
    // Only a businessman takes a draw here. It is the last one of the plan, so it shifts nothing
    // else.
    p.shirt = p.look == HumanLook::civilian      ? shade(p.jacket, 1.1f)
              : p.look == HumanLook::businessman ? (rng.unit() < 0.7f ? rgb(236, 236, 232) : rgb(196, 214, 232))
                                                 : rgb(214, 206, 186);
    p.belt = p.look == HumanLook::guard || p.look == HumanLook::police ? rgb(30, 30, 28) : rgb(88, 60, 38);
}

}  // namespace

std::string_view human_display_name(HumanLook look) {
    switch (look) {
        case HumanLook::poacher: return "Poacher";
        case HumanLook::guard: return "Guard";
        case HumanLook::civilian: return "Civilian";
        case HumanLook::police: return "Police";
        case HumanLook::criminal: return "Criminal";
        case HumanLook::businessman: break;
    }
    // The businessman breaks out of the switch to here, so there is a name to return on every
    // path.
    return "Businessman";
}

// Keep in step with dress(), which gives rifle -1 to just these two looks.
bool human_look_armed(HumanLook look) { return look != HumanLook::civilian && look != HumanLook::businessman; }

HumanPlan human_plan(HumanLook look, std::uint32_t seed) {
    HumanPlan p = template_plan(look);
    // The look's enum value goes into the seed, so one seed gives different people for different
    // looks. Reordering HumanLook would change the people existing seeds produce.
    Rng rng(derive_seed(seed, 0x4a11u + static_cast<std::uint32_t>(look)));
    // Heights cluster round the middle: the mean of two draws.
    const bool city = look == HumanLook::civilian || look == HumanLook::criminal || look == HumanLook::businessman;
    // Police are not counted as city here and share the 1.70 to 1.90 m range and the narrower
    // spread of builds with poachers and guards.
    const float lo = city ? 1.62f : 1.70f;
    const float hi = 1.90f;
    // For a city look, draws of 0.2 and 0.6 give 1.62 + 0.28 * 0.4 = 1.732 m, so k is about 0.96.
    const float height = lo + (hi - lo) * 0.5f * (rng.unit() + rng.unit());
    const float k = height / template_height;
    // Already contains k, so widths are multiplied by this alone and not by k as well.
    const float build = k * rng.range(city ? 0.9f : 0.95f, city ? 1.14f : 1.1f);
    // A new length or width field has to join one of these two lists, or it stays at template size
    // on tall and short people alike.
    for (float* length : {&p.ankle_height, &p.shin_length, &p.thigh_length, &p.hip_joint_drop, &p.hips_to_spine,
                          &p.spine_length, &p.chest_length, &p.neck_length, &p.upper_arm_length, &p.forearm_length,
                          &p.hand_length, &p.foot_length})
        *length *= k;
    // The skull follows the height only; a heavy build does not widen the head.
    p.skull *= k;
    for (float* width : {&p.hip_half_width, &p.pelvis_half_width, &p.pelvis_half_depth, &p.waist_half_width,
                         &p.chest_half_width, &p.chest_half_depth, &p.shoulder_half_width, &p.neck_radius,
                         &p.arm_radius, &p.thigh_radius, &p.calf_radius})
        *width *= build;
    p.height = height;
    p.belly = rng.range(0.0f, look == HumanLook::civilian || look == HumanLook::police ? 0.7f : 0.3f);
    // Comes after the width loop, so the paunch adds to the build: a belly of 0.5 widens the waist
    // by a further 6 percent.
    p.waist_half_width *= 1.0f + 0.12f * p.belly;

    p.skin = vary(rng, pick<Vec4>(rng, skin_tones), 0.04f);
    p.lips = mix(p.skin, rgb(150, 70, 70), 0.35f);
    p.hair = pick<Vec4>(rng, hair_colors);
    const std::array<HairStyle, 5> styles = {HairStyle::cropped, HairStyle::short_hair, HairStyle::short_hair,
                                             HairStyle::long_hair, HairStyle::bald};
    p.hair_style = pick<HairStyle>(rng, styles);
    // Runs last because the number of draws differs between looks; changes to an outfit leave
    // proportions, skin and hair as they were.
    dress(p, rng);
    return p;
}

}  // namespace content

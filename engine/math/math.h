#pragma once
// Vectors, rotations and the small numeric helpers the game uses, on GLM.
// Convention: Y up, left-handed, Z forward, angles in degrees; Euler angles
// are applied Z, then X, then Y, and read back in 0...360.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float deg_to_rad = pi / 180.0f;
inline constexpr float rad_to_deg = 180.0f / pi;
inline constexpr float epsilon = 1e-6f;

inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 left{-1.0f, 0.0f, 0.0f};

inline Quat identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis` (normalised here; a zero axis gives identity).
Quat angle_axis(float degrees, Vec3 axis);
// Euler angles in degrees, applied Z, then X, then Y.
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
// The Euler angles of `q`, each in [0, 360).
Vec3 euler_angles(Quat q);
// Rotation whose forward is `forward_dir` and whose up is as close to `up_dir` as possible.
Quat look_rotation(Vec3 forward_dir, Vec3 up_dir = up);
Quat from_to_rotation(Vec3 from, Vec3 to);
// Spherical interpolation, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerp_unclamped(Quat a, Quat b, float t);
// Normalised linear interpolation, t clamped to [0, 1].
Quat lerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);
Quat rotate_towards(Quat from, Quat to, float max_degrees);
Quat inverse(Quat q);

float clamp(float value, float lo, float hi);
int clamp(int value, int lo, int hi);
float clamp01(float value);
float lerp(float a, float b, float t);
float lerp_unclamped(float a, float b, float t);
float inverse_lerp(float a, float b, float value);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t);
Vec3 slerp(Vec3 a, Vec3 b, float t);
// Lerp along the shorter way round the circle.
float lerp_angle(float a, float b, float t);
float move_towards(float current, float target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
float move_towards_angle(float current, float target, float max_delta);
// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float delta_angle(float current, float target);
// `t` wrapped into [0, length).
float repeat(float t, float length);
float ping_pong(float t, float length);
float smooth_step(float from, float to, float t);
float sign(float value);
bool approximately(float a, float b);

// Angle in degrees between two directions, 0...180.
float angle(Vec3 from, Vec3 to);
float signed_angle(Vec3 from, Vec3 to, Vec3 axis);
float distance(Vec3 a, Vec3 b);
float magnitude(Vec3 v);
Vec3 normalized(Vec3 v);  // zero stays zero
Vec3 project_on_plane(Vec3 v, Vec3 plane_normal);
Vec3 clamp_magnitude(Vec3 v, float max_length);

}  // namespace math
}  // namespace engine

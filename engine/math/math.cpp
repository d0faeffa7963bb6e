/*
 * Builds and reads rotations, and interpolates, wraps and measures numbers, vectors and angles,
 * each function working from its arguments alone. Degrees become radians only where GLM or the
 * trigonometric functions are called. A few helpers carry the others: clamp01() bounds the
 * interpolation factors, repeat() feeds delta_angle(), which in turn feeds lerp_angle() and
 * move_towards_angle(), and from_to_rotation() serves both look_rotation() and the slerp of
 * vectors.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat angle_axis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (len < epsilon) return identity();
    return glm::angleAxis(degrees * deg_to_rad, axis / len);
}

Quat euler(Vec3 degrees) {
    const Quat qx = glm::angleAxis(degrees.x * deg_to_rad, right);
    const Quat qy = glm::angleAxis(degrees.y * deg_to_rad, up);
    const Quat qz = glm::angleAxis(degrees.z * deg_to_rad, forward);
    // A quaternion product acts from right to left on a vector, so the order of the factors gives
    // Z first, then X, then Y; euler_angles() relies on the same order.
    return qy * qx * qz;
}

namespace {
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative remainder plus 360 rounds to exactly 360, which has to come back as 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 euler_angles(Quat q) {
    // m = Ry * Rx * Rz; GLM matrices are column-major, m[col][row].
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this product the element is -sin(x). Rounding can carry it just past 1, where asin would
    // give NaN, hence the clamp.
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Both arguments of each atan2 share the factor cos(x), which cancels while it is clearly
    // above zero; the limit is reached about a quarter of a degree from vertical.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * rad_to_deg), wrap360(y * rad_to_deg), wrap360(z * rad_to_deg)};
}

Quat look_rotation(Vec3 forward_dir, Vec3 up_dir) {
    const float len = glm::length(forward_dir);
    if (len < epsilon) return identity();
    const Vec3 f = forward_dir / len;
    Vec3 r = glm::cross(up_dir, f);
    // With up_dir parallel to the view direction, or zero, there is no right axis to build on, so
    // the shortest turn from forward is used instead.
    if (glm::length(r) < epsilon) return from_to_rotation(forward, f);
    r = glm::normalize(r);
    // Up is computed afresh because up_dir need not be perpendicular to f, and quat_cast needs
    // orthonormal columns.
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(Mat3(r, u, f)));
}

Quat from_to_rotation(Vec3 from, Vec3 to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < epsilon || lt < epsilon) return identity();
    const Vec3 a = from / lf;
    const Vec3 b = to / lt;
    const float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 1.0f - 1e-6f) return identity();
    // Opposite vectors have no usable cross product; a half turn about any perpendicular axis
    // does. The second choice is for `a` lying along X.
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = glm::cross(right, a);
        if (glm::length(axis) < 1e-3f) axis = glm::cross(up, a);
        return glm::angleAxis(pi, glm::normalize(axis));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

Quat slerp(Quat a, Quat b, float t) { return slerp_unclamped(a, b, clamp01(t)); }

Quat slerp_unclamped(Quat a, Quat b, float t) {
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t));
}

float angle(Quat a, Quat b) {
    // The dot product is the cosine of half the angle, hence the doubling below; abs makes q and
    // -q count as equal.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * rad_to_deg;
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    const float a = angle(from, to);
    if (a < epsilon) return to;
    // Turning 90 degrees with max_degrees 30 gives t = 1/3; the cap at 1 prevents overshooting.
    return slerp_unclamped(from, to, std::min(1.0f, max_degrees / a));
}

Quat inverse(Quat q) { return glm::inverse(q); }

float clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
int clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
float inverse_lerp(float a, float b, float value) {
    return a == b ? 0.0f : clamp01((value - a) / (b - a));
}
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < epsilon || lb < epsilon) return lerp(a, b, t);
    // Direction and length are blended separately: lengths 2 and 4 give 3 at t = 0.5, where a
    // plain lerp would cut the corner.
    const Quat turn = slerp(identity(), from_to_rotation(a, b), t);
    return turn * (a / la) * (la + (lb - la) * t);
}

float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }

float move_towards(float current, float target, float max_delta) {
    if (std::abs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= max_delta || len < epsilon) return target;
    return current + d / len * max_delta;
}

float move_towards_angle(float current, float target, float max_delta) {
    const float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    // The result is not wrapped: from 358 toward 10 by 5, d is 12 and the answer 363.
    return move_towards(current, current + d, max_delta);
}

float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // From 10 to 350, repeat() gives 340, which becomes -20, the shorter way.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor also wraps negative values upward: -30 with length 360 gives 330. The clamp catches
    // rounding past either end.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float ping_pong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // With length 3, t = 4 has turned back and gives 2.
    return length - std::abs(t - length);
}

float smooth_step(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

bool approximately(float a, float b) {
    // The tolerance grows with the values, 0.001 near 1000, and stops shrinking at 8e-6 so that
    // numbers close to zero can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8.0f);
}

float angle(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * rad_to_deg;
}

float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsigned_angle = angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsigned_angle : unsigned_angle;
}

float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
float magnitude(Vec3 v) { return glm::length(v); }

Vec3 normalized(Vec3 v) {
    const float len = glm::length(v);
    return len < 1e-5f ? Vec3(0.0f) : v / len;
}

Vec3 project_on_plane(Vec3 v, Vec3 plane_normal) {
    const float sq = glm::dot(plane_normal, plane_normal);
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets plane_normal have any length.
    return v - plane_normal * (glm::dot(v, plane_normal) / sq);
}

Vec3 clamp_magnitude(Vec3 v, float max_length) {
    const float len = glm::length(v);
    return len > max_length ? v / len * max_length : v;
}

}  // namespace engine::math

// Small vector, quaternion and colour types for transforms, physics and rendering.
#pragma once

#include <cmath>

namespace pm {

// Does the vector, rotation and colour arithmetic on plain float values that are copied freely.
// Rotations are built from an axis and angle, Euler angles or a view direction, combined by
// multiplication and applied to vectors by rotate(). The builders rest on the vector helpers,
// where normalized() turns a near-zero input into a zero vector that callers can test for.
// rotate() takes unit length for granted and does not check it.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  // Exact comparison of the components, without tolerance, so results of different calculations
  // may differ by rounding.
  constexpr bool operator==(const Vec3&) const = default;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-9f ? *this / l : Vec3{};
  }

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters, as swapping the arguments flips the sign: cross(up, forward) is (1, 0, 0), which
// is right().
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}

// Unit quaternion; left-handed, y up, z forward (the convention of the scenes).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {}; }

  // The right-hand factor acts first: (a * b).rotate(v) equals a.rotate(b.rotate(v)) for unit
  // quaternions.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Equals the inverse only at unit length.
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }

  // Expands q * v * conjugate(q) into two cross products. For 90 degrees about up, u is (0, 0.707,
  // 0) and w 0.707; forward gives t = (1.414, 0, 0), and the sum is (1, 0, 0), so forward turns to
  // right.
  Vec3 rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  Vec3 forward() const { return rotate(Vec3::forward()); }
  Vec3 up() const { return rotate(Vec3::up()); }
  Vec3 right() const { return rotate(Vec3::right()); }

  static Quat angleAxis(float degrees, Vec3 axis) {
    // Half the angle, because rotate() applies the quaternion on both sides of the vector.
    float half = degrees * 0.5f * 3.14159265358979f / 180.0f;
    Vec3 a = axis.normalized() * std::sin(half);
    return {a.x, a.y, a.z, std::cos(half)};
  }
  // Rotation by z, then x, then y degrees, as the scenes write Euler angles.
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
  }
  // Rotation whose forward is `dir` and whose up is as close to `up` as possible.
  static Quat lookRotation(Vec3 dir, Vec3 up = Vec3::up());
};

inline Quat Quat::lookRotation(Vec3 dir, Vec3 up) {
  Vec3 f = dir.normalized();
  // A zero direction has no heading, so the result is the identity.
  if (f.length() < 1e-6f) return {};
  Vec3 r = cross(up, f).normalized();
  // When dir is parallel to up their cross product vanishes; looking straight up with the default
  // up takes r = (-1, 0, 0) from this fallback.
  if (r.length() < 1e-6f) r = cross(Vec3::forward(), f).normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times the component it takes from the diagonal, and the tests pick
  // one that is not near zero. With no rotation the trace is 3, s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    // A half turn about y has the diagonal -1, 1, -1, so s is 4 and y is 1.
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
};

}  // namespace pm

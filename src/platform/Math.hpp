// Small value types for positions, rotations and colours: vectors, quaternions, 4x4 matrices.
// World positions are in world units, interface positions in logical pixels, angles in degrees.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// `lo` wins when the bounds cross, since the max is taken last. A not-a-number `v` comes out as
// `hi`: std::min keeps its first argument when the comparison fails.
inline float Clamp(float v, float lo, float hi) {
  return std::max(lo, std::min(hi, v));
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// `t` is not clamped, so values outside 0..1 extrapolate: Lerp(2, 6, 1.5) is 8.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  // Compares the floats exactly, so two results of different arithmetic may differ although they
  // print the same.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // A vector too short to have a direction gives zero instead of a division by almost nothing.
  // AngleAxis and LookRotation both take their axes through here, so they accept vectors of any
  // length.
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
inline constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the operands sets the sign: Right x Up is Forward, and Up x Right is its opposite.
// LookRotation builds its axes from this.
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}
inline constexpr float SqrDistance(Vec3 a, Vec3 b) {
  return (a - b).SqrLength();
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

/// Colour with red, green, blue and alpha in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  // Clear is black with zero alpha, so a Lerp from White to it darkens as it fades: halfway is
  // {0.5, 0.5, 0.5, 0.5}.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

/// Unit quaternion. Euler angles are in degrees, applied in the order Z, then X, then Y
/// (roll, pitch, yaw), the usual convention for a Y-up, left-handed scene.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const = default;

  // Stores the sine and cosine of half the angle. 90 degrees about Up gives about (0, 0.707, 0,
  // 0.707), which turns Forward into Right.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  /// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as it can.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  // Joins two rotations: the right-hand one acts first, then this one, so swapping the operands
  // generally changes the result.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates `v` with two cross products instead of building a matrix. The shortcut holds for unit
  // quaternions; another length would distort the result.
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Cross(q, v) * 2.0f;
    return v + t * w + Cross(q, t);
  }
  // Flipping the vector part undoes the rotation only while the quaternion has unit length; there
  // is no division by the squared length here.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Identity();
  }
  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
};

// The rightmost factor acts first, hence Z, then X, then Y. EulerAngles() is derived from this
// exact order, so the two must change together.
inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  // Normalized() returned zero: there is no direction to look along.
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  // `up` is zero or parallel to `f`, so another helper axis is needed. Z serves unless `f` itself
  // lies close to Z, where X takes over; either way the helper cannot be parallel to `f`.
  if (r.SqrLength() < 1e-12f) r = Cross(std::fabs(f.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0}, f);
  r = r.Normalized();
  // Already of unit length, as `f` and `r` are perpendicular unit vectors. This is the given `up`
  // tilted until it is square to `f`.
  Vec3 u = Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch takes the square root for a component known to be large, so that dividing by `s`
  // stays accurate. Here `s` is 4w: with no rotation the trace is 3, `s` is 4 and w comes out as
  // 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    // X is the largest of the vector part and `s` is 4x. A half turn about X has the diagonal 1,
    // -1, -1, which gives `s` = 4 and x = 1.
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    // The same with Y largest: `s` is 4y.
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    // The same with Z largest: `s` is 4z.
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

inline Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Vec3 fwd = (*this) * Vec3{0, 0, 1};
  Vec3 up = (*this) * Vec3{0, 1, 0};
  // A positive pitch looks down: at 30 degrees fwd.y is -0.5. The clamp is needed because rounding
  // can push the value just past 1, where asin gives not-a-number.
  float pitch = std::asin(Clamp(-fwd.y, -1.0f, 1.0f));
  float yaw, roll;
  // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same axis
  // and cannot be told apart; the other branch then gives the whole turn to yaw.
  if (std::fabs(fwd.y) < 0.9999f) {
    yaw = std::atan2(fwd.x, fwd.z);
    Vec3 right0 = (*this) * Vec3{1, 0, 0};
    // Both y values carry the same positive factor, the cosine of the pitch, which cancels inside
    // atan2 and leaves the roll.
    roll = std::atan2(right0.y, up.y);
  } else {
    Vec3 right0 = (*this) * Vec3{1, 0, 0};
    // With roll taken as 0, the rotated X axis is (cos yaw, 0, -sin yaw), which gives the yaw back
    // even though `fwd` has almost no horizontal part left.
    yaw = std::atan2(-right0.z, right0.x);
    roll = 0;
  }
  // fmod keeps the sign, so -90 becomes 270. Values a hair below 360 snap to 0, so that a tiny
  // negative rounding error does not read as almost a full turn.
  auto wrap = [](float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
  };
  return {wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg)};
}

inline Quat Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation. Flipping `b` when the dot product is
  // negative makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // The angle is so small here that dividing by its sine would lose precision. A straight blend is
  // nearly the same, but has to be brought back to unit length.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. With `th` at 60 degrees and t = 0.5
  // both are about 0.577, which keeps the result at unit length.
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

/// Column-major 4x4 matrix (m[column][row]), as OpenGL expects it.
struct Mat4 {
  // Starts as the identity; the projection builders below rely on this and write only the cells
  // that differ from it.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 Identity() { return {}; }
  // Scales first, then rotates, then moves. The first three columns are the scaled and rotated
  // axes, the last is the position: with scale.x 2, no rotation and t = (5, 0, 0), the point (1,
  // 0, 0) lands on (7, 0, 0).
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 o;
    Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
    o.m[0][0] = cx.x, o.m[0][1] = cx.y, o.m[0][2] = cx.z, o.m[0][3] = 0;
    o.m[1][0] = cy.x, o.m[1][1] = cy.y, o.m[1][2] = cy.z, o.m[1][3] = 0;
    o.m[2][0] = cz.x, o.m[2][1] = cz.y, o.m[2][2] = cz.z, o.m[2][3] = 0;
    o.m[3][0] = t.x, o.m[3][1] = t.y, o.m[3][2] = t.z, o.m[3][3] = 1;
    return o;
  }
  /// Perspective projection for a left-handed view looking along +Z, depth mapped to -1..1.
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    Mat4 o;
    float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    o.m[0][0] = f / aspect;
    o.m[1][1] = f;
    // Together with m[3][2] this takes `zNear` to -1 and `zFar` to 1 after the division by w. For
    // 1 and 3 the two cells are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, depth 3 gives (6 - 3) /
    // 3 = 1.
    o.m[2][2] = (zFar + zNear) / (zFar - zNear);
    // Copies the view depth into w, so the later division makes distant things smaller. That is
    // also why the identity's 1 in m[3][3] is cleared below.
    o.m[2][3] = 1;
    o.m[3][2] = -2 * zFar * zNear / (zFar - zNear);
    o.m[3][3] = 0;
    return o;
  }
  // Depth maps linearly to -1..1 and w stays 1, so distance does not change size. `halfHeight` is
  // half the visible height; the half width follows from `aspect`.
  static Mat4 Orthographic(float halfHeight, float aspect, float zNear, float zFar) {
    Mat4 o;
    o.m[0][0] = 1.0f / (halfHeight * aspect);
    o.m[1][1] = 1.0f / halfHeight;
    o.m[2][2] = 2.0f / (zFar - zNear);
    o.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return o;
  }
  // The product applies `b` first and then this matrix, as with Quat.
  Mat4 operator*(const Mat4& b) const {
    Mat4 o;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        float s = 0;
        for (int k = 0; k < 4; ++k)
          s += m[k][r] * b.m[c][k];
        o.m[c][r] = s;
      }
    return o;
  }
  // Treats `p` as a position: the translation counts, and the result is divided by w as a
  // projection needs. When w is almost 0 the undivided values are returned.
  Vec3 MultiplyPoint(Vec3 p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
  }
  // Treats `v` as a direction or an offset: the translation is left out, while scale still changes
  // its length.
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  /// General inverse (cofactor expansion); the identity when the matrix is singular.
  Mat4 Inverse() const;
};

inline Mat4 Mat4::Inverse() const {
  // Flat view of the cells: a[4 * column + row]. `inv` uses the same layout and first receives the
  // adjugate, which becomes the inverse once divided by the determinant.
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 o;
  // The limit is absolute, so a very small scale counts as singular too: 1e-7 on all three axes
  // has a determinant of about 1e-21 and returns the identity.
  if (std::fabs(det) < 1e-20f) return o;
  float* d = &o.m[0][0];
  for (int i = 0; i < 16; ++i)
    d[i] = inv[i] / det;
  return o;
}

}  // namespace engine

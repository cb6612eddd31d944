// Quaternion and colour helpers of Math.h.
#include "engine/core/Math.h"

#include <cctype>
#include <cstring>

namespace eng {

// Rotates vectors, builds, blends and measures rotations, and turns HTML colour text into
// components. Callers work in degrees, while a quaternion holds the sine and cosine of half the
// angle. The builders and blends end in Normalized(), because the vector rotation is right only
// for a unit quaternion and does not check for one.
Vec3 Quat::operator*(Vec3 v) const {
  // v' = q v q^-1, expanded.
  const Vec3 u{x, y, z};
  // A quarter turn about z has u = (0, 0, 0.707) and w = 0.707: v = (1, 0, 0) gives t = (0, 1.414,
  // 0), and the sum below is (0, 1, 0).
  const Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 a = axis.Normalized();
  float half = degrees * Mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return Quat{a.x * s, a.y * s, a.z * s, std::cos(half)}.Normalized();
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // z about the view axis first, then x, then y: q = qy * qx * qz.
  const Quat qx = AngleAxis(xDeg, Vec3::Right());
  const Quat qy = AngleAxis(yDeg, Vec3::Up());
  const Quat qz = AngleAxis(zDeg, Vec3::Forward());
  return (qy * qx * qz).Normalized();
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself, so values this close to a full turn
  // become 0.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
  const Quat q = Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Matrix elements needed (row, column).
  const float m12 = 2.0f * (yz - wx);  // -sin(x)
  const float m02 = 2.0f * (xz + wy);
  const float m22 = 1.0f - 2.0f * (xx + yy);
  const float m10 = 2.0f * (xy + wz);
  const float m11 = 1.0f - 2.0f * (xx + zz);
  const float m00 = 1.0f - 2.0f * (yy + zz);
  const float m01 = 2.0f * (xy - wz);
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put everything into y.
    ey = std::atan2(-2.0f * (xz - wy), m00);
    // Near x = 90 or 270 the y and z turns share an axis and only their combination can be
    // recovered: Euler(90, 30, 10) comes back as about (90, 20, 0).
    ez = 0.0f;
    (void)m01;
  }
  return {Wrap360(ex * Mathf::kRad2Deg), Wrap360(ey * Mathf::kRad2Deg), Wrap360(ez * Mathf::kRad2Deg)};
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; a negative dot product means blending would go the long way
  // round.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For almost equal rotations sin(theta) nears zero, and the weights below divide by it.
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  // Rounding can lift d above 1, where acos gives NaN.
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * Mathf::kRad2Deg;
}

bool Color::TryParseHtml(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  const std::size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Six digits leave alpha at 255, so "#FF8000" yields 255, 128, 0, 255.
  unsigned v[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1 + i * 2 + k])));
      unsigned d;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<unsigned>(c - 'a' + 10);
      else
        return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace eng

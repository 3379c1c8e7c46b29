#include "engine/math.h"

#include <algorithm>

namespace engine {

namespace {

// The rotation whose matrix has the columns right, up and forward (an orthonormal basis).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The branch with the largest divisor keeps the square root away from zero.
    if (trace > 0) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // fmod of a tiny negative angle plus 360 rounds to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::FromEuler(float pitchX, float yawY, float rollZ) {
    return AngleAxis(yawY, Vector3::Up()) * AngleAxis(pitchX, Vector3::Right()) *
           AngleAxis(rollZ, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3{}) return {};
    const float half = degrees * kDegreesToRadians * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3{}) return {};
    Vector3 r = Cross(up, f).Normalized();
    if (r == Vector3{}) {
        // Looking along `up`: any sideways axis will do. The world's right, made square to the
        // view, keeps a straight look up or down free of roll, as a pitch alone would give.
        const Vector3 side = std::abs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward();
        r = (side - f * Dot(side, f)).Normalized();
    }
    return FromBasis(r, Cross(f, r), f);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosine = Dot(a, b);
    // q and −q are the same rotation; going through the nearer one takes the shorter arc.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1 - t, wb = t;
    if (cosine < 0.9995f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Vector3 Quaternion::ToEuler() const {
    // The matrix of this rotation is Ry(yaw) · Rx(pitch) · Rz(roll). Its row 1 is
    // (cos pitch · sin roll, cos pitch · cos roll, −sin pitch) and its column 2 is
    // (sin yaw · cos pitch, −sin pitch, cos yaw · cos pitch). atan2 keeps the pitch exact near
    // ±90°, where asin of an element near 1 would lose it.
    const float m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    const float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const float m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    const float pitchCosine = std::sqrt(m10 * m10 + m11 * m11);
    const float pitch = std::atan2(-m12, pitchCosine);
    float yaw = 0, roll = 0;
    if (pitchCosine > 1e-4f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis: give it all to yaw.
        yaw = std::atan2(-m20, m00);
    }
    return {WrapDegrees(pitch * kRadiansToDegrees), WrapDegrees(yaw * kRadiansToDegrees),
            WrapDegrees(roll * kRadiansToDegrees)};
}

Quaternion Quaternion::Inverse() const {
    const float norm = Dot(*this, *this);
    if (norm <= 0) return {};
    return {-x / norm, -y / norm, -z / norm, w / norm};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length <= 1e-12f) return {};
    return {x / length, y / length, z / length, w / length};
}

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

float Angle(Quaternion a, Quaternion b) {
    // From the turn that leads from a to b; atan2 keeps small angles exact where acos of a dot
    // product near 1 would lose them.
    const Quaternion turn = (a.Normalized().Inverse() * b.Normalized());
    const float sine = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    return 2.0f * std::atan2(sine, std::abs(turn.w)) * kRadiansToDegrees;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Vector3 columns[3] = {rotation * Vector3{scale.x, 0, 0},
                                rotation * Vector3{0, scale.y, 0},
                                rotation * Vector3{0, 0, scale.z}};
    Matrix4x4 result;
    for (int c = 0; c < 3; ++c) {
        result.at(0, c) = columns[c].x;
        result.at(1, c) = columns[c].y;
        result.at(2, c) = columns[c].z;
    }
    result.at(0, 3) = position.x;
    result.at(1, 3) = position.y;
    result.at(2, 3) = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float verticalFovDegrees, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(verticalFovDegrees * kDegreesToRadians * 0.5f);
    Matrix4x4 result;
    result.at(0, 0) = f / aspect;
    result.at(1, 1) = f;
    result.at(2, 2) = (far + near) / (near - far);
    result.at(2, 3) = 2 * far * near / (near - far);
    result.at(3, 2) = -1;
    result.at(3, 3) = 0;
    return result;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vector3 Matrix4x4::ProjectPoint(Vector3 p) const {
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return MultiplyPoint(p) / w;
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

float Matrix4x4::LinearDeterminant() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    Matrix4x4 result;
    const float determinant = LinearDeterminant();
    const float inverse = determinant != 0 ? 1.0f / determinant : 0.0f;
    // The adjugate of the 3×3 part over its determinant.
    result.at(0, 0) = (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) * inverse;
    result.at(0, 1) = (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) * inverse;
    result.at(0, 2) = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * inverse;
    result.at(1, 0) = (at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2)) * inverse;
    result.at(1, 1) = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * inverse;
    result.at(1, 2) = (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) * inverse;
    result.at(2, 0) = (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0)) * inverse;
    result.at(2, 1) = (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) * inverse;
    result.at(2, 2) = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * inverse;
    const Vector3 moved = result.MultiplyVector({at(0, 3), at(1, 3), at(2, 3)});
    result.at(0, 3) = -moved.x;
    result.at(1, 3) = -moved.y;
    result.at(2, 3) = -moved.z;
    return result;
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) result.at(row, column) = at(column, row);
    }
    return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            result.at(row, column) = sum;
        }
    }
    return result;
}

}  // namespace engine

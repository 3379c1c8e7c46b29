#pragma once
// Small value types for placement in the world and on screen.
//
// The world is y up, x right and z forward (left-handed, as the game's data was authored). Angles
// are in degrees. A positive turn about y turns forward towards right; a positive turn about x
// tilts forward downwards. Rotations combine right to left: (a * b) turns by b first, then by a.

#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegreesToRadians = kPi / 180.0f;
inline constexpr float kRadiansToDegrees = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }

    float SquaredLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SquaredLength()); }
    // Unit length in the same direction; a (near) zero vector stays zero.
    Vector3 Normalized() const {
        const float length = Length();
        return length > 1e-12f ? Vector3{x / length, y / length, z / length} : Vector3{};
    }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    friend bool operator==(Vector3, Vector3) = default;
};

inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Component by component.
inline Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vector3 a, Vector3 b) {
    return (a - b).Length();
}
// From a (t = 0) to b (t = 1); t is not clamped.
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// A rotation; identity by default. Kept at unit length by the operations below.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {}; }
    // Turns by roll about z first, then pitch about x, then yaw about y: the order in which the
    // game's authored rotations (x, y, z) were meant.
    static Quaternion FromEuler(float pitchX, float yawY, float rollZ);
    static Quaternion FromEuler(Vector3 degrees) {
        return FromEuler(degrees.x, degrees.y, degrees.z);
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation that turns z towards `forward` and y as near to `up` as it can. A zero
    // forward gives the identity; a forward along `up` picks a sideways axis of its own.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    // Angles in degrees, each in [0, 360), such that FromEuler(ToEuler()) is this rotation.
    Vector3 ToEuler() const;
    Quaternion Inverse() const;
    Quaternion Normalized() const;

    friend Quaternion operator*(Quaternion a, Quaternion b);
    // `v` turned by `q`.
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend bool operator==(Quaternion, Quaternion) = default;
};

inline float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// The angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);

// A 4×4 matrix stored column by column, as OpenGL reads it: element (row, column) is
// m[column * 4 + row]. Points are columns, so (a * b) applies b first.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    // Scales, then rotates, then moves: the placement of an object relative to its parent.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // OpenGL clip space for a view looking along −z: depth −1 at `near`, +1 at `far`.
    static Matrix4x4 Perspective(float verticalFovDegrees, float aspect, float near, float far);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    // The point with w = 1, without a perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // The point with w = 1, divided by the resulting w (for projections).
    Vector3 ProjectPoint(Vector3 p) const;
    // The direction with w = 0: the 3×3 part only.
    Vector3 MultiplyVector(Vector3 v) const;
    // Determinant of the 3×3 part; 0 for a matrix that flattens space.
    float LinearDeterminant() const;
    // The inverse of a matrix whose last row is (0, 0, 0, 1). A flattening matrix has none: the
    // result is then all zeros in its 3×3 part, so callers check LinearDeterminant() first.
    Matrix4x4 InverseAffine() const;
    Matrix4x4 Transposed() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

// An axis-aligned rectangle, y up. In canvas units the origin is the lower-left corner of the root
// canvas; in screen pixels it is the lower-left corner of the screen (hosts whose pointer counts
// rows from the top flip y first); a camera's viewport rect is in fractions of the screen.
struct Rect {
    Vector2 min;
    Vector2 size;

    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    // Edges count as inside, so a pointer on a border shared by two elements hits the upper one.
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
    friend bool operator==(Rect, Rect) = default;
};

}  // namespace engine

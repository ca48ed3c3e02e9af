/*
 * Header-only float vectors with value semantics, all inline and component-wise. TVec2 carries the
 * arithmetic, length and normalisation; TVec3 and TVec4 offer only construction plus addition or
 * comparison.
 */
#pragma once
// Small float vectors: TVec2, TVec3 and TVec4 (also RGBA colours in the
// particle code). Plain values without virtual operations.
#include <cmath>

struct TVec2 {
    float x, y;

    TVec2() : x(0), y(0) {}
    TVec2(float ax, float ay) : x(ax), y(ay) {}
    TVec2(const TVec2& o) = default;
    // Reads p[0] and p[1], so p must point to at least two floats. It is explicit so that a bare
    // pointer never turns into a vector by itself.
    explicit TVec2(const float* p) : x(p[0]), y(p[1]) {}
    TVec2& operator=(const TVec2& o) = default;

    TVec2& operator+=(const TVec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    TVec2& operator-=(const TVec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    TVec2& operator*=(float f) {
        x *= f;
        y *= f;
        return *this;
    }
    // Callers must pass a nonzero f; dividing by 0 follows IEEE rules and gives infinite or NaN
    // components.
    TVec2& operator/=(float f) {
        x /= f;
        y /= f;
        return *this;
    }
    TVec2 operator-() const { return TVec2(-x, -y); }
    // Exact float comparison with no tolerance, so results that differ only by rounding compare
    // unequal.
    bool operator==(const TVec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TVec2& o) const { return !(*this == o); }
    TVec2 operator+(const TVec2& o) const { return TVec2(x + o.x, y + o.y); }
    TVec2 operator-(const TVec2& o) const { return TVec2(x - o.x, y - o.y); }
    TVec2 operator*(float f) const { return TVec2(x * f, y * f); }

    // Skips the square root, so lengths can be compared cheaply: for (3,4) it is 25, while Length
    // gives 5.
    float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // Scales to length 1; a zero vector stays as it is.
    void Normalize() {
        float len = Length();
        if (len != 0.0f) {
            x /= len;
            y /= len;
        }
    }
};

// For unit vectors this is the cosine of the angle between them, and it is 0 for perpendicular
// ones such as (1,0) and (0,1).
inline float Dot(const TVec2& a, const TVec2& b) { return a.x * b.x + a.y * b.y; }

struct TVec3 {
    float x, y, z;

    TVec3() : x(0), y(0), z(0) {}
    TVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    TVec3(const TVec3& o) = default;
    // Extends a 2D point with a given z, so ((1,2), 5) gives (1,2,5).
    TVec3(const TVec2& v, float az) : x(v.x), y(v.y), z(az) {}
    TVec3& operator=(const TVec3& o) = default;

    TVec3& operator+=(const TVec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    TVec3 operator+(const TVec3& o) const { return TVec3(x + o.x, y + o.y, z + o.z); }
};

struct TVec4 {
    float x, y, z, w;

    TVec4() : x(0), y(0), z(0), w(0) {}
    TVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    TVec4(const TVec4& o) = default;
    TVec4& operator=(const TVec4& o) = default;

    // Exact comparison of the four components (a NaN makes them unequal).
    bool operator==(const TVec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const TVec4& o) const { return !(*this == o); }
};

/*
 * Tests world shapes against rays and against each other. raycastShape() and overlaps() choose a
 * test by the shapes' kinds; a ray test writes `hit` only when it succeeds. The tests rely on unit
 * box axes and a unit ray direction.
 */
#include "engine/physics/detail/shapes.h"

#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
float component(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Clips the ray against the box's three slabs: it is in the box between the latest entry and the
// earliest exit. An origin at -5 on an axis with half extent 1 and direction 1 gives tNear 4, tFar
// 6.
bool raycastBox(const WorldShape& box, const Ray& ray, float maxDistance, ShapeHit& hit) {
    Vec3 p = ray.origin - box.center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    Vec3 normal;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const Vec3& axis = box.axes[i];
        float e = axis.dot(p), f = axis.dot(ray.direction), h = component(box.halfExtents, i);
        if (std::fabs(e) > h) inside = false;
        // Dividing by an f near zero would give huge, infinite or NaN distances, so such an axis
        // only decides in or out.
        if (std::fabs(f) < 1e-8f) {
            if (std::fabs(e) > h) return false;  // parallel to this slab and outside it
            continue;
        }
        float tNear = (-h - e) / f, tFar = (h - e) / f;
        float sign = -1;  // entering through the -h face
        // Going against the axis, the ray meets the +h face first, so the normal flips.
        if (tNear > tFar) {
            std::swap(tNear, tFar);
            sign = 1;
        }
        if (tNear > tEnter) {
            tEnter = tNear;
            normal = axis * sign;
        }
        tExit = std::fmin(tExit, tFar);
        if (tEnter > tExit) return false;
    }
    // An origin exactly on a face counts as inside, since only |e| > h clears the flag.
    if (inside || tEnter < 0 || tEnter > maxDistance) return false;
    hit.distance = tEnter;
    hit.normal = normal;
    return true;
}

// Solves t*t + 2*b*t + c = 0 for the nearer root, which needs a unit direction. From 5 units away,
// straight at radius 1: b = -5, c = 24, disc = 1, t = 4.
bool raycastSphere(const WorldShape& s, const Ray& ray, float maxDistance, ShapeHit& hit) {
    Vec3 m = ray.origin - s.center;
    float b = m.dot(ray.direction);
    float c = m.dot(m) - s.radius * s.radius;
    if (c <= 0 || b > 0) return false;  // starts inside, or points away
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = (ray.at(t) - s.center).normalized();
    return true;
}

// Clamps the offset along each axis to the half extent; a point inside comes back as itself, up to
// rounding.
Vec3 closestPointInBox(const WorldShape& box, Vec3 p) {
    Vec3 d = p - box.center, q = box.center;
    for (int i = 0; i < 3; ++i) {
        float h = component(box.halfExtents, i);
        q += box.axes[i] * std::fmax(-h, std::fmin(h, d.dot(box.axes[i])));
    }
    return q;
}

// Separating axes for two oriented boxes: their 3 + 3 face normals and the
// 9 edge cross products.
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    constexpr float kEpsilon = 1e-6f;  // keeps near-parallel edges from a zero axis
    float r[3][3], absR[3][3], ea[3], eb[3], t[3];
    Vec3 d = b.center - a.center;
    for (int i = 0; i < 3; ++i) {
        ea[i] = component(a.halfExtents, i);
        eb[i] = component(b.halfExtents, i);
        t[i] = d.dot(a.axes[i]);
        for (int j = 0; j < 3; ++j) {
            // r holds b's axes in a's frame, so the tests below need no more dot products.
            r[i][j] = a.axes[i].dot(b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    }
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The centre offset along the cross product of a's axis i and b's axis j; it needs no
            // normalising, since ra and rb scale with it.
            float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}
}  // namespace

bool raycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, ShapeHit& hit) {
    return shape.kind == WorldShape::Kind::Box ? raycastBox(shape, ray, maxDistance, hit)
                                               : raycastSphere(shape, ray, maxDistance, hit);
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        Vec3 d = a.center - b.center;
        float r = a.radius + b.radius;
        return d.dot(d) <= r * r;
    }
    if (a.kind == K::Box && b.kind == K::Box) return boxesOverlap(a, b);
    const WorldShape& box = a.kind == K::Box ? a : b;
    const WorldShape& sphere = a.kind == K::Box ? b : a;
    // A sphere centred inside the box gives d near 0 and so overlaps.
    Vec3 d = sphere.center - closestPointInBox(box, sphere.center);
    return d.dot(d) <= sphere.radius * sphere.radius;
}

}  // namespace engine::detail

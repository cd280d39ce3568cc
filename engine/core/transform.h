#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// its parent, and the world values derived from them (cached until something
// above or at this level changes).

#include "engine/math/math.h"

namespace engine {

class SceneObject;
namespace detail {
class World;
}

class Transform {
  public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    void setLocalScale(Vec3 s);

    Vec3 position() const { return localToWorld().translation(); }
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    // World scale, ignoring any skew from rotated non-uniform parents.
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    SceneObject& object() const { return *owner_; }

  private:
    friend class SceneObject;
    friend class detail::World;
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    // The world values must be worked out again (a parent moved, turned or
    // scaled, or this object turned or scaled).
    void markDirty();
    // This object only moved: a root's cached matrix needs only its translation.
    void markMoved();
    const Transform* parentTransform() const;

    SceneObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_;
    mutable Quat worldRotation_;
    mutable bool dirty_ = true;
    mutable bool shapeDirty_ = true;  // more than the translation changed
};

}  // namespace engine

/*
 * Keeps local placement and works out world values lazily. Setters mark this transform and its
 * descendants stale, and localToWorld() refreshes the parent chain first, so a clean transform has
 * clean ancestors.
 */
#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace engine {

const Transform* Transform::parentTransform() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
    shapeDirty_ = true;
    markMoved();
}

void Transform::markMoved() {
    if (dirty_) return;  // descendants were marked when this was
    dirty_ = true;
    // Children get the full mark even for a plain move, because their matrices include the
    // parent's.
    for (SceneObject* c : owner_->children()) c->transform().markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markMoved();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q;
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        const Transform* parent = parentTransform();
        // Only a root qualifies: its translation is its local position, untouched by any parent
        // matrix.
        if (!parent && !shapeDirty_) {
            // Moved only (most tweens): the rest of the matrix still holds.
            world_.m[12] = localPosition_.x;
            world_.m[13] = localPosition_.y;
            world_.m[14] = localPosition_.z;
            dirty_ = false;
            return world_;
        }
        Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
        shapeDirty_ = false;
        if (const Transform* p = parent) {
            world_ = p->localToWorld() * local;
            worldRotation_ = p->rotation() * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Quat Transform::rotation() const {
    // Called for its side effect of refreshing `worldRotation_`.
    localToWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies per axis up the chain: scale 2 under a parent of 3 gives 6.
    for (const Transform* p = parentTransform(); p; p = p->parentTransform()) s = s.scaled(p->localScale_);
    return s;
}

void Transform::setPosition(Vec3 p) {
    const Transform* parent = parentTransform();
    // Needs the parent's current matrix, which inverseTransformPoint() refreshes when stale.
    setLocalPosition(parent ? parent->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    const Transform* parent = parentTransform();
    setLocalRotation(parent ? parent->rotation().inverse() * q : q);
}

}  // namespace engine

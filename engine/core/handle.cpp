#include "engine/core/handle.h"

namespace engine {

// The object itself holds one reference; handles hold the others.
Trackable::Trackable() : token_(new detail::LifeToken{this, 1}) {}

detail::LifeToken* Trackable::token() const {
    // A handle made to an object already being torn down is born empty.
    if (detached_) return new detail::LifeToken{nullptr, 0};
    if (!token_) token_ = new detail::LifeToken{const_cast<Trackable*>(this), 1};
    return token_;
}

void Trackable::detachHandles() {
    detached_ = true;
    if (!token_) return;
    token_->target = nullptr;
    if (--token_->refs == 0) delete token_;
    token_ = nullptr;
}

Trackable::~Trackable() {
    detachHandles();
}

}  // namespace engine

// Transform: cached world matrices and the hierarchy.
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace loom {

// Stores each pose as local values and derives world values on demand. The setters write a local
// value and call MarkDirty, which marks the subtree stale; the next world read goes through
// localToWorldMatrix, which recomputes stale ancestors first and caches matrix and rotation
// together. World setters convert into the parent's space and end in the local ones. Hierarchy
// changes keep parent_ in step with the list that holds this transform: the parent's children_ or,
// without a parent, the scene's roots.
void Transform::MarkDirty() {
    // A dirty transform's whole subtree is dirty already: computing a world matrix cleans its ancestors
    // first, so a clean node never sits under a dirty one.
    if (dirty_) return;
    dirty_ = true;
    ++changeCount_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::setLocalPosition(const Vector3& p) { localPosition_ = p; MarkDirty(); }
// Normalised on the way in, so rounding from many small Rotate calls does not build up.
void Transform::setLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); MarkDirty(); }
void Transform::setLocalScale(const Vector3& s) { localScale_ = s; MarkDirty(); }

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            // The matrix call above has just refreshed the parent, so its worldRotation_ can be
            // read directly; in the other order it could be stale.
            worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const { return localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()); }

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ along with the matrix.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Multiplies axis by axis up the chain and ignores rotation, so under a turned, unevenly scaled
// parent it is only an approximation.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Errorf("Transform child out of bounds: {} has {} children, asked for {}", name(), childCount(), index);
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Takes one name per pass: "a/b" finds child a, then b under it. The first child with a matching
// name is taken, with no second try through a namesake. An empty path gives this transform, a
// missing name null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->name() == part) { next = c; break; }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene()->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions with this transform already removed: in a list of 4, 3 remain, so
    // 3 or more puts it last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::AttachTo(Transform* parent, int index) {
    parent_ = parent;
    if (parent) {
        auto& list = parent->children_;
        if (index < 0 || index > static_cast<int>(list.size())) list.push_back(this);
        else list.insert(list.begin() + index, this);
    } else {
        scene()->RootAdded(this, index);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Errorf("Cannot parent {} under its own descendant {}", name(), parent->name());
        return;
    }
    if (parent && parent->scene() != scene()) {
        Log::Errorf("Cannot parent {} under {} of another scene", name(), parent->name());
        return;
    }
    // The world pose depends on the old parent, so it must be read before the link is cut.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else {
        scene()->RootRemoved(this);
    }
    AttachTo(parent, -1);

    if (worldPositionStays) {
        // The fields are written directly, not through the setters, so that the single MarkDirty
        // below covers all three.
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? (Quaternion::Inverse(parent->rotation()) * worldRot).normalized() : worldRot;
        if (parent) {
            Vector3 ps = parent->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. Under a parent scale
            // of 0 no local value could restore it, so the 6 is kept rather than dividing by zero.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
        } else {
            localScale_ = worldScale;
        }
    }
    dirty_ = false;  // force the subtree walk below even if this node was dirty
    MarkDirty();
    // The new parent may be inactive, which changes this object's effective state too; a root has
    // nothing above it to switch it off.
    gameObject()->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace loom

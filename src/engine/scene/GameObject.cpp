/*
 * Keeps the scene tree and its transforms. Each object is owned by its parent's child list or by
 * the scene's root list, while parent_ is a plain back pointer, so a move must change both. World
 * values are not stored but worked out on demand by walking up the parents. The effective active
 * state is cached per object and recomputed down the subtree before the scene runs enable or
 * disable hooks.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// A turn about z, its sine and cosine worked out once for any number of points.
struct TurnZ {
    explicit TurnZ(float degrees) : none(degrees == 0) {
        if (none) return;
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(r);
        s = std::sin(r);
    }
    Vec3 Apply(Vec3 v) const {
        if (none) return v;
        return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
    }
    bool none;
    float c = 1, s = 0;
};

Vec3 RotateZ(Vec3 v, float degrees) {
    return TurnZ(degrees).Apply(v);
}

float SafeDivide(float a, float b) {
    // A zero divisor yields 0 instead of infinity or NaN, so an axis scaled to nothing maps back
    // to 0.
    return b == 0 ? 0 : a / b;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, as teardown does; no callbacks run from here.
    children_.clear();
    components_.clear();
}

std::string GameObject::GetPath() const {
    if (!parent_) return name_;
    return parent_->GetPath() + "/" + name_;
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    activeSelf_ = active;
    const bool before = activeInHierarchy_;
    // The flags of the whole subtree are settled before a hook runs, so a hook that asks a
    // descendant reads the new state.
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    // Under an inactive parent only activeSelf_ changes: the effective state stays false and no
    // hook runs.
    if (before == activeInHierarchy_) return;
    Scene::DispatchScope scope(*scene_);
    scene_->RefreshLiveSubtree(*this, activeInHierarchy_);
}

void GameObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->RecomputeActive(activeInHierarchy_);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() {
    // The answer follows parent_, so a move calls this once before parent_ changes and once after.
    return parent_ ? parent_->children_ : scene_->roots_;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(Ref<GameObject> parent, bool keepWorld) {
    if (IsDestroyed()) return;
    GameObject* newParent = parent.Get();
    // A null id means "make it a root". An id that is set but no longer resolves is refused, so a
    // stale handle cannot turn the object into a root.
    if (!parent.GetId().IsNull() && !newParent) {
        Log::Error("scene", GetPath() + ": SetParent to an object that is gone");
        return;
    }
    // IsChildOf counts the object itself, so this also refuses self-parenting. A cycle would make
    // the walks up parent_ endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("scene", GetPath() + ": SetParent would put the object under itself");
        return;
    }
    if (newParent == parent_) return;
    if (newParent && newParent->scene_ != scene_) {
        Log::Error("scene", GetPath() + ": SetParent to an object of another scene");
        return;
    }

    // Must be read while parent_ still names the old parent.
    const Vec3 worldPos = GetPosition();
    const float worldRot = GetRotationZ();
    const Vec3 worldScale = GetLossyScale();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise free this object in the
    // middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    SiblingList().push_back(std::move(self));

    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        // Local values are what the new parent needs to give the old world ones: world rotation 90
        // under a parent at 30 becomes 60, and world scale 3 under 2 becomes 1.5.
        localEuler_.z = worldRot - (parent_ ? parent_->GetRotationZ() : 0.0f);
        const Vec3 ps = parent_ ? parent_->GetLossyScale() : Vec3::One();
        localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                       SafeDivide(worldScale.z, ps.z)};
    }

    const bool before = activeInHierarchy_;
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (before != activeInHierarchy_) {
        Scene::DispatchScope scope(*scene_);
        scene_->RefreshLiveSubtree(*this, activeInHierarchy_);
    }
}

Ref<GameObject> GameObject::GetChild(size_t index) const {
    if (index >= children_.size()) return {};
    return Ref<GameObject>(children_[index].get());
}

std::vector<Ref<GameObject>> GameObject::GetChildren() const {
    std::vector<Ref<GameObject>> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(Ref<GameObject>(c.get()));
    return out;
}

int GameObject::GetSiblingIndex() const {
    const auto& list = const_cast<GameObject*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> self = std::move(list[from]);
    // The list is one shorter after the erase, so inserting at "to" gives the final index in both
    // directions: moving A to 2 in A, B, C, D leaves B, C, D and then B, C, A, D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

Ref<GameObject> GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_) {
        if (!c->IsDestroyed() && c->name_ == name) return Ref<GameObject>(c.get());
    }
    return {};
}

// Takes the first live child of each name and does not back up to try a later one of the same
// name. Empty parts are skipped, so "A//B" equals "A/B" and an empty path gives this object.
Ref<GameObject> GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    size_t pos = 0;
    while (at && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string_view part =
            path.substr(pos, slash == std::string_view::npos ? path.npos : slash - pos);
        if (!part.empty()) at = at->FindChild(part).Get();
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return Ref<GameObject>(const_cast<GameObject*>(at));
}

Ref<GameObject> GameObject::FindDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (c->IsDestroyed()) continue;
        if (c->name_ == name) return Ref<GameObject>(c.get());
        if (Ref<GameObject> found = c->FindDeep(name)) return found;
    }
    return {};
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    TransformPoints(std::span<Vec3>(&local, 1));
    return local;
}

void GameObject::TransformPoints(std::span<Vec3> points) const {
    // Up the chain in a loop: each level scales, rotates and moves the points.
    for (const GameObject* o = this; o; o = o->parent_) {
        const TurnZ turn(o->localEuler_.z);
        for (Vec3& p : points) {
            Vec3 scaled{p.x * o->localScale_.x, p.y * o->localScale_.y, p.z * o->localScale_.z};
            // With scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then
            // (0, 2), then (5, 2).
            p = turn.Apply(scaled) + o->localPosition_;
        }
    }
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    // The root's step comes first, so the chain is walked from the top down.
    const GameObject* chain[64];
    int depth = 0;
    for (const GameObject* o = this; o; o = o->parent_) {
        // The array serves 64 levels without allocating. A longer chain peels off one level per
        // Deep call until the rest fits: of 66 objects, two recurse and the upper 64 go through
        // the loop.
        if (depth == 64) return InverseTransformPointDeep(world);
        chain[depth++] = o;
    }
    Vec3 q = world;
    while (depth > 0) {
        const GameObject* o = chain[--depth];
        // Undoes TransformPoints step by step in reverse: with the same values (5, 2) goes back to
        // (0, 2), (2, 0) and (1, 0).
        Vec3 r = RotateZ(q - o->localPosition_, -o->localEuler_.z);
        q = {SafeDivide(r.x, o->localScale_.x), SafeDivide(r.y, o->localScale_.y),
             SafeDivide(r.z, o->localScale_.z)};
    }
    return q;
}

Vec3 GameObject::InverseTransformPointDeep(Vec3 world) const {
    Vec3 q = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 r = RotateZ(q - localPosition_, -localEuler_.z);
    return {SafeDivide(r.x, localScale_.x), SafeDivide(r.y, localScale_.y),
            SafeDivide(r.z, localScale_.z)};
}

Vec3 GameObject::GetPosition() const {
    // localPosition_ is a point in the parent's space, so the parent converts it, not this object.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::GetRotationZ() const {
    return localEuler_.z + (parent_ ? parent_->GetRotationZ() : 0.0f);
}

void GameObject::SetRotationZ(float degrees) {
    localEuler_.z = degrees - (parent_ ? parent_->GetRotationZ() : 0.0f);
}

Vec3 GameObject::GetLossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->GetLossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(std::move(component));
    return *components_.back();
}

Ref<Component> GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return {};
    if (IsDestroyed()) {
        Log::Error("scene", GetPath() + ": AddComponent on a destroyed object");
        return {};
    }
    Component& c = Attach(std::move(component));
    Ref<Component> ref(&c);
    // Awake may destroy this component or its object; the scope holds back the freeing until
    // AwakeComponent is done with c.
    Scene::DispatchScope scope(*scene_);
    scene_->AwakeComponent(c);
    return ref;
}

Ref<Component> GameObject::GetComponentAt(size_t index) const {
    if (index >= components_.size()) return {};
    return Ref<Component>(components_[index].get());
}

}  // namespace engine
